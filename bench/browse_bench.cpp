// Browse benchmark: the journal window, the diploma list and the contact history lookup on
// large logs, headless (offscreen), through the same procedures, browse manager, model and
// view the program uses. Measures opening (F3 to the first rows), tab changes, selection-key
// keystrokes per key type, Ctrl+End, F5 (totals rebuild and the diploma list), the lookup of
// one callsign's contacts, and the growth of the process with two journal windows open.
// Each figure is the median and the worst of repeated runs.
//   bench_browse [count...]      (default: 100000 1000000)
// Logs are generated once into $TMPDIR/jurnal-bench-browse-<count> and reused.
// Built a second time as bench_serverbrowse: the same figures on a club position's copy of a
// server log (a cluster of the bench's own over loopback TCP; the generated log copied to a
// scratch folder, linked and sent whole first), then ADIF files of a tenth as many other contacts
// imported there with jurnal-cli as an operator would and sent to the server.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QWidget>

#include "browse/browsejurnal.h"
#include "browse/browseprocedures.h"
#include "browse/lookcontact.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/browse/browsemanager.h"
#include "platform/runtime.h"
#include "windowbench.h"
#ifdef BENCH_LINKED_COPY
#include <atomic>
#include <fstream>
#include <thread>
#include <utility>

#include "clirun.h"
#include "core/server/serversync.h"
#include "serverbench.h"
#endif

using namespace jurnal;
using namespace benchwin;

namespace {

constexpr int kRepeats = 9;

// The callsign worked most often: the lookup's hardest case.
std::string busiestCallsign(const std::string& folder) {
  JurnalFile f(folder);
  f.open(OpenMode::ReadOnly);
  JurSelection sel;
  sel.key = JurKey::Radio;
  auto scan = f.scan(sel);
  JurnalRow row;
  std::string best, run;
  long long bestCount = 0, runCount = 0;
  while (scan->next(row)) {
    const std::string key = upperCp1251(fieldText(row.rec.radio));
    if (key != run) {
      run = key;
      runCount = 0;
    }
    if (++runCount > bestCount) {
      bestCount = runCount;
      best = run;
    }
  }
  return best;
}

BrowseJurnal* openJournal() {
  return qobject_cast<BrowseJurnal*>(
      Runtime::instance().startOnNewThread(QStringLiteral("BrowseJurnal")));
}

void closeJournal(BrowseJurnal* w) {
  w->finish(Response::Cancelled);
  pump();
}

QTabWidget* sheet(BrowseJurnal* w) {
  return w->window()->findChild<QTabWidget*>(QStringLiteral("CURRENTTAB"));
}

// The first few characters of the highlighted row's column, as keys to type.
QString keyFrom(BrowseJurnal* w, int column, int chars) {
  const BrowseRow* row = w->browse()->current();
  return row ? row->values.value(column).trimmed().left(chars) : QString();
}

void typeKeys(BrowseJurnal* w, const QString& keys, Figures& f) {
  BrowseManager* b = w->browse();
  for (QChar c : keys) {
    const auto t0 = Steady::now();
    b->typeCharacter(c);
    f.add(msSince(t0));
  }
  for (int i = 0; i < keys.size(); ++i) {
    const auto t0 = Steady::now();
    b->backspace();
    f.add(msSince(t0));
  }
}

// Selection keys: the beginning of a field of a row in the middle of each order, the band
// key by decades, the date search.
void measureKeys(BrowseJurnal* w, double fileBefore) {
  const struct {
    int tab;
    int column;
    int chars;
    const char* what;
  } keyTabs[] = {{2, 3, 4, "keystroke of a callsign key"},
                 {3, 6, 4, "keystroke of a location key"},
                 {4, 11, 4, "keystroke of a diploma key"},
                 {1, 2, 5, "keystroke of a band key"}};
  for (const auto& k : keyTabs) {
    sheet(w)->setCurrentIndex(k.tab);
    Figures f;
    for (int i = 0; i < kRepeats; ++i) {
      w->browse()->toFirst();
      w->browse()->pageDown();
      const QString keys = keyFrom(w, k.column, k.chars);
      typeKeys(w, keys, f);
    }
    f.print(k.what);
    if (std::getenv("BENCH_BROWSE_RSS"))
      std::printf("    mapped: %.1f MB\n", rssMb("RssFile") - fileBefore);
  }
  {
    sheet(w)->setCurrentIndex(1);
    Figures f;
    for (int i = 0; i < kRepeats; ++i) typeKeys(w, QStringLiteral("7.1"), f);
    f.print("keystroke of band key 7.1 (decades of 7)");
  }
  sheet(w)->setCurrentIndex(0);
  {
    Figures f;
    for (int i = 0; i < kRepeats; ++i) typeKeys(w, QStringLiteral("2010"), f);
    f.print("keystroke of the date search");
  }
}

// F5: rebuild and the diploma list on the screen.
void measureDiplomas(BrowseJurnal* w) {
  Figures f5;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = Steady::now();
    w->showDiplomas();
    QCoreApplication::processEvents();
    f5.add(msSince(t0));
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == QStringLiteral("Диплом"))
        if (auto* close = top->findChild<QAbstractButton*>(QStringLiteral("CLOSE"))) close->click();
    pump();
  }
  f5.print("F5: totals rebuilt and the diploma list shown");
}

