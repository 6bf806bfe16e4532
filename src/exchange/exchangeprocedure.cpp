// The progress procedure the exchanges share.
#include "exchange/exchangeprocedure.h"

#include "core/files/filemanager.h"
#include "exchange/exchangewindow.h"
#include "exchange/exportrunbase.h"
#include "platform/errormanager.h"

namespace jurnal {

ExchangeProcedure::ExchangeProcedure(const QString& name, ContextPtr context)
    : Procedure(name, std::move(context)) {
  // Every exchange window is a centred top-level window that has no close box and cannot be
  // resized; closing it answers Cancelled.
  setPlacement(Placement::TopLevel);
  setCentered(true);
  setCloseBox(false);
  setResizable(false);
  setCloseResponse(Response::Cancelled);
}

bool ExchangeProcedure::openFiles() {
  // Remembers whether JURNAL was opened, so that closeFiles releases only what this procedure
  // opened.
  m_jurnalOpen = FileManager::jurnal().open(context().files());
  return m_jurnalOpen;
}

void ExchangeProcedure::closeFiles() {
  // The order matters: the walk is cancelled first, then the run finishes while JURNAL is still
  // open, and only then is JURNAL released.
  if (m_manager) m_manager->cancel();
  finishRun();
  if (m_jurnalOpen) FileManager::jurnal().close(context().files());
  m_jurnalOpen = false;
}

void ExchangeProcedure::hideProgress() {
  if (m_window) m_window->hide();
}

QWidget* ExchangeProcedure::createWindow() {
  m_window = newExchangeProgressWindow();
  return m_window;
}

bool ExchangeProcedure::queryClose() {
  // While the walk runs, a close request only cancels it and is refused; the window closes later,
  // once runEnded finishes the procedure.
  if (m_manager && m_manager->running()) {
    m_manager->cancel();
    return false;
  }
  return true;
}

void ExchangeProcedure::startRun(const std::function<void(ProcessManager&)>& attach) {
  // The manager is a child of the procedure and held through a QPointer, so the pointer reads null
  // if the manager is deleted first.
  m_manager = new ProcessManager(this);
  attach(*m_manager);
  m_manager->setProgressWindow(m_window);
  // runEnded is connected before start, so the end of the walk always reaches it.
  connect(m_manager, &ProcessManager::finished, this, &ExchangeProcedure::runEnded);
  if (m_window) m_window->show();
  m_manager->start();
}

bool ExchangeProcedure::exportFailed(const ExportRunBase& run, bool written,
                                     ProcessManager::Outcome outcome, const QString& file,
                                     std::uint64_t count, MessageCode notOpened,
                                     MessageCode writeFailed) {
  ErrorManager& errors = ErrorManager::instance();
  // The checks go in order: open error, then write error, then a failed walk. Only the first that
  // applies is reported.
  if (!run.openError().ok())
    errors.notice(notOpened, {file, QString::fromStdString(run.openError().text())});
  else if (!written)
    errors.notice(writeFailed,
                  {file, QString::fromStdString(run.writeError().text()), QString::number(count)});
  else if (outcome == ProcessManager::Outcome::Failed)
    errors.notice(MessageCode::JurnalReadError, {QString::fromStdString(run.readError())});
  else
    return false;
  return true;
}

void ExchangeProcedure::finishAfter(ProcessManager::Outcome outcome, bool sound) {
  // For example, a walk that completed but was not sound, or a NoRecords walk, ends as Cancelled.
  finish(sound && outcome == ProcessManager::Outcome::Completed ? Response::Completed
                                                                : Response::Cancelled);
}

}  // namespace jurnal
