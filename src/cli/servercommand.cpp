// jurnal-cli server-init URI, server-push URI, server-pull URI: the club log on a PostgreSQL
// server. server-init makes the log in the database (once; a second run does nothing), push
// copies the working directory's log into an empty server log, pull copies the server log into
// the working directory's empty log. The password comes from ~/.pgpass (or PGPASSWORD), as
// libpq finds it.
#include <functional>
#include <string>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/files/bonusfile.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverpull.h"
#include "core/server/serverpush.h"
#include "core/server/serverschema.h"

namespace jurnal::cli {
namespace {

// The working directory's JURNAL and BONUS, open for the copy; closed when it goes.
class FolderLog {
 public:
  FolderLog() {
    m_jurnal = FileManager::jurnal().open(m_files);
    m_bonus = m_jurnal && FileManager::bonus().open(m_files);
  }
  ~FolderLog() {
    if (m_bonus) FileManager::bonus().close(m_files);
    if (m_jurnal) FileManager::jurnal().close(m_files);
  }
  FolderLog(const FolderLog&) = delete;
  FolderLog& operator=(const FolderLog&) = delete;

  bool open() const { return m_jurnal && m_bonus; }
  JurnalFile& jurnal() const { return *m_files.jurnalFile(); }
  BonusFile& bonus() const { return *m_files.bonusFile(); }

 private:
  ThreadFiles m_files;
  bool m_jurnal = false;
  bool m_bonus = false;
};

std::string countText(std::int64_t n) {
  return std::to_string(n);
}

// One copy between the club log and the folder's log (push or pull): the server log opened, the
// folder's log opened (writable when the copy writes into it), the copy run under a progress
// line named after the command, and its counts printed with `done`.
using ServerCopy = std::function<Result(PgConnection&, FolderLog&, ServerCopyCounts&,
                                        const ServerPush::Progress&)>;
int runServerCopy(const char* command, const std::vector<std::string>& args, bool intoFolder,
                  CliText done, const ServerCopy& copy) {
  if (args.size() != 1) return kExitUsage;
  PgConnection db;
  if (Result r = openServerLog(db, args[0], {}); !r) {
    printCliError(command, r.text());
    return kExitFailed;
  }
  FolderLog log;
  if (!log.open()) return kExitFailed;  // the report went to stderr
  if (intoFolder && (log.jurnal().readOnly() || log.bonus().readOnly())) {
    printCliError(command, cliText(CliText::GenerateReadOnly));
    return kExitFailed;
  }
  ServerCopyCounts counts;
  ProgressLine progress(command);
  const Result r = copy(db, log, counts, [&](int percent) { progress.show(percent); });
  progress.finish();
  if (!r) {
    printCliError(command, r.text());
    return kExitFailed;
  }
  printCliText(done, {countText(counts.contacts), countText(counts.extras),
                      countText(counts.places), countText(counts.totals)});
  return kExitOk;
}

}  // namespace

int runServerInit(const std::vector<std::string>& args) {
  if (args.size() != 1) return kExitUsage;
  PgConnection db;
  if (Result r = connectServerLog(db, args[0], {}); !r) {
    printCliError("server-init", r.text());
    return kExitFailed;
  }
  ServerSchema::Made made = ServerSchema::Made::Nothing;
  if (Result r = ServerSchema::create(db, made); !r) {
    printCliError("server-init", r.text());
    return kExitFailed;
  }
  const std::string version = std::to_string(ServerSchema::kVersion);
  if (made == ServerSchema::Made::Upgraded)
    printCliText(CliText::ServerLogUpgraded, {"1", version});
  else
    printCliText(
        made == ServerSchema::Made::Created ? CliText::ServerLogMade : CliText::ServerLogThere,
        {version});
  return kExitOk;
}

int runServerPush(const std::vector<std::string>& args) {
  return runServerCopy("server-push", args, false, CliText::ServerPushed,
                       [](PgConnection& db, FolderLog& log, ServerCopyCounts& counts,
                          const ServerPush::Progress& progress) {
                         return ServerPush::run(db, log.jurnal(), &log.bonus(), counts, progress);
                       });
}

int runServerPull(const std::vector<std::string>& args) {
  return runServerCopy("server-pull", args, true, CliText::ServerPulled,
                       [](PgConnection& db, FolderLog& log, ServerCopyCounts& counts,
                          const ServerPush::Progress& progress) {
                         return ServerPull::run(db, log.jurnal(), log.bonus(), counts, progress);
                       });
}

}  // namespace jurnal::cli
