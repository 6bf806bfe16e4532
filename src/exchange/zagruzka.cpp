// The import procedure's steps around the process manager.
#include "exchange/zagruzka.h"

#include "core/errors.h"
#include "core/messages.h"
#include "core/settings/globals.h"
#include "core/systemfailure.h"
#include "exchange/exchangewindow.h"
#include "exchange/exportrun.h"
#include "exchange/importrun.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/progresswindow.h"

namespace jurnal {

namespace {

// The storage engine's wording of an open failure, as the file managers' reports use it.
std::string openErrorText(const Result& failure) {
  switch (failure.code()) {
    case MessageCode::FileNotFound:
      return "File Not Found";
    case MessageCode::FileNoAccess:
      return "Access Denied";
    case MessageCode::FileBusy:
      return "File In Use";
    case MessageCode::NotRegularFile:
      return failure.text();
    default:
      return systemMessage(failure);
  }
}

}  // namespace

Zagruzka::Zagruzka(ContextPtr context) : ExchangeProcedure(name::zagruzka, std::move(context)) {}

Zagruzka::~Zagruzka() = default;

bool Zagruzka::openFiles() {
  // jurnal.txt first: without it the run ends here with a notice and the program goes on.
  m_run = std::make_unique<ImportRun>(context().files(), exchangeFilePath());
  if (!m_run->openFile()) {
    ErrorReport report = makeErrorReport(ErrorCode::FileAccessError, "jurnal.txt",
                                         openErrorText(m_run->openError()));
    report.level = ErrorLevel::Notice;
    ErrorManager::instance().report(report);
    m_run.reset();
    return false;
  }
  return ExchangeProcedure::openFiles();
}

void Zagruzka::finishRun() {
  // What was added so far stays, committed, whole contacts only.
  if (m_run) m_run->finishCommitted();
  m_run.reset();
}

void Zagruzka::windowOpened() {
  startRun([this](ProcessManager& manager) { m_run->attachCommitting(manager); });
}

void Zagruzka::runEnded(ProcessManager::Outcome outcome) {
  if (!isRunning() || !m_run) return;
  m_run->finishCommitted();
  hideProgress();
  ErrorManager& errors = ErrorManager::instance();
  if (outcome == ProcessManager::Outcome::NoRecords) {
    errors.notice(ErrorCode::NoRecords);
  } else if (outcome == ProcessManager::Outcome::Failed) {
    errors.notice(MessageCode::ImportReadError,
                  {QString::fromStdString(m_run->readError().text())});
  }
  if (const std::string summary = importFailureText(*m_run); !summary.empty())
    errors.notice(MessageCode::ImportStopped, {QString::fromStdString(summary)});
  finishAfter(outcome);
}

}  // namespace jurnal
