// Countries benchmark: what keeping every contact's entity, zones, continent and prefix costs,
// the way an operator meets it. For each count of contacts, jurnal-cli in a temporary folder:
// generate, the jurnal.txt import and the ADI import into an empty log, each beside the same
// command of a jurnal-cli built without the stored places (--baseline PATH) in the same run;
// `jurnal-cli resolve` of the whole log beside `jurnal-cli import` of its jurnal.txt, once with
// every place there (a new country file) and once on the log as an older version left it (the
// table dropped by the sqlite3 tool); then, in this process, the worked/new-one status of
// callsigns from MASTER.SCP on that log: median and worst of each call.
//   bench_countries [--baseline OLD-JURNAL-CLI] [count...]   (default: 1000000; jurnal-cli next to
//   this program)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clirun.h"
#include "core/files/jurnalfile.h"
#include "core/files/workedstatus.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace benchcli;

namespace {

void print(const char* what, const Run& r, const Run* base = nullptr, const char* baseName = "") {
  printRun(36, what, r, base, baseName);
}

// A command with stored places beside the same command of the baseline, each into an empty log
// (`fresh`) or on the log as it stands.
void compare(const char* what, const std::string& cli, const std::string& baseline,
             const fs::path& folder, const std::vector<std::string>& args, bool fresh) {
  if (baseline.empty()) {
    if (fresh) removeLog(folder);
    print(what, runCli(cli, folder, args));
    return;
  }
  if (fresh) removeLog(folder);
  const Run old = runCli(baseline, folder, args);
  if (fresh) removeLog(folder);
  const Run now = runCli(cli, folder, args);
  print((std::string(what) + ", before").c_str(), old);
  print((std::string(what) + ", with places").c_str(), now, &old, "before");
}

// Callsigns of MASTER.SCP, the first `most` of them.
std::vector<std::string> masterCalls(std::size_t most) {
  std::vector<std::string> calls;
  std::ifstream in("/usr/share/hamradio-files/MASTER.SCP");
  std::string line;
  while (calls.size() < most && std::getline(in, line))
    if (!line.empty() && line[0] != '#') calls.push_back(line);
  return calls;
}

void statusQueries(const fs::path& folder) {
  jurnal::JurnalFile file(folder.string());
  if (file.open(jurnal::OpenMode::ReadOnly) != jurnal::OpenOutcome::Ok) {
    std::printf("  status: the log would not open\n");
    return;
  }
  jurnal::WorkedStatus status(file);
  const std::vector<std::string> calls = masterCalls(20000);
  const char* modes[] = {"CW", "SSB", "FT8"};
  const double bands[] = {3.5, 7.01, 14.074, 21.2, 28.5};
  std::vector<double> us;
  us.reserve(calls.size());
  std::size_t said = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const auto t0 = Clock::now();
    const jurnal::WorkStatus s = status.of(calls[i], bands[i % 5], modes[i % 3]);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    said += s.text().empty() ? 0 : 1;
  }
  std::sort(us.begin(), us.end());
  if (us.empty()) return;
  std::printf(
      "  status of %zu MASTER.SCP calls: median %.1f us, 99th %.1f us, worst %.1f us"
      " (%zu with a status line)\n",
      us.size(), us[us.size() / 2], us[us.size() * 99 / 100], us.back(), said);
}

}  // namespace

int main(int argc, char** argv) {
  std::string baseline;
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--baseline" && i + 1 < argc)
      baseline = fs::absolute(argv[++i]).string();
    else
      counts.push_back(std::atol(argv[i]));
  }
  if (counts.empty()) counts = {1000000};
  const std::string cli = cliBeside(argv[0], "bench_countries");
  for (long count : counts) {
    const fs::path folder = scratchFolder("countries");
    const std::string n = std::to_string(count);
    std::printf("%ld contacts (%s)\n", count, folder.c_str());
    compare("generate", cli, baseline, folder, {"generate", "--count", n}, true);
    runCli(cli, folder, {"export"});
    runCli(cli, folder, {"export", "log.adi"});
    compare("import jurnal.txt", cli, baseline, folder, {"import"}, true);
    compare("import ADI", cli, baseline, folder, {"import", "log.adi"}, true);
    // The resolution against the import of the same log's jurnal.txt, one after the other.
    removeLog(folder);
    const Run import = runCli(cli, folder, {"import"});
    print("import jurnal.txt", import);
    print("resolve (every place there)", runCli(cli, folder, {"resolve"}), &import, "the import");
    const std::string drop =
        "cd '" + folder.string() + "' && sqlite3 JURNAL.db 'DROP TABLE jurnal_country'";
    if (std::system(drop.c_str()) == 0)
      print("resolve (a log made before)", runCli(cli, folder, {"resolve"}), &import, "the import");
    statusQueries(folder);
    fs::remove_all(folder);
  }
  return 0;
}
