// The ADIF import procedure: file, run, summary.
#include "exchange/adifzagruzka.h"

#include "core/settings/globals.h"
#include "exchange/adiffolder.h"
#include "exchange/adifimportrun.h"
#include "exchange/exchangewindow.h"
#include "exchange/exportrun.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"

namespace jurnal {

namespace {
const QString kTitle = QStringLiteral("Импорт из ADIF");
}

AdifZagruzka::AdifZagruzka(ContextPtr context)
    : FileChoiceProcedure(name::AdifZagruzka, std::move(context)) {}

AdifZagruzka::~AdifZagruzka() = default;

void AdifZagruzka::finishRun() {
  // What was added so far stays, committed, whole contacts only.
  if (m_run) m_run->finishCommitted();
  m_run.reset();
}

void AdifZagruzka::windowOpened() {
  // One more filter entry is added that matches all three ADIF extensions at once.
  askFileToRead(QStringLiteral("ADIFFILE"), kTitle,
                adifNameFilters() << QStringLiteral("ADIF (*.adi *.adif *.adx)"));
}

void AdifZagruzka::fileChosen(const QString& path) {
  if (!isRunning()) return;
  const std::string file = path.toStdString();
  // As in the export, the extension decides between ADI and ADX; any other extension is refused
  // before a run is made.
  const auto form = adifFormOfPath(file);
  if (!form) {
    ErrorManager::instance().notice(MessageCode::AdifImportWrongExtension, {path});
    finish(Response::Cancelled);
    return;
  }
  rememberAdifFolder(path);
  m_run = std::make_unique<AdifImportRun>(context().files(), file, *form);
  // The file is opened before the walk starts, so an unreadable file ends with its own notice and
  // the run is dropped.
  if (!m_run->openFile()) {
    ErrorManager::instance().notice(MessageCode::AdifImportNotOpened,
                                    {path, QString::fromStdString(m_run->openError().text())});
    m_run.reset();
    finish(Response::Cancelled);
    return;
  }
  startRun([this](ProcessManager& manager) { m_run->attachCommitting(manager); });
}

void AdifZagruzka::runEnded(ProcessManager::Outcome outcome) {
  if (!isRunning() || !m_run) return;
  // The adds still pending are committed before the summary is built, so the counts in the notice
  // match what the log holds.
  m_run->finishCommitted();
  hideProgress();
  ErrorManager& errors = ErrorManager::instance();
  const QString summary = QString::fromStdString(adifImportNotice(*m_run));
  // The order decides which notice wins: a write the log refused, then a read failure, then
  // Cancel, then an empty file. Every notice except the empty one carries the summary.
  if (m_run->stopped())
    errors.notice(MessageCode::AdifImportStopped,
                  {QString::number(m_run->stopRecord()),
                   QString::fromStdString(m_run->stopReason()), summary});
  else if (outcome == ProcessManager::Outcome::Failed)
    errors.notice(MessageCode::AdifImportReadError,
                  {QString::fromStdString(m_run->path()),
                   QString::fromStdString(m_run->readError().text()), summary});
  else if (outcome == ProcessManager::Outcome::Cancelled)
    errors.notice(MessageCode::AdifImportCancelled, {summary});
  else if (outcome == ProcessManager::Outcome::NoRecords)
    errors.notice(MessageCode::AdifImportEmpty);
  else
    errors.notice(MessageCode::AdifImportDone, {summary});
  // Completed only when the walk completed; a stopped run, a failure, a cancel or an empty file
  // all end Cancelled.
  finishAfter(outcome);
}

}  // namespace jurnal
