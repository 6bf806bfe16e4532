// Positions of a club logging into one server log at once: each position a process of its own
// with a data folder linked to the server, logging `rate` contacts a second for `seconds` seconds
// while it sends what it logs and applies what the others log as soon as the server notifies
// it. Afterwards: every contact on the server once, every position's copy holding all of them,
// and how long a contact took from its save at one position to its arrival in another's copy
// (an open journal window shows it at its next look at the file, at most 400 ms later).
//   bench_serverload [positions] [rate] [seconds]     (default: 10 20 60)
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/jurnalfile.h"
#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/server/serversync.h"
#include "core/text/fixedtext.h"
#include "serverbench.h"
#include "support/pgtestcluster.h"

using namespace jurnal;
using namespace jurnal::bench;
namespace fs = std::filesystem;

namespace {

long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct Position {
  int number = 0;
  std::string folder;
  std::string uri;
  std::string password;
  int rate = 20;
  int seconds = 60;
  long long expected = 0;  // contacts of every position together
};

// Remarks "P<position> <ms>" of contacts applied since `after` (row id) that another position
// logged: their arrival delays.
void noteArrivals(JurnalFile& file, int self, long long& after, std::vector<long long>& delays) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(file.connection(), "SELECT id, remarks FROM jurnal WHERE id > ?1", -1, &st,
                     nullptr);
  sqlite3_bind_int64(st, 1, after);
  const long long now = nowMs();
  while (sqlite3_step(st) == SQLITE_ROW) {
    after = std::max(after, static_cast<long long>(sqlite3_column_int64(st, 0)));
    int from = 0;
    long long at = 0;
    const auto* remarks = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (remarks && std::sscanf(remarks, "P%d %lld", &from, &at) == 2 && from != self)
      delays.push_back(now - at);
  }
  sqlite3_finalize(st);
}

// One position's run; its figures go to <folder>/result: logged, held, errors, the delays.
int runPosition(const Position& p) {
  ServerSync sync(p.folder, p.uri, p.password);
  long long errors = 0;
  for (int tries = 0; !sync.connect(); ++tries) {
    if (tries == 20) return 1;
    ::usleep(200000);
  }
  JurnalFile file(p.folder);
  if (file.open(OpenMode::ReadWrite) != OpenOutcome::Ok) return 1;
  std::vector<long long> delays;
  long long seen = 0, logged = 0;
  const long long start = nowMs(), end = start + p.seconds * 1000LL;
  // As the log book's link: what was logged here goes when the outbox is looked at (every
  // 100 ms), a round woken by the server comes at most every 100 ms and takes all the others
  // wrote meanwhile.
  constexpr long long kOutboxWatchMs = 100, kRoundGapMs = 100;
  long long lastSend = 0, lastRound = 0;
  bool wanted = false;
  const auto exchange = [&](long long untilMs) {
    SyncCounts counts;
    if (nowMs() - lastSend >= kOutboxWatchMs) {
      if (sync.pendingCount() > 0 && !sync.sendPending(counts)) ++errors;
      lastSend = nowMs();
    }
    if (wanted && nowMs() - lastRound >= kRoundGapMs) {
      if (!sync.receive(counts)) ++errors;
      noteArrivals(file, p.number, seen, delays);
      lastRound = nowMs();
      wanted = false;
    }
    // What libpq read with those answers: a notification that came meanwhile is not on the
    // socket any more (as the log book's worker looks at the end of each round).
    bool heard = false;
    if (!sync.takeNotifications(heard)) ++errors;
    wanted = wanted || heard;
    long long wake = std::min(untilMs, lastSend + kOutboxWatchMs);
    if (wanted) wake = std::min(wake, lastRound + kRoundGapMs);
    pollfd fd{sync.socket(), POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(std::max(0LL, wake - nowMs()))) > 0) {
      bool notified = false;
      if (!sync.takeNotifications(notified)) ++errors;
      wanted = wanted || notified;
    }
  };
  while (nowMs() < end) {
    const long long due = start + logged * 1000 / p.rate;
    if (nowMs() >= due) {
      JurnalRecord rec;
      rec.clear();
      rec.date = 80000 + static_cast<int>(logged % 300);
      rec.band = 14.0 + p.number / 100.0;
      setField(rec.radio, "P" + std::to_string(p.number) + "X" + std::to_string(logged));
      setField(rec.remarks, "P" + std::to_string(p.number) + " " + std::to_string(nowMs()));
      if (!file.insert(rec)) ++errors;
      ++logged;
    }
    exchange(std::min(end, start + logged * 1000 / p.rate));
  }
  // The others' last contacts: a few seconds to arrive.
  for (const long long until = nowMs() + 10000; file.count() < p.expected && nowMs() < until;) {
    wanted = true;
    exchange(nowMs() + 200);
  }
  SyncCounts counts;
  if (!sync.receive(counts)) ++errors;
  noteArrivals(file, p.number, seen, delays);
  std::ofstream out(p.folder + "/result");
  out << logged << ' ' << file.count() << ' ' << errors << ' ' << sync.pendingCount();
  for (long long d : delays) out << ' ' << d;
  out << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int positions = argc > 1 ? std::atoi(argv[1]) : 10;
  const int rate = argc > 2 ? std::atoi(argv[2]) : 20;
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 60;
  test::PgTestCluster cluster;
  const std::string uri = startServerLog(cluster);
  if (uri.empty()) return 1;
  const std::string root = scratch();
  std::vector<pid_t> children;
  for (int i = 0; i < positions; ++i) {
    Position p{i + 1,
               root + "/p" + std::to_string(i + 1),
               uri,
               test::PgTestCluster::kPassword,
               rate,
               seconds,
               static_cast<long long>(positions) * rate * seconds};
    fs::create_directories(p.folder);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(runPosition(p));
    children.push_back(child);
  }
  int failed = 0;
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  PgConnection db;
  long long onServer = -1, distinct = -1;
  if (connectServerLog(db, uri, test::PgTestCluster::kPassword)) {
    const PgResult r = db.exec("SELECT count(*), count(DISTINCT uid) FROM contacts");
    if (r.ok()) {
      onServer = r.integer(0, 0);
      distinct = r.integer(0, 1);
    }
  }
  long long logged = 0, errors = 0, pending = 0, complete = 0;
  std::vector<long long> delays;
  for (int i = 0; i < positions; ++i) {
    std::ifstream in(root + "/p" + std::to_string(i + 1) + "/result");
    long long l = 0, held = 0, e = 0, w = 0, d = 0;
    if (!(in >> l >> held >> e >> w)) {
      ++failed;
      continue;
    }
    logged += l;
    errors += e;
    pending += w;
    if (held == onServer) ++complete;
    while (in >> d) delays.push_back(d);
  }
  std::sort(delays.begin(), delays.end());
  const auto at = [&](double q) {
    return delays.empty()
               ? -1LL
               : delays[static_cast<std::size_t>(q * static_cast<double>(delays.size() - 1))];
  };
  std::printf(
      "positions %d, %d contacts/s each, %d s: logged %lld, on the server %lld (%lld uids), "
      "copies holding all of them %lld of %d, unsent %lld, errors %lld, failed positions %d\n",
      positions, rate, seconds, logged, onServer, distinct, complete, positions, pending, errors,
      failed);
  std::printf(
      "arrival at the other positions' copies: %zu arrivals, median %lld ms, 99th %lld ms, "
      "max %lld ms\n",
      delays.size(), at(0.5), at(0.99), delays.empty() ? -1LL : delays.back());
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return failed == 0 && errors == 0 ? 0 : 1;
}
