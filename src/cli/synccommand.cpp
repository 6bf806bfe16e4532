// jurnal-cli server-link URI, server-sync URI: the working directory's log as this position's
// copy of the club log. server-link makes the copy (an empty log takes the server log, a log
// holding contacts fills an empty server log) and runs one round; server-sync runs one round of
// a linked copy: its waiting changes sent, the server's applied. Both print what the round moved,
// a TAB-separated line each: sent, received, removed, conflicts, pending; each conflict is named
// on stderr. The first link of a folder is refused while another program has the log open. The
// password comes from ~/.pgpass (or PGPASSWORD), as libpq finds it.
#include <cstdio>
#include <string>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/loglock.h"
#include "core/jurnaltxt/textexport.h"
#include "core/server/serversync.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal::cli {
namespace {

std::string contactName(const JurnalRecord& rec) {
  return cp1251ToUtf8(fieldText(rec.radio)) + " " + exportDate(rec.date) + " " +
         exportTime(rec.uts);
}

void printCount(const char* name, std::int64_t n) {
  std::printf("%s\t%lld\n", name, static_cast<long long>(n));
}

// server-sync links no folder: that is server-link's decision.
bool folderLinked() {
  JurnalFile probe(FileManager::folder());
  return probe.open(OpenMode::ReadOnly) == OpenOutcome::Ok && isLinkedCopy(probe);
}

// One round after connecting: `link` says whether the folder may be linked now.
int runRound(const char* command, const std::vector<std::string>& args, bool link) {
  if (args.size() != 1) return kExitUsage;
  if (!link && !folderLinked()) {
    printCliError(command, Result(MessageCode::LinkNotLinked).text());
    return kExitFailed;
  }
  ServerSync sync(FileManager::folder(), args[0]);
  SyncCounts counts;
  Result r = sync.connect();
  if (r) r = sync.sendPending(counts);
  if (r) r = sync.receive(counts);
  const std::vector<SyncConflict> conflicts = sync.takeConflicts();
  for (const SyncConflict& c : conflicts)
    printCliTextTo(
        stderr, c.removedMeanwhile ? CliText::SyncRemovedMeanwhile : CliText::SyncChangedMeanwhile,
        {contactName(c.mine)});
  if (!r) {
    printCliError(command, r.text());
    return kExitFailed;
  }
  printCount("sent", counts.sent);
  printCount("received", counts.received);
  printCount("removed", counts.removed);
  printCount("conflicts", static_cast<std::int64_t>(conflicts.size()));
  printCount("pending", sync.pendingCount());
  return kExitOk;
}

}  // namespace

int runServerLink(const std::vector<std::string>& args) {
  // Only connections opened after the link queue their writes for the server: the first link
  // of a folder takes it for itself alone (a linked folder is shared as by every command).
  LogLock lock;
  const bool linked = folderLinked();
  if (const Result locked = linked ? lock.lockShared({}) : lock.tryLockExclusive({}); !locked) {
    printCliError("server-link", locked.code() == MessageCode::LogLockHeld
                                     ? cliText(CliText::SyncLinkLogOpen)
                                     : locked.text());
    return kExitFailed;
  }
  return runRound("server-link", args, true);
}

int runServerSync(const std::vector<std::string>& args) {
  return runRound("server-sync", args, false);
}

}  // namespace jurnal::cli
