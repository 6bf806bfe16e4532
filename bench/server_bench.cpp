// Moving a large log to the club server and back: server-push of a generated log (contacts,
// places, totals) into an empty server log on a cluster of the bench's own, over loopback TCP
// with a password as a club's positions connect, then server-pull into an empty folder. Wall
// time, this process's processor time (reading SQLite, COPY's text, writing SQLite) and the
// server backend's (from /proc: parsing COPY, the keys) for each. Then the positions' feed:
// `sends` contacts of the log (with their mode and place, under new uids) sent with
// ServerFeed::send in batches of 5 000 into the server log that holds the pushed ones, with
// every key live, and read back with changesSince in pages of 5 000.
//   bench_server [count] [sends]     (defaults: 1000000, 100000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/daytime.h"
#include "core/files/bonusfile.h"
#include "core/files/bonustotals.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/server/pgconnection.h"
#include "core/server/serverfeed.h"
#include "core/server/serverlog.h"
#include "core/server/serverpull.h"
#include "core/server/serverpush.h"
#include "core/server/serverschema.h"
#include "serverbench.h"
#include "support/pgtestcluster.h"

using namespace jurnal;
using namespace jurnal::bench;
namespace fs = std::filesystem;

namespace {

struct Measure {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  double server;
  long long backend;
  Measure(long long pid) : server(processSeconds(pid)), backend(pid) {}
  void print(const char* what, long long rows) const {
    const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    const double c = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf(
        "%-12s %9lld contacts  wall %6.2f s  processor: this process %6.2f s, server %6.2f s\n",
        what, rows, w, c, processSeconds(backend) - server);
  }
};

// The first `sends` contacts of the log in `folder` as inserts of a position, in batches.
std::vector<std::vector<FeedChange>> feedBatches(const std::string& folder, long long sends) {
  constexpr std::size_t kBatch = 5000;
  std::vector<std::vector<FeedChange>> batches;
  JurnalFile jurnal(folder);
  if (jurnal.open(OpenMode::ReadOnly) != OpenOutcome::Ok) return batches;
  auto scan = jurnal.scan(JurSelection{});
  JurnalRow row;
  for (long long n = 0; n < sends && scan->next(row); ++n) {
    if (batches.empty() || batches.back().size() == kBatch) batches.emplace_back();
    FeedChange change;
    change.contact.uid = "bench-" + std::to_string(n);
    change.contact.record = row.rec;
    const std::string mode = jurnal.extras().get(row.id, "MODE");
    if (!mode.empty()) change.contact.extras.emplace_back("MODE", mode);
    change.contact.place = jurnal.countries().get(row.id);
    batches.back().push_back(std::move(change));
  }
  return batches;
}

// Sends the batches, then reads every change after `from` back; false after a failure.
bool measureFeed(PgConnection& db, long long backend, long long sends,
                 const std::vector<std::vector<FeedChange>>& batches, std::int64_t from) {
  ServerFeed feed(db);
  {
    const Measure m(backend);
    long long stored = 0;
    std::vector<FeedResult> results;
    for (const auto& batch : batches) {
      if (Result r = feed.send(batch, results); !r) {
        std::fprintf(stderr, "send: %s\n", r.text().c_str());
        return false;
      }
      for (const FeedResult& result : results) stored += result.outcome == FeedOutcome::Stored;
    }
    m.print("feed send", stored);
    if (stored != sends) std::fprintf(stderr, "stored %lld of %lld\n", stored, sends);
  }
  const Measure m(backend);
  long long read = 0;
  FeedChanges page;
  for (page.upTo = from, page.more = true; page.more;) {
    if (Result r = feed.changesSince(page.upTo, 5000, page); !r) {
      std::fprintf(stderr, "changesSince: %s\n", r.text().c_str());
      return false;
    }
    read += static_cast<long long>(page.changed.size());
  }
  m.print("feed read", read);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const long long count = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const long long sends = argc > 2 ? std::atoll(argv[2]) : 100000;
  test::PgTestCluster cluster;
  const std::string uri = startServerLog(cluster);
  if (uri.empty()) return 1;
  const std::string source = scratch(), target = scratch();
  {
    JurnalFile jurnal(source);
    BonusFile bonus(source);
    if (!jurnal.create() || jurnal.open(OpenMode::ReadWrite) != OpenOutcome::Ok ||
        !bonus.create() || bonus.open(OpenMode::ReadWrite) != OpenOutcome::Ok ||
        !Generator::generate(jurnal, count, 1, SystemClock().today()) ||
        !rebuildBonusTotals(jurnal, bonus)) {
      std::fprintf(stderr, "cannot make the log in %s\n", source.c_str());
      return 1;
    }
  }
  PgConnection db;
  Result r = connectServerLog(db, uri, test::PgTestCluster::kPassword);
  if (!r) {
    std::fprintf(stderr, "%s\n", r.text().c_str());
    return 1;
  }
  const long long backend =
      std::atoll(std::string(db.exec("SELECT pg_backend_pid()").text(0, 0)).c_str());
  ServerCopyCounts counts;
  {
    JurnalFile jurnal(source);
    BonusFile bonus(source);
    jurnal.open(OpenMode::ReadOnly);
    bonus.open(OpenMode::ReadOnly);
    const Measure m(backend);
    r = ServerPush::run(db, jurnal, &bonus, counts);
    if (!r) {
      std::fprintf(stderr, "push: %s\n", r.text().c_str());
      return 1;
    }
    m.print("server-push", counts.contacts);
  }
  {
    JurnalFile jurnal(target);
    BonusFile bonus(target);
    if (!jurnal.create() || jurnal.open(OpenMode::ReadWrite) != OpenOutcome::Ok ||
        !bonus.create() || bonus.open(OpenMode::ReadWrite) != OpenOutcome::Ok) {
      std::fprintf(stderr, "cannot make the log in %s\n", target.c_str());
      return 1;
    }
    const Measure m(backend);
    r = ServerPull::run(db, jurnal, bonus, counts);
    if (!r) {
      std::fprintf(stderr, "pull: %s\n", r.text().c_str());
      return 1;
    }
    m.print("server-pull", counts.contacts);
  }
  std::int64_t pushed = 0;
  if (!ServerFeed(db).lastVersion(pushed) ||
      !measureFeed(db, backend, sends, feedBatches(source, sends), pushed))
    return 1;
  db.close();
  std::error_code ignored;
  fs::remove_all(source, ignored);
  fs::remove_all(target, ignored);
  return 0;
}
