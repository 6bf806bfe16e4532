// jurnal-cli resolve: every contact of the log in the working directory resolved again with the
// country file in use (entity, zones, continent, WPX prefix); values an imported file brought
// stay. Prints "N contacts resolved", N the contacts with a value resolved.
#include <string>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/files/countryresolution.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/knowledge/countrybook.h"
#include "core/systemfailure.h"

namespace jurnal::cli {

int runResolve(const std::vector<std::string>& args) {
  if (!args.empty()) return kExitUsage;
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return kExitFailed;  // the report went to stderr
  CountryResolution pass(*files.jurnalFile(), CountryResolution::Scope::All);
  const Result started = pass.start();
  int status = kExitOk;
  if (!started) {
    printCliError("resolve", started.code() == MessageCode::ResolveNoCountryData
                                 ? cliText(CliText::NoResolveData)
                                 : systemMessage(started));
    status = kExitFailed;
  } else {
    ProgressLine progress("resolve");
    // Slices of this size commit about ten times a second on a million contacts.
    constexpr int kSlice = 20000;
    while (pass.step(kSlice)) progress.showPart(pass.done(), pass.total());
    progress.finish();
    if (!pass.failure().ok()) {
      const Result& f = pass.failure();
      printCliError("resolve", systemMessage(f));
      status = kExitFailed;
    } else {
      printCliText(CliText::ContactsResolved, {std::to_string(pass.resolved())});
    }
  }
  FileManager::jurnal().close(files);
  return status;
}

}  // namespace jurnal::cli
