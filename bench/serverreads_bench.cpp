// Reading a 1 000 000-contact club log straight from the server over libpq (ServerJurnal), as a
// window would if it read the server instead of the position's copy: a generated log pushed
// into a server log on a cluster of the bench's own, reached over loopback TCP with a password
// as a club's positions reach it. Measured, each from a connection already made: the first and
// the last 40 rows of each of the six orders (what F3 and Ctrl+End show), and keystrokes: 40
// rows from a prefix of 1 to 4 characters of the callsign, location and diploma of 100 contacts
// of the log (what narrowing by a key shows as the operator types), and of their frequency;
// and 40 rows after each of those contacts in each order (a page down inside the log); the
// diploma totals rebuilt on the server (F5), what an ADIF export reads beside a contact, and the
// form's worked/new-one status line of a callsign, and the awards window's first count.
//   bench_serverreads [count]     (default 1000000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/awards/awardtally.h"
#include "core/daytime.h"
#include "core/files/bonusfile.h"
#include "core/files/bonustotals.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/workedstatus.h"
#include "core/server/serverbonus.h"
#include "core/server/serverjurnal.h"
#include "core/server/serverpush.h"
#include "core/text/fixedtext.h"
#include "core/text/plaindecimal.h"
#include "core/text/win1251.h"
#include "serverbench.h"

using namespace jurnal;
using namespace jurnal::bench;

namespace {

constexpr int kRows = 40;

struct Times {
  std::vector<double> ms;
  void add(double t) { ms.push_back(t); }
  void print(const char* what) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s %5zu reads  median %7.2f ms  worst %7.2f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms.back());
  }
};

// Reads kRows of `sel` from its start or its end; the time in ms, negative after a failure.
double timedRead(ServerJurnal& log, const JurSelection& sel, bool forward) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t failures = log.readErrorCount();
  const std::vector<JurnalRow> rows = log.read(sel, std::nullopt, true, forward, kRows);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (log.readErrorCount() != failures) {
    std::fprintf(stderr, "read: %s\n", log.lastReadError().text().c_str());
    return -1;
  }
  return ms;
}

