// The export procedure's steps around the process manager.
#include "exchange/vyvod.h"

#include "core/errors.h"
#include "core/settings/globals.h"
#include "exchange/exchangewindow.h"
#include "exchange/exportrun.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/progresswindow.h"

namespace jurnal {

Vyvod::Vyvod(ContextPtr context) : ExchangeProcedure(name::Vyvod, std::move(context)) {}

Vyvod::~Vyvod() = default;

void Vyvod::finishRun() {
  // The walk must not outlive the open file it reads; the lines buffered so far are written.
  if (m_run) m_run->finish();
  m_run.reset();
}

void Vyvod::windowOpened() {
  m_run = std::make_unique<ExportRun>(context().files(), exchangeFilePath());
  startRun([this](ProcessManager& manager) { m_run->attach(manager); });
}

void Vyvod::runEnded(ProcessManager::Outcome outcome) {
  if (!isRunning() || !m_run) return;
  const bool written = m_run->finish();
  hideProgress();
  const QString file = QStringLiteral("jurnal.txt");
  if (!exportFailed(*m_run, written, outcome, file, m_run->linesWritten(),
                    MessageCode::ExportNotOpened, MessageCode::ExportWriteFailed) &&
      outcome == ProcessManager::Outcome::NoRecords)
    ErrorManager::instance().notice(ErrorCode::NoRecords);
  finishAfter(outcome, written);
}

}  // namespace jurnal
