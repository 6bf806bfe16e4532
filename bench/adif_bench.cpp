// ADIF exchange benchmark, the way an operator runs it: jurnal-cli on a generated log in a
// temporary folder. For each count of contacts: the jurnal.txt export beside the ADI and ADX
// exports, and the jurnal.txt import beside the ADI and ADX imports, each into an empty log,
// all in the same run so that the ratio to the text exchange holds on a shared machine; then
// the ADI file once more into the full log (every record a duplicate) beside its import. Each
// figure is one run of a child process: its wall clock, its processor time and its peak
// resident memory (to show that memory does not grow with the file).
//   bench_adif [count...]      (default: 100000 1000000; jurnal-cli next to this program)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "clirun.h"

namespace fs = std::filesystem;
using namespace benchcli;

namespace {

double megabytes(const fs::path& file) {
  return static_cast<double>(fs::file_size(file)) / 1e6;
}

void print(const char* what, const Run& r, const Run* base, const char* baseName = "jurnal.txt") {
  printRun(28, what, r, base, baseName);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  if (counts.empty()) counts = {100000, 1000000};
  const std::string cli = cliBeside(argv[0], "bench_adif");
  for (long count : counts) {
    const fs::path folder = scratchFolder("adif");
    std::printf("%ld contacts (%s)\n", count, folder.c_str());
    print("generate", runCli(cli, folder, {"generate", "--count", std::to_string(count)}), nullptr);
    const Run txtOut = runCli(cli, folder, {"export"});
    print("export jurnal.txt", txtOut, nullptr);
    print("export ADI", runCli(cli, folder, {"export", "log.adi"}), &txtOut);
    print("export ADX", runCli(cli, folder, {"export", "log.adx"}), &txtOut);
    std::printf("  sizes: jurnal.txt %.1f MB, log.adi %.1f MB, log.adx %.1f MB\n",
                megabytes(folder / "jurnal.txt"), megabytes(folder / "log.adi"),
                megabytes(folder / "log.adx"));
    removeLog(folder);
    const Run txtIn = runCli(cli, folder, {"import"});
    print("import jurnal.txt (empty log)", txtIn, nullptr);
    removeLog(folder);
    const Run adiIn = runCli(cli, folder, {"import", "log.adi"});
    print("import ADI (empty log)", adiIn, &txtIn);
    removeLog(folder);
    print("import ADX (empty log)", runCli(cli, folder, {"import", "log.adx"}), &txtIn);
    // The same file once more into the full log: every record a duplicate (keys kept), beside
    // the ADI import into the empty log. The
    // generated log has contacts without a callsign, which ADIF cannot carry: those records
    // fail on import (exit status 1), as they should.
    print("import ADI again (duplicates)", runCli(cli, folder, {"import", "log.adi"}), &adiIn,
          "ADI import");
    fs::remove_all(folder);
  }
  return 0;
}
