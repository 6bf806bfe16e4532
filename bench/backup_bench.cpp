// The backup of a large log: LogBackup::write of JURNAL.db and BONUS.db (SQLite's online
// backup, both files in one read transaction) as jurnal-cli backup and the close of the program
// run it; wall and processor time of each run and the size copied.
//   bench_backup [count] [runs]     (default: 1000000 5)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/daytime.h"
#include "core/files/bonusfile.h"
#include "core/files/bonustotals.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/logbackup.h"

using namespace jurnal;
namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const long long count = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  std::string pattern = (fs::temp_directory_path() / "jurnal-bench-XXXXXX").string();
  const std::string folder = ::mkdtemp(pattern.data());

  {
    JurnalFile jurnal(folder);
    BonusFile bonus(folder);
    if (!jurnal.create() || jurnal.open(OpenMode::ReadWrite) != OpenOutcome::Ok ||
        !bonus.create() || bonus.open(OpenMode::ReadWrite) != OpenOutcome::Ok) {
      std::fprintf(stderr, "cannot create the log in %s\n", folder.c_str());
      return 1;
    }
    if (!Generator::generate(jurnal, count, 1, SystemClock().today()) ||
        !rebuildBonusTotals(jurnal, bonus)) {
      std::fprintf(stderr, "cannot fill the log\n");
      return 1;
    }
  }
  const double mb = static_cast<double>(fs::file_size(folder + "/JURNAL.db") +
                                        fs::file_size(folder + "/BONUS.db")) /
                    1e6;
  std::printf("%lld contacts, %.1f MB in JURNAL.db + BONUS.db\n", count, mb);
  for (int run = 0; run < runs; ++run) {
    const auto wall0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    const BackupResult r = LogBackup::write(folder);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    if (!r.ok()) {
      std::fprintf(stderr, "backup failed: %s\n", r.error.text().c_str());
      return 1;
    }
    std::printf("backup %d: %.0f ms wall, %.0f ms processor\n", run + 1, wall,
                1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC);
    LogBackup::prune(LogBackup::defaultDestination(folder), 1);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
