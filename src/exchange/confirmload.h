// ConfirmLoad, «Подтверждения» → «Загрузить отчёт LoTW/eQSL...»: asks the report (lotwreport.adi
// or an eQSL inbox file), then matches its confirmations to the log and marks them under the
// progress window with Cancel, on the frame's own thread, and ends with the summary as a
// notice: "N подтверждено, D уже было, A неоднозначно, U не найдено (файл …)". The report's
// APP_LoTW_LASTQSL is kept as [LoTW] LastQsl for the next query.
#pragma once

#include <memory>

#include "exchange/filechoiceprocedure.h"

namespace jurnal {

class ConfirmLoadRun;

class ConfirmLoad final : public FileChoiceProcedure {
  Q_OBJECT

 public:
  explicit ConfirmLoad(ContextPtr context);
  ~ConfirmLoad() override;

 protected:
  void windowOpened() override;
  void finishRun() override;
  void runEnded(ProcessManager::Outcome outcome) override;

 private:
  void fileChosen(const QString& path) override;

  std::unique_ptr<ConfirmLoadRun> m_run;
};

}  // namespace jurnal
