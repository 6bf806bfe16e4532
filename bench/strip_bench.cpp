// The contact form's information strip, key by key, on a large log: for every key of callsigns
// from MASTER.SCP (each prefix of the call as it is typed), the whole refresh of the strip: the
// call resolved, distance, bearing and local time, the worked/new-one status read from the log
// and the label's text set (its painting is left to the event loop and not counted). The log is
// made by jurnal-cli generate in a temporary folder; median, 99th percentile and worst.
//   bench_strip [count]   (default 1000000; jurnal-cli next to this program)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>

#include "core/files/filedriver.h"
#include "core/files/jurnalfile.h"
#include "core/knowledge/countrybook.h"
#include "core/settings/stationsettings.h"
#include "entry/callinfostrip.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 1'000'000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const fs::path cli = fs::absolute(fs::path(argv[0])).parent_path() / "jurnal-cli";
  const fs::path folder = fs::temp_directory_path() / ("bench_strip_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string generate = "cd '" + folder.string() + "' && '" + cli.string() +
                               "' generate --count " + std::to_string(count) + " >/dev/null 2>&1";
  const auto g0 = Clock::now();
  if (std::system(generate.c_str()) != 0) {
    std::printf("jurnal-cli generate failed\n");
    return 1;
  }
  std::printf("log of %ld contacts generated in %.1f s\n", count,
              std::chrono::duration<double>(Clock::now() - g0).count());

  QApplication app(argc, argv);
  jurnal::startLoadingCountryBook(folder.string());
  (void)jurnal::sharedCountryBook();  // the strip waits for nothing: the book is there first
  jurnal::JurnalFile file(folder.string());
  if (file.open(jurnal::OpenMode::ReadOnly) != jurnal::OpenOutcome::Ok) {
    std::printf("the log would not open\n");
    return 1;
  }
  QLabel label;
  jurnal::CallInfoStrip strip(&label, &file, {"R3ABC", "KO85ts", ""});

  std::vector<std::string> calls;
  std::ifstream in("/usr/share/hamradio-files/MASTER.SCP");
  for (std::string line; calls.size() < 5000 && std::getline(in, line);)
    if (!line.empty() && line[0] != '#') calls.push_back(line);
  std::vector<double> us;
  for (const std::string& call : calls) {
    for (std::size_t n = 1; n <= call.size(); ++n) {
      const QString typed = QString::fromStdString(call.substr(0, n));
      const auto t0 = Clock::now();
      strip.show(typed, 14.074, "CW");
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }
  // The first key prepares the log's statements and reads its pages from the disk.
  const double first = us.empty() ? 0 : us.front();
  std::sort(us.begin(), us.end());
  if (!us.empty()) std::printf("first key %.1f us\n", first);
  if (!us.empty())
    std::printf(
        "strip refresh, %zu keys of %zu MASTER.SCP calls: median %.1f us, 99th %.1f us, "
        "worst %.1f us\n",
        us.size(), calls.size(), us[us.size() / 2], us[us.size() * 99 / 100], us.back());
  file.close();
  fs::remove_all(folder);
  return 0;
}
