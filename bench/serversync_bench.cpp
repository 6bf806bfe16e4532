// A position's link to the club server with a large log: the first link of a folder holding
// `count` generated contacts (every one queued in the outbox and sent in batches through the
// change feed), then the first link of an empty folder (the whole server log applied to its copy
// through the link's JurnalFile), and one round of 1000 contacts logged at the first position
// and taken by the second. Wall time, this process's processor time and the links' server
// backends' (from /proc) for each, against a cluster of the bench's own over loopback TCP with a
// password.
//   bench_serversync [count]     (default: 100000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/daytime.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/server/serversync.h"
#include "serverbench.h"
#include "support/pgtestcluster.h"

using namespace jurnal;
using namespace jurnal::bench;
namespace fs = std::filesystem;

namespace {

// The server backends of the links (every connection named jurnal but the asking one).
std::vector<long long> linkBackends(const std::string& uri) {
  PgConnection db;
  std::vector<long long> pids;
  if (!db.connect(uri, test::PgTestCluster::kPassword)) return pids;
  const PgResult r = db.exec(
      "SELECT pid FROM pg_stat_activity WHERE application_name = 'jurnal'"
      " AND pid <> pg_backend_pid()");
  for (int i = 0; i < r.rows(); ++i) pids.push_back(r.integer(i, 0));
  return pids;
}

double backendSeconds(const std::vector<long long>& pids) {
  double sum = 0;
  for (const long long pid : pids) sum += processSeconds(pid);
  return sum;
}

struct Measure {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  std::vector<long long> backends;
  double server;
  explicit Measure(std::vector<long long> pids)
      : backends(std::move(pids)), server(backendSeconds(backends)) {}
  void print(const char* what, long long rows) const {
    const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    const double c = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf(
        "%-28s %9lld contacts  wall %6.2f s  processor: this process %6.2f s, server %6.2f s\n",
        what, rows, w, c, backendSeconds(backends) - server);
  }
};

bool fail(const char* what, const Result& r) {
  std::fprintf(stderr, "%s: %s\n", what, r.text().c_str());
  return false;
}

bool run(const std::string& uri, long long count) {
  const std::string first = scratch(), second = scratch();
  {
    JurnalFile jurnal(first);
    if (!jurnal.create() || jurnal.open(OpenMode::ReadWrite) != OpenOutcome::Ok ||
        !Generator::generate(jurnal, count, 1, SystemClock().today()))
      return fail("generate", Result(MessageCode::StoreNotOpen));
  }
  ServerSync a(first, uri, test::PgTestCluster::kPassword);
  ServerSync b(second, uri, test::PgTestCluster::kPassword);
  SyncCounts counts;
  {
    // Every contact given a uid and queued.
    const Measure m({});
    if (Result r = a.connect(); !r) return fail("first link", r);
    m.print("first link, queued", count);
  }
  {
    const Measure m(linkBackends(uri));
    Result r = a.sendPending(counts);
    if (!r) return fail("first link, sending", r);
    m.print("first link, all sent", counts.sent);
  }
  counts = SyncCounts();
  if (Result r = b.connect(); !r) return fail("first link", r);
  {
    const Measure m(linkBackends(uri));
    Result r = b.receive(counts);
    if (!r) return fail("first link, receiving", r);
    m.print("first link, all received", counts.received);
  }
  {
    JurnalFile form(first);
    form.open(OpenMode::ReadWrite);
    if (!Generator::generate(form, 1000, 2, SystemClock().today()))
      return fail("generate", Result(MessageCode::StoreNotOpen));
  }
  counts = SyncCounts();
  {
    const Measure m(linkBackends(uri));
    Result r = a.sendPending(counts);
    if (r) r = b.receive(counts);
    if (!r) return fail("round", r);
    m.print("1000 logged, sent, received", counts.received);
  }
  std::error_code ignored;
  fs::remove_all(first, ignored);
  fs::remove_all(second, ignored);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const long long count = argc > 1 ? std::atoll(argv[1]) : 100000;
  test::PgTestCluster cluster;
  const std::string uri = startServerLog(cluster);
  if (uri.empty()) return 1;
  return run(uri, count) ? 0 : 1;
}
