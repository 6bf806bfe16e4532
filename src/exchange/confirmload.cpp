// The confirmations procedure: file, run, summary.
#include "exchange/confirmload.h"

#include "core/files/filemanager.h"
#include "core/files/threadfiles.h"
#include "core/settings/profile.h"
#include "core/systemfailure.h"
#include "exchange/adiffolder.h"
#include "exchange/confirmloadrun.h"
#include "exchange/exchangerun.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/progresswindow.h"

namespace jurnal {

namespace {
const QString kTitle = QStringLiteral("Загрузить отчёт LoTW/eQSL");
}

ConfirmLoad::ConfirmLoad(ContextPtr context)
    : FileChoiceProcedure(name::ConfirmLoad, std::move(context)) {}

ConfirmLoad::~ConfirmLoad() = default;

void ConfirmLoad::finishRun() {
  // What was marked so far stays, committed slice by slice.
  if (m_run) m_run->import().finish();
  m_run.reset();
}

void ConfirmLoad::windowOpened() {
  // Any file can be chosen here; whether it really is a report is checked only when the run opens
  // it.
  askFileToRead(
      QStringLiteral("CONFIRMFILE"), kTitle,
      QStringList{QStringLiteral("ADIF (*.adi *.adif *.adx)"), QStringLiteral("Все файлы (*)")});
}

void ConfirmLoad::fileChosen(const QString& path) {
  if (!isRunning()) return;
  // Without an open JURNAL there is nothing to match against, so the procedure cancels without a
  // notice.
  JurnalFile* file = context().files().jurnalFile();
  if (!file) {
    finish(Response::Cancelled);
    return;
  }
  rememberAdifFolder(path);
  m_run = std::make_unique<ConfirmLoadRun>(*file, FileManager::folder());
  // open fails for a file that cannot be read or is no report; its Result carries the message code
  // and arguments, converted here into the notice's string list.
  if (Result opened = m_run->open(path.toStdString()); !opened) {
    ErrorManager::instance().notice(opened.code(), [&opened] {
      QStringList args;
      for (const std::string& a : opened.args()) args << QString::fromStdString(a);
      return args;
    }());
    m_run.reset();
    finish(Response::Cancelled);
    return;
  }
  startRun([this](ProcessManager& manager) { attachRun(manager, *m_run); });
}

void ConfirmLoad::runEnded(ProcessManager::Outcome outcome) {
  if (!isRunning() || !m_run) return;
  hideProgress();
  ConfirmationImport& import = m_run->import();
  // The failure is taken before finish, because finish commits what was marked and answers with
  // its own Result; both problems can be reported.
  const Result failure = import.failure();
  const Result written = import.finish();
  ErrorManager& errors = ErrorManager::instance();
  if (!failure.ok())
    errors.notice(MessageCode::ConfirmFailed, {QString::fromStdString(systemMessage(failure))});
  if (!written.ok())
    errors.notice(written.code(), {QString::fromStdString(written.args().at(0)),
                                   QString::fromStdString(written.args().at(1))});
  // The last-QSL value is written to the ini only when the report gave one, so an earlier value
  // survives a report without it.
  if (!import.lastQsl().empty())
    writeProfileString(iniFilePath().toStdString(), "LoTW", "LastQsl", import.lastQsl());
  const ConfirmationCounts& c = import.counts();
  // With no unmatched confirmations the short notice is used; otherwise the summary also counts
  // the unmatched ones and names the file given by unmatchedPath.
  if (c.unmatched == 0)
    errors.notice(
        MessageCode::ConfirmAllFound,
        {QString::number(c.confirmed), QString::number(c.already), QString::number(c.ambiguous)});
  else
    errors.notice(
        MessageCode::ConfirmSummary,
        {QString::number(c.confirmed), QString::number(c.already), QString::number(c.ambiguous),
         QString::number(c.unmatched), QString::fromStdString(import.unmatchedPath())});
  finishAfter(outcome);
}

}  // namespace jurnal
