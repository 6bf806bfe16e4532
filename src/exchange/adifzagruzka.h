// AdifZagruzka, "Импорт из ADIF...": asks the file (ADI or ADX), then adds its records to the
// log under the progress window "Processing Records" with Cancel, on the frame's own thread,
// duplicates skipped, and ends with the summary as a notice: contacts added, duplicates
// skipped, failures, and the first failing record with its reason.
#pragma once

#include <memory>

#include "exchange/filechoiceprocedure.h"

namespace jurnal {

class AdifImportRun;

class AdifZagruzka final : public FileChoiceProcedure {
  Q_OBJECT

 public:
  explicit AdifZagruzka(ContextPtr context);
  ~AdifZagruzka() override;

 protected:
  void windowOpened() override;
  void finishRun() override;
  void runEnded(ProcessManager::Outcome outcome) override;

 private:
  void fileChosen(const QString& path) override;

  std::unique_ptr<AdifImportRun> m_run;
};

}  // namespace jurnal
