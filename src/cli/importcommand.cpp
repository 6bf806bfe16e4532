// jurnal-cli import [FILE]: without FILE adds every record of jurnal.txt in the working
// directory to the log there, as "Загрузка базы из текста" does (of FILE in the same format
// when FILE is not an ADIF name); with FILE (.adi, .adif or
// .adx) adds its ADIF records, duplicates skipped, as "Импорт из ADIF..." does. Progress on
// stderr when it is a terminal; a summary line at the end. Any record not added (a duplicate
// aside) makes it fail.
#include <cstdio>

#include "cli/cliapplication.h"
#include "cli/clicommand.h"
#include "cli/progressline.h"
#include "core/files/threadfiles.h"
#include "exchange/adifimportrun.h"
#include "exchange/importrun.h"

namespace jurnal::cli {
namespace {

// The line that tells how many contacts had control characters blanked; none when none had.
void printChangedContacts(std::uint64_t controlsReplaced) {
  if (controlsReplaced != 0)
    std::printf("%llu contacts had control characters replaced by blanks\n",
                static_cast<unsigned long long>(controlsReplaced));
}

int importAdif(const std::string& path) {
  const auto form = adifFormOfPath(path);
  if (!form) {
    std::fprintf(stderr, "jurnal-cli import: %s: the file must end in .adi, .adif or .adx\n",
                 path.c_str());
    return kExitUsage;
  }
  ThreadFiles files;
  ProgressLine progress("импорт из ADIF");
  const AdifImportResult result = runAdifImportHeadless(
      files, path, *form, [&progress](int percent) { progress.show(percent); });
  progress.finish();
  if (!result.error.empty()) std::fprintf(stderr, "jurnal-cli import: %s\n", result.error.c_str());
  std::printf("%s\n", adifImportSummary(result.added, result.duplicates, result.failed).c_str());
  if (result.failed > 0)
    std::printf("first failure: record %llu: %s\n",
                static_cast<unsigned long long>(result.firstFailedRecord),
                result.firstFailure.c_str());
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
  if (!result.error.empty()) std::fprintf(stderr, "jurnal-cli import: %s\n", result.error.c_str());
  if (!result.failures.empty())
    std::fprintf(stderr, "jurnal-cli import: %s\n", result.failures.c_str());
  if (result.outcome == ProcessManager::Outcome::NoRecords && result.error.empty())
    std::fprintf(stderr, "jurnal-cli import: %s holds no records\n",
                 path.empty() ? "jurnal.txt" : path.c_str());
  std::printf("%llu contacts added", static_cast<unsigned long long>(result.added));
  // Lines that are no contact are failures too; the run went on past them.
  if (result.firstFailedLine == 0 || result.refused != 0)
    std::printf(", %llu failures", static_cast<unsigned long long>(result.refused));
  if (result.firstFailedLine != 0)
    std::printf(", stopped at line %llu (start the next import there)",
                static_cast<unsigned long long>(result.firstFailedLine));
  if (result.tornLine != 0)
    std::printf(", torn last line %llu not added",
                static_cast<unsigned long long>(result.tornLine));
  std::printf("\n");
  if (result.refused != 0)
    std::printf("first failure: line %llu: %s\n",
                static_cast<unsigned long long>(result.firstRefusedLine),
                result.firstRefusal.c_str());
  printChangedContacts(result.controlsReplaced);
  if (result.datesRolledOver != 0)
    std::printf("%llu dates rolled over into later days\n",
                static_cast<unsigned long long>(result.datesRolledOver));
  return result.error.empty() && result.firstFailedLine == 0 && result.tornLine == 0 &&
                 result.refused == 0
             ? kExitOk
             : kExitFailed;
}

}  // namespace jurnal::cli
