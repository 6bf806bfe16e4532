// The resolution procedure's steps around the process manager.
#include "exchange/countryresolve.h"

#include <filesystem>

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/knowledge/countrybook.h"
#include "core/messages.h"
#include "core/systemfailure.h"
#include "exchange/countryresolverun.h"
#include "exchange/exchangerun.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/progresswindow.h"

namespace jurnal {

CountryResolve::CountryResolve(ContextPtr context, CountryResolution::Scope scope)
    : ExchangeProcedure(
          scope == CountryResolution::Scope::All ? name::ResolveCountries : name::ResolveNew,
          std::move(context)),
      m_scope(scope) {}

CountryResolve::~CountryResolve() = default;

bool CountryResolve::openFiles() {
  if (m_scope == CountryResolution::Scope::Missing) {
    // Opening the frame neither makes a log nor reports one missing.
    std::string path = FileManager::folder();
    if (!path.empty() && path.back() != '/') path += '/';
    std::error_code ec;
    if (!std::filesystem::exists(path + JurnalFile::kFileName, ec)) return false;
  }
  if (!ExchangeProcedure::openFiles()) return false;
  JurnalFile* file = context().files().jurnalFile();
  // At start, nothing to do and no country data are both a quiet end without a window; a log
  // that cannot be written is left as it is.
  const bool quiet = m_scope == CountryResolution::Scope::Missing &&
                     (!file || file->readOnly() || file->countries().book().empty() ||
                      !CountryResolution::needed(*file));
  if (!file || quiet) {
    closeFiles();
    return false;
  }
  m_run = std::make_unique<CountryResolveRun>(*file, m_scope);
  return true;
}

void CountryResolve::windowOpened() {
  startRun([this](ProcessManager& manager) { attachRun(manager, *m_run); });
}

void CountryResolve::finishRun() {
  m_run.reset();
}

void CountryResolve::runEnded(ProcessManager::Outcome outcome) {
  if (!isRunning() || !m_run) return;
  hideProgress();
  ErrorManager& errors = ErrorManager::instance();
  const CountryResolution& pass = m_run->pass();
  if (pass.failure().code() == MessageCode::ResolveNoCountryData) {
    if (m_scope == CountryResolution::Scope::All) errors.notice(MessageCode::ResolveNoCountryData);
  } else if (!pass.failure().ok()) {
    errors.notice(MessageCode::ResolveFailed,
                  {QString::fromStdString(systemMessage(pass.failure()))});
  } else if (m_scope == CountryResolution::Scope::All &&
             outcome == ProcessManager::Outcome::Completed) {
    errors.notice(MessageCode::ResolveDone, {QString::number(pass.resolved())});
  }
  finishAfter(outcome);
}

}  // namespace jurnal
