// jurnal-cli backup [DEST] and restore FILE: the log's backups from the command line.
#include <cstdio>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/files/logbackup.h"

namespace jurnal::cli {

int runBackup(const std::vector<std::string>& args) {
  if (args.size() > 1) return kExitUsage;
  const std::string dest = args.empty() ? std::string() : args[0];
  const BackupResult r = LogBackup::write({}, dest);
  if (!r.ok()) {
    printCliError("backup", r.error.text());
    return kExitFailed;
  }
  // Only the folder the log keeps its own sets in is pruned: DEST belongs to the user.
  if (dest.empty())
    LogBackup::prune(LogBackup::defaultDestination({}), LogBackup::keepSetting("config.ini"));
  printCliText(CliText::BackupWritten, {r.jurnalCopy});
  return kExitOk;
}

int runRestore(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty()) return kExitUsage;
  const BackupResult r = LogBackup::restore({}, args[0]);
  if (!r.ok()) {
    printCliError("restore", r.error.text());
    if (!r.jurnalCopy.empty())
      printCliError("restore", cliText(CliText::RestoreKeptBefore, {r.jurnalCopy}));
    return kExitFailed;
  }
  if (!r.jurnalCopy.empty()) printCliText(CliText::RestoreSavedBefore, {r.jurnalCopy});
  printCliText(CliText::RestoredFrom, {args[0]});
  return kExitOk;
}

}  // namespace jurnal::cli
