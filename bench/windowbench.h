// What the benchmarks of the log book's windows share: the offscreen application's set-up, a
// generated log kept between runs, the repeated figures (median and worst), the process's
// resident memory, the pumping of events between runs, and the bench's main.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "core/daytime.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/runtime.h"

namespace benchwin {

using Steady = std::chrono::steady_clock;

inline double msSince(Steady::time_point t0) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}

// Runs what is posted, deferred deletes included, so a closed window is gone.
inline void pump() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// The times of repeated runs of one step, printed as one line: median and worst.
struct Figures {
  std::vector<double> times;
  void add(double ms) { times.push_back(ms); }
  // `width`: the column `what` is padded to.
  void print(const char* what, int width = 52) {
    std::sort(times.begin(), times.end());
    std::printf("  %-*s %8.2f ms median %8.2f ms worst  (%zu runs)\n", width, what,
                times[times.size() / 2], times.back(), times.size());
  }
};

// Resident memory in MB: "RssAnon" (the process's own heap and stacks) or "RssFile" (pages of
// mapped files: the log's database pages SQLite reads through its memory map, shared with the
// system's file cache and dropped under memory pressure).
inline double rssMb(const char* kind) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(kind) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::atof(line.c_str() + prefix.size()) / 1024.0;
  return 0;
}

// The folder of this bench's log of `count` contacts: $TMPDIR/jurnal-bench-<bench>-<count>.
inline std::string logFolder(const char* bench, long long count) {
  return (std::filesystem::temp_directory_path() /
          ("jurnal-bench-" + std::string(bench) + "-" + std::to_string(count)))
      .string();
}

// A log of `count` generated contacts in `folder`, generated once and reused while it holds
// `count` contacts (`orMore`: at least `count`, for a bench that adds contacts of its own).
inline void prepareLog(const std::string& folder, long long count, bool orMore = false) {
  {
    jurnal::JurnalFile f(folder);
    if (f.open(jurnal::OpenMode::ReadWrite) == jurnal::OpenOutcome::Ok &&
        (orMore ? f.count() >= count : f.count() == count))
      return;
  }
  std::printf("  generating %lld contacts in %s ...\n", count, folder.c_str());
  std::fflush(stdout);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  jurnal::JurnalFile g(folder);
  g.create();
  g.open(jurnal::OpenMode::ReadWrite);
  if (!jurnal::Generator::generate(g, count, 1, jurnal::dateFromCalendar(2026, 1, 1))) {
    std::fprintf(stderr, "generation failed\n");
    std::exit(1);
  }
}

// The windows run offscreen: call before the application is made.
inline void useOffscreen() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Once the application is made: the program's fonts, every message captured rather than shown,
// the settings in $TMPDIR/jurnal-bench-<bench>.ini.
inline void setUpWindows(const char* bench) {
  jurnal::installFontSubstitutions();
  jurnal::ErrorManager::instance().init();
  jurnal::ErrorManager::instance().setCaptureMode(true);
  jurnal::setIniFilePath(
      QDir::temp().filePath(QStringLiteral("jurnal-bench-%1.ini").arg(QLatin1String(bench))));
}

// The log sizes named on the command line, else 100 000 and 1 000 000.
inline std::vector<long long> counts(int argc, char* argv[]) {
  std::vector<long long> out;
  for (int i = 1; i < argc; ++i) out.push_back(std::atoll(argv[i]));
  if (out.empty()) out = {100000, 1000000};
  return out;
}

// The main of a window bench: the offscreen application set up for `bench`, the window's
// procedures registered by `registerLayer`, and `run` for each log size of the command line.
inline int runWindowBench(int& argc, char* argv[], const char* bench,
                          void (*registerLayer)(jurnal::ProcedureRegistry&),
                          void (*run)(long long)) {
  useOffscreen();
  QApplication app(argc, argv);
  setUpWindows(bench);
  registerLayer(jurnal::Runtime::instance().registry());
  for (long long c : counts(argc, argv)) run(c);
  return 0;
}

}  // namespace benchwin
