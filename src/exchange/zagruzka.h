// zagruzka, "Загрузка базы из текста": adds one contact per record of jurnal.txt under the
// progress window "Processing Records", on the frame's own thread. It only adds (BONUS is left
// alone). A missing or unreadable jurnal.txt gives the "File Access Error" text as a notice
// and adds nothing; adds that fail are counted and reported once at the end; Cancel keeps the
// contacts added so far.
#pragma once

#include <memory>

#include "exchange/exchangeprocedure.h"

namespace jurnal {

class ImportRun;

class Zagruzka final : public ExchangeProcedure {
  Q_OBJECT

 public:
  explicit Zagruzka(ContextPtr context);
  ~Zagruzka() override;

 protected:
  bool openFiles() override;
  void windowOpened() override;
  void finishRun() override;
  void runEnded(ProcessManager::Outcome outcome) override;

 private:
  std::unique_ptr<ImportRun> m_run;
};

}  // namespace jurnal
