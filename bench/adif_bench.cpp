// ADIF exchange benchmark, the way an operator runs it: jurnal-cli on a generated log in a
// temporary folder. For each count of contacts: the jurnal.txt export beside the ADI and ADX
// exports, and the jurnal.txt import beside the ADI and ADX imports, each into an empty log,
// all in the same run so that the ratio to the text exchange holds on a shared machine; then
// the ADI file once more into the full log (every record a duplicate) beside its import. Each
// figure is one run of a child process: its wall clock, its processor time and its peak
// resident memory (to show that memory does not grow with the file).
//   bench_adif [count...]      (default: 100000 1000000; jurnal-cli next to this program)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Run {
  double wall = 0, cpu = 0, peakMb = 0;
  int status = 0;
};

// Runs jurnal-cli with `args` in `folder`, output thrown away.
Run runCli(const std::string& cli, const fs::path& folder, const std::vector<std::string>& args) {
  std::fflush(stdout);  // or the child would print what is buffered a second time
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
      ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(cli.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(cli.c_str(), argv.data());
    ::_exit(127);
  }
  Run r;
  rusage u{};
  ::wait4(pid, &r.status, 0, &u);
  r.wall = std::chrono::duration<double>(Clock::now() - t0).count();
  r.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  r.peakMb = static_cast<double>(u.ru_maxrss) / 1024.0;
  return r;
}

double megabytes(const fs::path& file) {
  return static_cast<double>(fs::file_size(file)) / 1e6;
}

void removeLog(const fs::path& folder) {
  for (const char* f : {"JURNAL.db", "JURNAL.db-wal", "JURNAL.db-shm"}) fs::remove(folder / f);
}

void print(const char* what, const Run& r, const Run* base, const char* baseName = "jurnal.txt") {
  std::printf("  %-28s %7.2f s wall %7.2f s cpu %7.1f MB peak", what, r.wall, r.cpu, r.peakMb);
  if (base)
    std::printf("   x%.2f wall x%.2f cpu of %s", r.wall / base->wall, r.cpu / base->cpu, baseName);
  if (r.status != 0) std::printf("   (exit status %d)", WEXITSTATUS(r.status));
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  if (counts.empty()) counts = {100000, 1000000};
  const std::string cli = (fs::absolute(fs::path(argv[0])).parent_path() / "jurnal-cli").string();
  if (!fs::exists(cli)) {
    std::fprintf(stderr, "bench_adif: %s is not built\n", cli.c_str());
    return 1;
  }
  for (long count : counts) {
    char pattern[] = "/tmp/jurnal-adif-bench-XXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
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
