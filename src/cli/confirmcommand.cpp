// jurnal-cli confirm FILE: the confirmations of a LoTW report or an eQSL inbox file matched to
// the log in the working directory and marked on the contacts, as «Подтверждения» → «Загрузить
// отчёт LoTW/eQSL...» does. Prints "N confirmed, D already confirmed, A ambiguous, U not found
// (file F)"; the records not found go to unmatched-YYYYmmdd-HHMMSS.adi in the log's folder. The
// report's APP_LoTW_LASTQSL is kept as [LoTW] LastQsl of config.ini for the next query. Exit 0,
// also when some were not found; 1 when the file cannot be read or is no report.
#include <string>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/confirm/confirmationimport.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/settings/profile.h"
#include "core/systemfailure.h"

namespace jurnal::cli {

int runConfirm(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return kExitUsage;
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return kExitFailed;  // the report went to stderr
  const std::string folder = FileManager::folder();
  ConfirmationImport run(*files.jurnalFile(), folder);
  int status = kExitOk;
  if (Result started = run.start(args[0]); !started) {
    printCliError(
        "confirm",
        started.code() == MessageCode::ConfirmNotAReport
            ? cliText(CliText::NotAReport, {args[0]})
            : cliText(CliText::NotReadable,
                      {args[0], started.args().empty() ? started.text() : started.args().back()}));
    status = kExitFailed;
  } else {
    ProgressLine progress("confirm");
    // Slices of this size commit about twice a second. Each commit writes again the pages its
    // marks share with the slice before (the keys' inner pages, the summary), so larger slices
    // write less: 86 445 marks on a million contacts in 4.1 - 4.6 s, 4.9 - 5.2 s in slices of
    // 2 000; the window, which must answer Cancel at once, commits every 500.
    constexpr int kSlice = 10000;
    while (run.step(kSlice)) progress.showPart(run.position(), run.size());
    progress.finish();
    const Result failure = run.failure();
    const Result written = run.finish();
    if (!failure.ok()) {
      printCliError("confirm", systemMessage(failure));
      status = kExitFailed;
    }
    if (!written.ok()) {
      printCliError("confirm", written.text());
      status = kExitFailed;
    }
    const ConfirmationCounts& c = run.counts();
    if (c.unmatched == 0)
      printCliText(
          CliText::ConfirmAllFound,
          {std::to_string(c.confirmed), std::to_string(c.already), std::to_string(c.ambiguous)});
    else
      printCliText(CliText::ConfirmSummary,
                   {std::to_string(c.confirmed), std::to_string(c.already),
                    std::to_string(c.ambiguous), std::to_string(c.unmatched),
                    run.unmatchedPath().empty() ? std::string("-") : run.unmatchedPath()});
    if (!run.lastQsl().empty()) {
      const std::string ini = folder.empty() ? "config.ini" : folder + "/config.ini";
      if (!writeProfileString(ini, "LoTW", "LastQsl", run.lastQsl()))
        printCliError("confirm", cliText(CliText::LastQslNotSaved, {ini}));
    }
  }
  FileManager::jurnal().close(files);
  return status;
}

}  // namespace jurnal::cli
