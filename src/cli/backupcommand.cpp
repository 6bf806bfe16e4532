// jurnal-cli backup [DEST] and restore FILE: the log's backups from the command line.
#include <cstdio>

#include "cli/clicommand.h"
#include "core/files/logbackup.h"

namespace jurnal::cli {

int runBackup(const std::vector<std::string>& args) {
  if (args.size() > 1) return kExitUsage;
  const std::string dest = args.empty() ? std::string() : args[0];
  const BackupResult r = LogBackup::write({}, dest);
  if (!r.ok) {
    std::fprintf(stderr, "jurnal-cli backup: %s\n", r.error.c_str());
    return kExitFailed;
  }
  // Only the folder the log keeps its own sets in is pruned: DEST belongs to the user.
  if (dest.empty())
    LogBackup::prune(LogBackup::defaultDestination({}), LogBackup::keepSetting("config.ini"));
  std::printf("backup written: %s\n", r.jurnalCopy.c_str());
  return kExitOk;
}

int runRestore(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty()) return kExitUsage;
  const BackupResult r = LogBackup::restore({}, args[0]);
  if (!r.ok) {
    std::fprintf(stderr, "jurnal-cli restore: %s\n", r.error.c_str());
    if (!r.jurnalCopy.empty())
      std::fprintf(stderr, "jurnal-cli restore: the log before the restore is saved as %s\n",
                   r.jurnalCopy.c_str());
    return kExitFailed;
  }
  if (!r.jurnalCopy.empty())
    std::printf("the log before the restore was saved as %s\n", r.jurnalCopy.c_str());
  std::printf("restored from %s\n", args[0].c_str());
  return kExitOk;
}

}  // namespace jurnal::cli
