// Statistics benchmark: the statistics window on large logs, headless (offscreen), through the
// same procedure, worker and charts the program uses. Measures the window's opening to all its
// charts drawn (the worker reads the log on its own thread), the window-thread time of drawing
// them, the time from one contact saved by another window to the charts showing it and the
// window-thread time of that update, the core's reading and totals alone, and the growth of the
// process with the window open. Each figure is the median and the worst of repeated runs.
//   bench_stats [count...]      (default: 100000 1000000)
// Logs are generated once into $TMPDIR/jurnal-bench-stats-<count> and reused.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <QApplication>
#include <QDir>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/stats/statslog.h"
#include "platform/context.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "stats/statistics.h"
#include "stats/statsprocedures.h"
#include "windowbench.h"

using namespace jurnal;
using namespace benchwin;

namespace {

constexpr int kRepeats = 5;
constexpr int kWidth = 58;  // of the figures' names

// Processes events until `done` or 20 s.
bool waitFor(const std::function<bool()>& done) {
  const auto t0 = Steady::now();
  while (!done()) {
    if (msSince(t0) > 20000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void coreFigures(const std::string& folder) {
  JurnalFile f(folder);
  f.open(OpenMode::ReadOnly);
  Figures load, totals;
  StatsLog log;
  for (int i = 0; i < kRepeats; ++i) {
    const auto t0 = Steady::now();
    if (!log.load(f.connection())) std::exit(1);
    load.add(msSince(t0));
    const auto t1 = Steady::now();
    const StatsTotals t = log.totals({});
    totals.add(msSince(t1));
    if (t.contacts == 0) std::exit(1);
  }
  load.print("core: the log read into the statistics", kWidth);
  totals.print("core: totals of every chart", kWidth);
}

void run(long long count) {
  const std::string folder = logFolder("stats", count);
  std::printf("%lld contacts\n", count);
  prepareLog(folder, count, true);
  QDir::setCurrent(QString::fromStdString(folder));
  FileManager::resetAll();
  coreFigures(folder);

  Figures open, draw;
  for (int i = 0; i < kRepeats; ++i) {
    const auto t0 = Steady::now();
    auto* w = qobject_cast<Statistics*>(Runtime::instance().startOnNewThread(name::Statistics));
    if (!w || !waitFor([w] { return w->firstShownMs() >= 0; })) std::exit(1);
    open.add(msSince(t0));
    draw.add(static_cast<double>(w->lastDrawMs()));
    w->finish(Response::Cancelled);
    pump();
  }
  open.print("window opened to all charts drawn", kWidth);
  draw.print("  of it window-thread time drawing the charts", kWidth);

  const double anonBefore = rssMb("RssAnon"), fileBefore = rssMb("RssFile");
  auto* w = qobject_cast<Statistics*>(Runtime::instance().startOnNewThread(name::Statistics));
  if (!w || !waitFor([w] { return w->firstShownMs() >= 0; })) std::exit(1);
  pump();
  std::printf("  growth with the window open: %.1f MB own memory + %.1f MB mapped log pages\n",
              rssMb("RssAnon") - anonBefore, rssMb("RssFile") - fileBefore);

  // One contact saved by another window, a dozen times.
  auto writer = std::make_shared<Context>();
  FileManager::jurnal().open(writer->files());
  Figures seen, update;
  for (int i = 0; i < 12; ++i) {
    const std::int64_t before = w->totals().contacts;
    JurnalRecord& rec = writer->files().jurnal;
    rec.clear();
    rec.date = dateFromCalendar(2025, 12, 1 + i);
    rec.band = 14.074;
    setField(rec.radio, "JA1XYZ");
    const auto t0 = Steady::now();
    if (!FileManager::jurnal().insert(writer->files()).ok()) std::exit(1);
    if (!waitFor([w, before] { return w->totals().contacts == before + 1; })) std::exit(1);
    seen.add(msSince(t0));
    update.add(static_cast<double>(w->lastDrawMs()));
  }
  seen.print("one contact saved to the charts showing it (watch 250 ms)", kWidth);
  update.print("  of it window-thread time (charts drawn anew)", kWidth);
  FileManager::jurnal().close(writer->files());
  w->finish(Response::Cancelled);
  pump();
}

}  // namespace

int main(int argc, char* argv[]) {
  return runWindowBench(argc, argv, "stats", registerStatsProcedures, run);
}
