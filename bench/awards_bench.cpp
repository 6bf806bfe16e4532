// Awards benchmark, the way an operator meets it: `jurnal-cli generate` makes a log of N contacts
// in a temporary folder; then `jurnal-cli awards dxcc`, `wpx` and `challenge` are run as child
// processes (wall, processor, peak memory), and in this process the awards window's own paths
// are timed: the worker's first count and snapshot with the DXCC tab shown (the window opening),
// switching award and mode filter on the window's thread, one saved contact followed (the
// worker's recount of that contact, then the window thread's share), and the memory they take.
//   bench_awards [count...] | --log DIR   (default: 1000000; jurnal-cli next to this program)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include "awards/awardsmodel.h"
#include "awards/awardsworker.h"
#include "clirun.h"
#include "core/files/contactchanges.h"
#include "core/files/jurnalfile.h"
#include "support/testcontact.h"

namespace fs = std::filesystem;
using namespace benchcli;
using namespace jurnal;

namespace {

double residentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double msSince(const QElapsedTimer& t) {
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The window thread's share of showing `award` under `filter`: the model reset with names.
double showMs(AwardsModel& model, QTableView& view, const AwardsWorker::SnapshotPtr& s, Award award,
              ModeFilter filter, const QStringList& names) {
  QElapsedTimer t;
  t.start();
  model.show(s, award, filter, names);
  view.viewport()->repaint();
  return msSince(t);
}

void windowPaths(const fs::path& folder) {
  const double before = residentMb();
  AwardsWorker worker(std::make_unique<JurnalFile>(folder.string()), ConfirmRule{});
  AwardsWorker::SnapshotPtr snapshot;
  double workerSeconds = 0;
  QObject::connect(&worker, &AwardsWorker::counted,
                   [&](const AwardsWorker::SnapshotPtr& s, double seconds) {
                     snapshot = s;
                     workerSeconds = seconds;
                   });
  AwardsModel model;
  QTableView view;
  view.setModel(&model);
  view.resize(900, 500);
  view.show();
  QElapsedTimer open;
  open.start();
  const std::clock_t cpu0 = std::clock();
  worker.start(ContactChanges::shared().sequence());
  QStringList names;
  for (int i = 0; snapshot && i < snapshot->matrix(Award::Dxcc, ModeFilter::All).items; ++i)
    names << QStringLiteral("Страна %1").arg(i);
  const double first = showMs(model, view, snapshot, Award::Dxcc, ModeFilter::All, names);
  const double cpuMs = static_cast<double>(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
  std::printf(
      "  window opens, DXCC tab filled: %.0f ms wall, %.0f ms processor (worker count and "
      "snapshot %.0f ms wall, window thread %.1f ms)\n",
      msSince(open), cpuMs, workerSeconds * 1000, first);
  double worst = 0;
  for (const Award a : kAllAwards)
    for (int f = 0; f < kModeFilterCount; ++f)
      worst = std::max(worst, showMs(model, view, snapshot, a, static_cast<ModeFilter>(f), {}));
  std::printf("  switching award or mode filter: worst %.1f ms of 24 (WPX %d prefixes)\n", worst,
              snapshot ? snapshot->matrix(Award::Wpx, ModeFilter::All).items : 0);

  // One contact saved by another window, followed as the window's timer asks for it.
  JurnalFile writer(folder.string());
  if (writer.open(OpenMode::ReadWrite) != OpenOutcome::Ok) return;
  std::vector<double> workerMs, windowMs;
  for (int i = 0; i < 20; ++i) {
    std::int64_t id = 0;
    if (!writer.insert(test::makeContact({.date = 740000, .band = 14.074, .radio = "VK2ABC"}), &id))
      break;
    QElapsedTimer t;
    t.start();
    worker.follow();
    workerMs.push_back(msSince(t));
    windowMs.push_back(showMs(model, view, snapshot, Award::Dxcc, ModeFilter::All, names));
    (void)writer.remove(id);
    worker.follow();
  }
  std::sort(workerMs.begin(), workerMs.end());
  std::sort(windowMs.begin(), windowMs.end());
  if (!workerMs.empty())
    std::printf(
        "  one saved contact followed: worker %.1f ms median, %.1f ms worst; window "
        "thread %.1f ms median, %.1f ms worst\n",
        workerMs[workerMs.size() / 2], workerMs.back(), windowMs[windowMs.size() / 2],
        windowMs.back());
  std::printf("  memory of the counts, snapshot and model: %.1f MB\n", residentMb() - before);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<long> counts;
  std::string log;  // --log DIR: time that folder's log instead of generating one
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--log" && i + 1 < argc)
      log = argv[++i];
    else
      counts.push_back(std::atol(argv[i]));
  }
  if (counts.empty()) counts = {1000000};
  const std::string cli = cliBeside(argv[0], "bench_awards");
  if (!log.empty()) {
    std::printf("the log in %s\n", log.c_str());
    for (const char* award : {"dxcc", "wpx", "challenge"})
      for (int run = 0; run < 3; ++run)
        printRun(28, (std::string("awards ") + award).c_str(), runCli(cli, log, {"awards", award}),
                 nullptr, "");
    windowPaths(log);
    return 0;
  }
  for (long count : counts) {
    const fs::path folder = scratchFolder("awards");
    std::printf("%ld contacts (%s)\n", count, folder.c_str());
    printRun(28, "generate", runCli(cli, folder, {"generate", "--count", std::to_string(count)}),
             nullptr, "");
    for (const char* award : {"dxcc", "wpx", "challenge"})
      for (int run = 0; run < 3; ++run)
        printRun(28, (std::string("awards ") + award).c_str(),
                 runCli(cli, folder, {"awards", award}), nullptr, "");
    windowPaths(folder);
    fs::remove_all(folder);
  }
  return 0;
}
