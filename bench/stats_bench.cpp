// Statistics benchmark: the statistics window on large logs, headless (offscreen), through the
// same procedure, worker and charts the program uses. Measures the window's opening to all its
// charts drawn (the worker reads the log on its own thread), the window-thread time of drawing
// them, the time from one contact saved by another window to the charts showing it and the
// window-thread time of that update, the core's reading and totals alone, and the growth of the
// process with the window open. Each figure is the median and the worst of repeated runs.
//   bench_stats [count...]      (default: 100000 1000000)
// Logs are generated once into $TMPDIR/jurnal-bench-stats-<count> and reused.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/stats/statslog.h"
#include "platform/context.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "stats/statistics.h"
#include "stats/statsprocedures.h"

using namespace jurnal;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kRepeats = 5;

double msSince(Steady::time_point t0) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}

void pump() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

struct Figures {
  std::vector<double> times;
  void add(double ms) { times.push_back(ms); }
  void print(const char* what) {
    std::sort(times.begin(), times.end());
    std::printf("  %-58s %8.2f ms median %8.2f ms worst  (%zu runs)\n", what,
                times[times.size() / 2], times.back(), times.size());
  }
};

double rssMb(const char* kind) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(kind) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
  return 0;
}

void prepareLog(const std::string& folder, long long count) {
  {
    JurnalFile f(folder);
    if (f.open(OpenMode::ReadWrite) == OpenOutcome::Ok && f.count() >= count) return;
  }
  std::printf("  generating %lld contacts in %s ...\n", count, folder.c_str());
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  JurnalFile g(folder);
  g.create();
  g.open(OpenMode::ReadWrite);
  if (!Generator::generate(g, count, 1, dateFromCalendar(2026, 1, 1))) {
    std::fprintf(stderr, "generation failed\n");
    std::exit(1);
  }
}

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
  load.print("core: the log read into the statistics");
  totals.print("core: totals of every chart");
}

void run(long long count) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("jurnal-bench-stats-" + std::to_string(count)))
          .string();
  std::printf("%lld contacts\n", count);
  prepareLog(folder, count);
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
  open.print("window opened to all charts drawn");
  draw.print("  of it window-thread time drawing the charts");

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
  seen.print("one contact saved to the charts showing it (watch 250 ms)");
  update.print("  of it window-thread time (charts drawn anew)");
  FileManager::jurnal().close(writer->files());
  w->finish(Response::Cancelled);
  pump();
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  installFontSubstitutions();
  ErrorManager::instance().init();
  ErrorManager::instance().setCaptureMode(true);
  setIniFilePath(QDir::temp().filePath(QStringLiteral("jurnal-bench-stats.ini")));
  registerStatsProcedures(Runtime::instance().registry());
  std::vector<long long> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoll(argv[i]));
  if (counts.empty()) counts = {100000, 1000000};
  for (long long c : counts) run(c);
  return 0;
}
