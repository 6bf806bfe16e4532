// AdifVyvod, "Экспорт в ADIF...": asks the period with the period dialog (an empty date leaves
// that end open), then the file (ADI or ADX, by the chosen name's extension), then writes the
// contacts of the period under the progress window "Processing Records" with Cancel, on a
// logical thread of its own, and ends with a notice of what was written.
#pragma once

#include <memory>

#include "exchange/filechoiceprocedure.h"

namespace jurnal {

class AdifExportRun;

class AdifVyvod final : public FileChoiceProcedure {
  Q_OBJECT

 public:
  explicit AdifVyvod(ContextPtr context);
  ~AdifVyvod() override;

 protected:
  void windowOpened() override;
  void finishRun() override;
  void runEnded(ProcessManager::Outcome outcome) override;

 private:
  void periodChosen(Response response);
  void fileChosen(const QString& path) override;

  std::unique_ptr<AdifExportRun> m_run;
};

}  // namespace jurnal
