// Vyvod, "Выгрузить базу  в текст": writes the whole log to jurnal.txt in date order under
// the progress window "Processing Records", on a logical thread of its own. The file is taken
// exclusively and emptied once per run; Cancel leaves whole lines only. A file that cannot be
// taken (another program holds it) or written is reported and the run ends as cancelled.
#pragma once

#include <memory>

#include "exchange/exchangeprocedure.h"

namespace jurnal {

class ExportRun;

class Vyvod final : public ExchangeProcedure {
  Q_OBJECT

 public:
  explicit Vyvod(ContextPtr context);
  ~Vyvod() override;

 protected:
  void windowOpened() override;
  void finishRun() override;
  void runEnded(ProcessManager::Outcome outcome) override;

 private:
  std::unique_ptr<ExportRun> m_run;
};

}  // namespace jurnal
