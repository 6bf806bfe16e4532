// LotwUpload, «Подтверждения» → «Отправить в LoTW...»: the contacts not yet sent to LoTW
// signed and uploaded by TrustedQSL's tqsl. Asks the station location (the name under which
// TrustedQSL holds the callsign certificate and the station's place; kept as [LoTW] Location),
// collects the unsent contacts under the progress window, then runs tqsl as a child process
// with the progress window and Cancel; the log book stays usable meanwhile. Exit code 0: the
// contacts of the batch are marked as sent today (UTC); any other end is reported with what
// the code means and tqsl's own words, and nothing is marked. Without tqsl the item says how
// to install it; with nothing to send it says so.
#pragma once

#include <memory>

#include <QDialog>
#include <QPointer>

#include "exchange/exchangeprocedure.h"

class QLineEdit;

namespace jurnal {

class LotwUploadRun;
class TqslProcess;

class LotwUpload final : public ExchangeProcedure {
  Q_OBJECT

 public:
  explicit LotwUpload(ContextPtr context);
  ~LotwUpload() override;

  QDialog* locationDialog() const { return m_dialog; }
  QLineEdit* locationEntry() const { return m_location; }
  TqslProcess* tqsl() const { return m_tqsl.get(); }

 protected:
  void windowOpened() override;
  bool queryClose() override;
  void finishRun() override;
  void runEnded(ProcessManager::Outcome outcome) override;

 private:
  void locationChosen();
  void startTqsl();
  void tqslEnded();
  void marksEnded();

  QString m_program;
  std::unique_ptr<LotwUploadRun> m_run;
  std::unique_ptr<TqslProcess> m_tqsl;
  QPointer<QDialog> m_dialog;
  QLineEdit* m_location = nullptr;
};

}  // namespace jurnal
