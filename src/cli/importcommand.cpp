// jurnal-cli import [FILE]: without FILE adds every record of jurnal.txt in the working
// directory to the log there, as "Загрузка базы из текста" does (of FILE in the same format
// when FILE is not an ADIF name); with FILE (.adi, .adif or
// .adx) adds its ADIF records, duplicates skipped, as "Импорт из ADIF..." does. Progress on
// stderr when it is a terminal; a summary line at the end. Any record not added (a duplicate
// aside) makes it fail.
#include <cstdio>

#include "cli/cliapplication.h"
#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/files/threadfiles.h"
#include "exchange/adifimportrun.h"
#include "exchange/importrun.h"

namespace jurnal::cli {
namespace {

// The line that tells how many contacts had control characters blanked; none when none had.
void printChangedContacts(std::uint64_t controlsReplaced) {
  if (controlsReplaced != 0)
    printCliText(CliText::ControlsReplaced, {std::to_string(controlsReplaced)});
}

int importAdif(const std::string& path) {
  const auto form = adifFormOfPath(path);
  if (!form) {
    printCliError("import", cliText(CliText::NotAdifName, {path}));
    return kExitUsage;
  }
  ThreadFiles files;
  ProgressLine progress("импорт из ADIF");
  const AdifImportResult result = runAdifImportHeadless(
      files, path, *form, [&progress](int percent) { progress.show(percent); });
  progress.finish();
  if (!result.error.empty()) printCliError("import", result.error);
  printCliText(CliText::AdifImportSummary,
               {std::to_string(result.added), std::to_string(result.duplicates),
                std::to_string(result.failed)});
  if (result.failed > 0)
    printCliText(CliText::FirstFailedRecord,
                 {std::to_string(result.firstFailedRecord), result.firstFailure});
  printChangedContacts(result.controlsReplaced);
  return result.error.empty() && result.failed == 0 ? kExitOk : kExitFailed;
}

}  // namespace

int runImport(const std::vector<std::string>& args) {
  if (args.size() > 1 || (args.size() == 1 && (args[0].empty() || args[0][0] == '-')))
    return kExitUsage;
  const CliApplication app(CliApplication::Kind::Core);

  if (args.size() == 1 && adifFormOfPath(args[0])) return importAdif(args[0]);
  // Any other name is a text exchange file under that name.
  const std::string path = args.empty() ? std::string() : args[0];
  ProgressLine progress("загрузка");
  ThreadFiles files;
  const ImportResult result = runImportHeadless(
      files, [&progress](int percent) { progress.show(percent); }, path);
  progress.finish();
  if (!result.error.empty()) printCliError("import", result.error);
  if (!result.failures.empty()) printCliError("import", result.failures);
  if (result.outcome == ProcessManager::Outcome::NoRecords && result.error.empty())
    printCliError("import", cliText(CliText::HoldsNoRecords, {path.empty() ? "jurnal.txt" : path}));
  printCliText(CliText::ContactsAdded, {std::to_string(result.added)}, false);
  // Lines that are no contact are failures too; the run went on past them.
  if (result.firstFailedLine == 0 || result.refused != 0)
    printCliText(CliText::Failures, {std::to_string(result.refused)}, false);
  if (result.firstFailedLine != 0)
    printCliText(CliText::StoppedAtLine, {std::to_string(result.firstFailedLine)}, false);
  if (result.tornLine != 0)
    printCliText(CliText::TornLineNotAdded, {std::to_string(result.tornLine)}, false);
  std::printf("\n");
  if (result.refused != 0)
    printCliText(CliText::FirstFailedLine,
                 {std::to_string(result.firstRefusedLine), result.firstRefusal});
  printChangedContacts(result.controlsReplaced);
  if (result.datesRolledOver != 0)
    printCliText(CliText::DatesRolledOver, {std::to_string(result.datesRolledOver)});
  return result.error.empty() && result.firstFailedLine == 0 && result.tornLine == 0 &&
                 result.refused == 0
             ? kExitOk
             : kExitFailed;
}

}  // namespace jurnal::cli
