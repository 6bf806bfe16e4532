// The benchmarks' way of running jurnal-cli as an operator would: the jurnal-cli built beside
// the bench, a scratch folder for its log, one child process a command in a folder, its wall
// clock, processor time and peak resident memory, and one printed line a figure (with its ratio
// to another run where there is one).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace benchcli {

struct Run {
  double wall = 0, cpu = 0, peakMb = 0;
  int status = 0;
};

// Runs `cli` with `args` in `folder`, output thrown away.
inline Run runCli(const std::string& cli, const std::filesystem::path& folder,
                  const std::vector<std::string>& args) {
  using Clock = std::chrono::steady_clock;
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

// The jurnal-cli built beside this bench (`argv0`); when there is none, says so and exits.
inline std::string cliBeside(const char* argv0, const char* bench) {
  std::string cli =
      (std::filesystem::absolute(std::filesystem::path(argv0)).parent_path() / "jurnal-cli")
          .string();
  if (!std::filesystem::exists(cli)) {
    std::fprintf(stderr, "%s: %s is not built\n", bench, cli.c_str());
    std::exit(1);
  }
  return cli;
}

// A new empty folder /tmp/jurnal-<name>-bench-XXXXXX for one log.
inline std::filesystem::path scratchFolder(const std::string& name) {
  std::string pattern = "/tmp/jurnal-" + name + "-bench-XXXXXX";
  return ::mkdtemp(pattern.data());
}

// Deletes the log database of `folder` (and its journal files), so the next command meets an
// empty log.
inline void removeLog(const std::filesystem::path& folder) {
  for (const char* f : {"JURNAL.db", "JURNAL.db-wal", "JURNAL.db-shm"})
    std::filesystem::remove(folder / f);
}

// One line a figure, `what` padded to `width` characters; with `base`, the ratio to it.
inline void printRun(int width, const char* what, const Run& r, const Run* base,
                     const char* baseName) {
  std::printf("  %-*s %7.2f s wall %7.2f s cpu %7.1f MB peak", width, what, r.wall, r.cpu,
              r.peakMb);
  if (base)
    std::printf("   x%.2f wall x%.2f cpu of %s", r.wall / base->wall, r.cpu / base->cpu, baseName);
  if (r.status != 0) std::printf("   (exit status %d)", WEXITSTATUS(r.status));
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace benchcli
