// The progress procedure the exchanges share.
#include "exchange/exchangeprocedure.h"

#include "core/files/filemanager.h"
#include "exchange/exchangewindow.h"

namespace jurnal {

ExchangeProcedure::ExchangeProcedure(const QString& name, ContextPtr context)
    : Procedure(name, std::move(context)) {
  setPlacement(Placement::TopLevel);
  setCentered(true);
  setCloseBox(false);
  setResizable(false);
  setCloseResponse(Response::Cancelled);
}

bool ExchangeProcedure::openFiles() {
  m_jurnalOpen = FileManager::jurnal().open(context().files());
  return m_jurnalOpen;
}

void ExchangeProcedure::closeFiles() {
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
  if (m_manager && m_manager->running()) {
    m_manager->cancel();
    return false;
  }
  return true;
}

void ExchangeProcedure::startRun(const std::function<void(ProcessManager&)>& attach) {
  m_manager = new ProcessManager(this);
  attach(*m_manager);
  m_manager->setProgressWindow(m_window);
  connect(m_manager, &ProcessManager::finished, this, &ExchangeProcedure::runEnded);
  if (m_window) m_window->show();
  m_manager->start();
}

void ExchangeProcedure::finishAfter(ProcessManager::Outcome outcome, bool sound) {
  finish(sound && outcome == ProcessManager::Outcome::Completed ? Response::Completed
                                                                : Response::Cancelled);
}

}  // namespace jurnal