// The lookup of the callsign worked most often.
void measureLookup(BrowseJurnal* w, const std::string& folder) {
  const std::string callsign = busiestCallsign(folder);
  Figures look;
  int rows = 0;
  for (int i = 0; i < kRepeats; ++i) {
    globals().radioLook.set(callsign);
    const auto t0 = Steady::now();
    auto* p = new LookContact(w->contextPtr());
    Runtime::instance().call(nullptr, p);
    look.add(msSince(t0));
    rows = p->browse()->rowCount();
    p->finish(Response::Cancelled);
    pump();
  }
  look.print(("LookContact of " + cp1251ToUtf8(callsign) + " (" + std::to_string(rows) +
              " rows on the page)")
                 .c_str());
  {
    JurnalFile f(folder);
    f.open(OpenMode::ReadOnly);
    JurSelection sel;
    sel.key = JurKey::Radio;
    sel.low = sel.high = KeyValue(callsign);
    std::printf("  (%zu contacts with that callsign in the log)\n",
                f.read(sel, std::nullopt, true, true, 1 << 30).size());
  }
}

#ifdef BENCH_LINKED_COPY
namespace fs = std::filesystem;

// The server log every run links to: one cluster for the bench's whole run.
const std::string& serverUri() {
  static test::PgTestCluster cluster;
  static const std::string uri = bench::startServerLog(cluster);
  if (uri.empty()) std::exit(1);
  return uri;
}

double secondsSince(Steady::time_point t0) {
  return msSince(t0) / 1000.0;
}

// Sends what the copy in `folder` queued, timed; exits on a refusal.
void sendAll(const std::string& folder, const char* what) {
  const auto t0 = Steady::now();
  ServerSync link(folder, serverUri(), test::PgTestCluster::kPassword);
  SyncCounts counts;
  Result r = link.connect();
  if (r) r = link.sendPending(counts);
  if (!r) {
    std::fprintf(stderr, "%s: %s\n", what, r.text().c_str());
    std::exit(1);
  }
  std::printf("  %-52s %8.2f s wall  (%lld sent, %lld waiting)\n", what, secondsSince(t0),
              static_cast<long long>(counts.sent), static_cast<long long>(link.pendingCount()));
}

// A copy of the generated log in a scratch folder, made a position's linked copy of a fresh
// server log: the first link queues every contact, and all of them are sent.
std::string linkedCopyOf(const std::string& generated, long long count) {
  const std::string folder = bench::scratch();
  for (const char* file : {"JURNAL.db", "BONUS.db"})
    if (fs::exists(fs::path(generated) / file))
      fs::copy_file(fs::path(generated) / file, fs::path(folder) / file);
  sendAll(folder, ("first link, " + std::to_string(count) + " contacts sent").c_str());
  return folder;
}

long long contactsIn(const std::string& folder) {
  JurnalFile f(folder);
  return f.open(OpenMode::ReadOnly) == OpenOutcome::Ok ? static_cast<long long>(f.count()) : -1;
}

// Two ADIF files of `count` contacts each that the generated log does not hold (seed 7; other
// seeds repeat many of its contacts, which the import skips as duplicates), in `where`.
std::pair<fs::path, fs::path> adifFiles(const std::string& cli, const fs::path& where,
                                        long long count) {
  const auto generated = benchcli::runCli(
      cli, where, {"generate", "--count", std::to_string(2 * count), "--seed", "7"});
  const auto exported = benchcli::runCli(cli, where, {"export", "both.adi"});
  std::ifstream in(where / "both.adi");
  std::ofstream first(where / "first.adi"), second(where / "second.adi");
  std::string line;
  long long records = 0;
  // One record a line after the header, as the export writes them.
  while (std::getline(in, line)) {
    const bool record = line.rfind("<EOR>") != std::string::npos;
    if (!record || records < count) first << line << '\n';
    if (!record || records >= count) second << line << '\n';
    if (record) ++records;
  }
  if (generated.status != 0 || exported.status != 0 || records != 2 * count) {
    std::fprintf(stderr, "the ADIF files were not made\n");
    std::exit(1);
  }
  return {where / "first.adi", where / "second.adi"};
}