// F5: the diploma totals rebuilt on the server, on a connection of their own; what the ADIF
// export reads beside each contact it writes: its kept fields and its place; and the form's
// worked/new-one status line of the callsigns typed. False on a failure.
bool timeTotalsAndExport(ServerJurnal& log, const std::string& uri,
                         const std::vector<JurnalRecord>& typed) {
  PgConnection totalsDb;
  if (Result r = connectServerLog(totalsDb, uri, test::PgTestCluster::kPassword); !r) {
    std::fprintf(stderr, "%s\n", r.text().c_str());
    return false;
  }
  ServerBonus bonus(totalsDb);
  Times rebuilds;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (Result r = rebuildBonusTotals(log, bonus); !r) {
      std::fprintf(stderr, "F5: %s\n", r.text().c_str());
      return false;
    }
    rebuilds.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  rebuilds.print("F5: totals rebuilt");
  std::printf("%-40s %zu\n", "  diplomas", bonus.readAll().size());

  Times beside;
  auto walk = log.scan(JurSelection{JurKey::Index, {}, {}, {}});
  JurnalRow row;
  AdifRecord kept;
  for (int n = 0; n < 2000 && walk->next(row); ++n) {
    const auto start = std::chrono::steady_clock::now();
    log.keptFields(row.id, kept);
    (void)log.place(row.id);
    beside.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count());
  }
  beside.print("export: fields and place of a contact");

  WorkedStatus status(log);
  Times worked;
  for (const JurnalRecord& rec : typed) {
    const std::string call = cp1251ToUtf8(fieldText(rec.radio));
    if (call.empty()) continue;
    const auto start = std::chrono::steady_clock::now();
    (void)status.of(call, rec.band, "CW");
    worked.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count());
  }
  worked.print("form: worked/new-one status of a call");

  // The awards window's first count: every contact's place read from the server.
  Times awards;
  for (int i = 0; i < 3; ++i) {
    AwardTally tally;
    const auto start = std::chrono::steady_clock::now();
    if (Result r = tally.load(log); !r || tally.contactsCounted() == 0) {
      std::fprintf(stderr, "awards: %s\n", r.text().c_str());
      return false;
    }
    awards.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count());
  }
  awards.print("awards: every place counted");
  return log.readErrorCount() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const long long count = argc > 1 ? std::atoll(argv[1]) : 1000000;
  test::PgTestCluster cluster;
  const std::string uri = startServerLog(cluster);
  if (uri.empty()) return 1;
  const std::string source = scratch();
  JurnalFile jurnal(source);
  {
    BonusFile bonus(source);
    if (!jurnal.create() || jurnal.open(OpenMode::ReadWrite) != OpenOutcome::Ok ||
        !bonus.create() || bonus.open(OpenMode::ReadWrite) != OpenOutcome::Ok ||
        !Generator::generate(jurnal, count, 1, SystemClock().today())) {
      std::fprintf(stderr, "cannot make the log in %s\n", source.c_str());
      return 1;
    }
    PgConnection db;
    ServerCopyCounts counts;
    Result r = connectServerLog(db, uri, test::PgTestCluster::kPassword);
    if (r) r = ServerPush::run(db, jurnal, &bonus, counts);
    if (!r) {
      std::fprintf(stderr, "push: %s\n", r.text().c_str());
      return 1;
    }
    db.run("ANALYZE");
  }
  PgConnection db;
  if (Result r = connectServerLog(db, uri, test::PgTestCluster::kPassword); !r) {
    std::fprintf(stderr, "%s\n", r.text().c_str());
    return 1;
  }
  ServerJurnal log(db);
  std::printf("server log of %lld contacts, %d rows a read\n", static_cast<long long>(log.count()),
              kRows);

  for (int k = 0; k < kJurKeyCount; ++k) {
    const JurSelection sel{static_cast<JurKey>(k), {}, {}, {}};
    Times first, last;
    for (int i = 0; i < 20; ++i) {
      first.add(timedRead(log, sel, true));
      last.add(timedRead(log, sel, false));
    }
    first.print((std::string(jurKeyDescription(sel.key)) + ": first rows").c_str());
    last.print((std::string(jurKeyDescription(sel.key)) + ": last rows").c_str());
  }

  // The values typed: those of 100 contacts spread over the log.
  std::vector<JurnalRecord> typed;
  for (long long id = 1; id <= count; id += std::max(1LL, count / 100))
    if (auto rec = jurnal.fetch(id)) typed.push_back(*rec);
  // A page down from a contact inside the log, in each order (the window's next page).
  for (int k = 0; k < kJurKeyCount; ++k) {
    const JurSelection sel{static_cast<JurKey>(k), {}, {}, {}};
    Times pages;
    for (const JurnalRecord& rec : typed) {
      if (!inKey(sel.key, rec)) continue;
      const JurPosition from{keyValueOf(sel.key, rec), count / 2};
      const auto start = std::chrono::steady_clock::now();
      log.read(sel, from, false, true, kRows);
      pages.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
    }
    pages.print((std::string(jurKeyDescription(sel.key)) + ": page from a contact").c_str());
  }
  const JurKey keys[] = {JurKey::Radio, JurKey::Qth, JurKey::Diplom, JurKey::Band};
  for (const JurKey key : keys) {
    Times keystrokes;
    for (const JurnalRecord& rec : typed) {
      std::string value;
      if (key == JurKey::Band)
        value = formatPlainDecimal(rec.band);
      else if (key == JurKey::Radio)
        value = fieldText(rec.radio);
      else if (key == JurKey::Qth)
        value = fieldText(rec.qth);
      else
        value = fieldText(rec.diplom);
      for (std::size_t n = 1; n <= 4 && n <= value.size(); ++n)
        keystrokes.add(timedRead(log, JurSelection{key, {}, {}, value.substr(0, n)}, true));
    }
    keystrokes.print((std::string(jurKeyDescription(key)) + ": keystroke").c_str());
  }

  if (!timeTotalsAndExport(log, uri, typed)) return 1;

  jurnal.close();
  std::error_code ignored;
  std::filesystem::remove_all(source, ignored);
  return 0;
}
