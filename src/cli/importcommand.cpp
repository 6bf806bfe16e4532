// jurnal-cli import: adds every record of jurnal.txt in the working directory to the log
// there, with the import's own code, as "Загрузка базы из текста" does. Progress on stderr
// when it is a terminal; a summary line at the end. Any line not added makes it fail: the
// first failed write stops it, and the summary names the line to start again from.
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "cli/clicommand.h"
#include "cli/progressline.h"
#include "core/threadfiles.h"
#include "exchange/importrun.h"

namespace jurnal::cli {

int runImport(const std::vector<std::string>& args) {
  if (!args.empty()) return kExitUsage;
  // The process manager's timer needs an application object; none is shown.
  static int argc = 1;
  static char name[] = "jurnal-cli";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

  ProgressLine progress("загрузка");
  ThreadFiles files;
  const ImportResult result = runImportHeadless(files, [&progress](int percent) { progress.show(percent); });
  progress.finish();
  if (!result.error.empty()) std::fprintf(stderr, "jurnal-cli import: %s\n", result.error.c_str());
  if (!result.failures.empty()) std::fprintf(stderr, "jurnal-cli import: %s\n", result.failures.c_str());
  if (result.outcome == ProcessManager::Outcome::NoRecords && result.error.empty())
    std::fprintf(stderr, "jurnal-cli import: jurnal.txt holds no records\n");
  std::printf("%llu contacts added", static_cast<unsigned long long>(result.added));
  if (result.firstFailedLine != 0)
    std::printf(", stopped at line %llu (start the next import there)", static_cast<unsigned long long>(result.firstFailedLine));
  else
    std::printf(", 0 failures");
  if (result.tornLine != 0)
    std::printf(", torn last line %llu not added", static_cast<unsigned long long>(result.tornLine));
  std::printf("\n");
  return result.error.empty() && result.firstFailedLine == 0 && result.tornLine == 0 ? kExitOk : kExitFailed;
}

}  // namespace jurnal::cli