// `file` imported into the linked copy by jurnal-cli: what the operator waits for, and the time
// until every contact is on the server, with the link sending after the import, or alongside it
// as the log book's link worker does (what each committed part queued, looked at every 100 ms).
void measureImport(const std::string& folder, const std::string& cli, const fs::path& file,
                   bool alongside) {
  const long long before = contactsIn(folder);
  std::printf("  ADIF import, jurnal-cli, the link sending %s:\n",
              alongside ? "alongside" : "after it");
  const auto t0 = Steady::now();
  std::atomic<bool> importing{true};
  std::thread link;
  if (alongside)
    link = std::thread([&] {
      ServerSync sync(folder, serverUri(), test::PgTestCluster::kPassword);
      SyncCounts counts;
      Result r = sync.connect();
      while (r && (importing || sync.pendingCount() > 0)) {
        r = sync.sendPending(counts);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (!r) std::fprintf(stderr, "sending: %s\n", r.text().c_str());
    });
  const benchcli::Run imported = benchcli::runCli(cli, folder, {"import", file.string()});
  importing = false;
  std::printf("  %-52s %8.2f s wall %6.2f s processor  (%lld added, exit status %d)\n", "import",
              imported.wall, imported.cpu, contactsIn(folder) - before,
              WEXITSTATUS(imported.status));
  if (alongside)
    link.join();
  else
    sendAll(folder, "its contacts sent to the server");
  std::printf("  %-52s %8.2f s wall\n", "import and send, end to end", secondsSince(t0));
}

void measureImports(const std::string& folder, long long count) {
  const std::string cli = fs::read_symlink("/proc/self/exe").parent_path() / "jurnal-cli";
  const fs::path other = bench::scratch();
  const auto [first, second] = adifFiles(cli, other, count);
  measureImport(folder, cli, first, false);
  measureImport(folder, cli, second, true);
  // BENCH_KEEP=1: the copy and the files stay, for a profiler.
  if (std::getenv("BENCH_KEEP"))
    std::printf("  kept: %s, %s\n", folder.c_str(), other.c_str());
  else
    fs::remove_all(other);
}
#endif

void run(long long count) {
  std::string folder = logFolder("browse", count);
  std::printf("%lld contacts\n", count);
  prepareLog(folder, count);
#ifdef BENCH_LINKED_COPY
  folder = linkedCopyOf(folder, count);
#endif
  QDir::setCurrent(QString::fromStdString(folder));
  FileManager::resetAll();

  // Opening: F3 to the first rows on the screen.
  Figures open;
  for (int i = 0; i < kRepeats; ++i) {
    const auto t0 = Steady::now();
    BrowseJurnal* w = openJournal();
    QCoreApplication::processEvents();
    if (!w || w->browse()->rowCount() == 0) std::exit(1);
    open.add(msSince(t0));
    closeJournal(w);
  }
  open.print("F3: window with its first rows");

  const double anonBefore = rssMb("RssAnon"), fileBefore = rssMb("RssFile");
  BrowseJurnal* w = openJournal();
  BrowseJurnal* second = openJournal();
  pump();
  std::printf("  page of rows in the list: %d\n", w->browse()->pageSize());
  std::printf(
      "  growth with two journal windows just opened: %.1f MB own memory + %.1f MB mapped log "
      "pages\n",
      rssMb("RssAnon") - anonBefore, rssMb("RssFile") - fileBefore);

  Figures tabs;
  for (int i = 0; i < kRepeats; ++i)
    for (int tab : {1, 2, 3, 4, 5, 0}) {
      const auto t0 = Steady::now();
      sheet(w)->setCurrentIndex(tab);
      tabs.add(msSince(t0));
    }
  tabs.print("tab change (every tab)");
  if (std::getenv("BENCH_BROWSE_RSS"))
    std::printf("    mapped: %.1f MB\n", rssMb("RssFile") - fileBefore);

  Figures end;
  for (int i = 0; i < kRepeats; ++i)
    for (int tab : {0, 1, 2, 3, 4, 5}) {
      sheet(w)->setCurrentIndex(tab);
      const auto t0 = Steady::now();
      w->browse()->toLast();
      end.add(msSince(t0));
      w->browse()->toFirst();
    }
  end.print("Ctrl+End (last row, every tab)");
  if (std::getenv("BENCH_BROWSE_RSS"))
    std::printf("    mapped: %.1f MB\n", rssMb("RssFile") - fileBefore);

  measureKeys(w, fileBefore);

  sheet(second)->setCurrentIndex(2);
  second->browse()->toLast();
  pump();
  const double anon = rssMb("RssAnon") - anonBefore, file = rssMb("RssFile") - fileBefore;
  std::printf(
      "  growth with two journal windows after the runs above: %.1f MB own memory + %.1f MB mapped "
      "log pages = %.1f MB\n",
      anon, file, anon + file);

  measureDiplomas(w);
  measureLookup(w, folder);

  closeJournal(second);
  closeJournal(w);
#ifdef BENCH_LINKED_COPY
  FileManager::resetAll();
  measureImports(folder, count / 10);
  if (!std::getenv("BENCH_KEEP")) std::filesystem::remove_all(folder);
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  return runWindowBench(argc, argv, "browse", registerBrowseProcedures, run);
}
