// The ADIF export procedure: period, file, run, notice.
#include "exchange/adifvyvod.h"

#include <QFileDialog>
#include <QFileInfo>

#include "core/settings/globals.h"
#include "core/settings/stationsettings.h"
#include "exchange/adifexportrun.h"
#include "exchange/adiffolder.h"
#include "exchange/exchangewindow.h"
#include "exchange/exportrun.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"

namespace jurnal {

namespace {
const QString kTitle = QStringLiteral("Экспорт в ADIF");
}

AdifVyvod::AdifVyvod(ContextPtr context)
    : FileChoiceProcedure(name::AdifVyvod, std::move(context)) {}

AdifVyvod::~AdifVyvod() = default;

// Called from closeFiles, so the run also gets to finish what it holds when the procedure closes
// in the middle of a walk.
void AdifVyvod::finishRun() {
  if (m_run) m_run->finish();
  m_run.reset();
}

void AdifVyvod::windowOpened() {
  // The progress window waits hidden while the period and the file are asked.
  hideProgress();
  // The period dialog answers later; the QPointer turns the callback into a no-op if this
  // procedure is destroyed before then.
  QPointer<AdifVyvod> self(this);
  Runtime::instance().call(this, name::getdateADIF, [self](Response response) {
    if (self) self->periodChosen(response);
  });
}

void AdifVyvod::periodChosen(Response response) {
  // The procedure may have ended while the dialog was open; then the answer is ignored and nothing
  // else is shown.
  if (!isRunning()) return;
  if (response != Response::Completed) {
    finish(Response::Cancelled);
    return;
  }
  // The chooser's answer arrives later through fileChosen, once showChooser shows it; a name typed
  // without a suffix gets adi by default.
  QFileDialog* chooser = makeChooser(QStringLiteral("ADIFFILE"), kTitle, QFileDialog::AcceptSave,
                                     QFileDialog::AnyFile, adifNameFilters());
  chooser->setDefaultSuffix(QStringLiteral("adi"));
  // The suffix follows the filter chosen (the chooser is the context: no call after it is gone).
  connect(chooser, &QFileDialog::filterSelected, chooser, [chooser](const QString& filter) {
    chooser->setDefaultSuffix(filter.contains(QStringLiteral("adx")) ? QStringLiteral("adx")
                                                                     : QStringLiteral("adi"));
  });
  showChooser();
}

void AdifVyvod::fileChosen(const QString& path) {
  if (!isRunning()) return;
  AdifExportSettings settings;
  settings.path = path.toStdString();
  // The form comes from the extension of the chosen name; a name with neither extension is refused
  // with a notice, and the procedure cancels before any run is made.
  const auto form = adifFormOfPath(settings.path);
  if (!form) {
    ErrorManager::instance().notice(MessageCode::AdifWrongExtension, {path});
    finish(Response::Cancelled);
    return;
  }
  // The folder is remembered only for a name that passed the extension check.
  rememberAdifFolder(path);
  settings.form = *form;
  const Globals& g = globals();
  // The period is read from the globals date and date2, and the default mode from adifMode with
  // its spaces trimmed.
  settings.from = g.date;
  settings.to = g.date2;
  settings.defaultMode = std::string(g.adifMode.trimmed());
  settings.station = loadStationIdentity(iniFilePath().toStdString());
  m_run = std::make_unique<AdifExportRun>(context().files(), settings);
  startRun([this](ProcessManager& manager) { m_run->attach(manager); });
}

void AdifVyvod::runEnded(ProcessManager::Outcome outcome) {
  if (!isRunning() || !m_run) return;
  // The answer of finish tells whether the writing succeeded; it feeds both the failure notice and
  // the final response.
  const bool written = m_run->finish();
  hideProgress();
  const QString file = QString::fromStdString(m_run->settings().path);
  // exportFailed posts the notice for an unopened file, a failed write or an unreadable log and
  // then answers true. Only when none of these failed does one of three notices follow: cancelled
  // with the count so far, done with the number of transliterated contacts, or a plain done.
  if (!exportFailed(*m_run, written, outcome, file, m_run->written(),
                    MessageCode::AdifExportNotOpened, MessageCode::AdifExportWriteFailed)) {
    ErrorManager& errors = ErrorManager::instance();
    const QString count = QString::number(m_run->written());
    if (outcome == ProcessManager::Outcome::Cancelled)
      errors.notice(MessageCode::AdifExportCancelled, {file, count});
    else if (m_run->transliterated() > 0)
      errors.notice(MessageCode::AdifExportDoneAscii,
                    {file, count, QString::number(m_run->transliterated())});
    else
      errors.notice(MessageCode::AdifExportDone, {file, count});
  }
  // Completed only when the writing succeeded and the walk neither failed nor was cancelled; for
  // example, a NoRecords walk whose finish answered true still ends Completed.
  finish(written && outcome != ProcessManager::Outcome::Failed &&
                 outcome != ProcessManager::Outcome::Cancelled
             ? Response::Completed
             : Response::Cancelled);
}

}  // namespace jurnal
