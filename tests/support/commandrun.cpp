// A program run with its output collected in files of a private temporary folder.
#include "support/commandrun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace jurnal::test {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

CommandOutcome runCommand(const std::vector<std::string>& argv, const std::string& folder) {
  CommandOutcome outcome;
  if (argv.empty()) return outcome;
  char pattern[] = "/tmp/jurnal-run-XXXXXX";
  const char* dir = ::mkdtemp(pattern);
  if (!dir) return outcome;
  const std::string outPath = std::string(dir) + "/out", errPath = std::string(dir) + "/err";
  // What this process has buffered must not go out a second time through the child.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
    if (!std::freopen(outPath.c_str(), "w", stdout) || !std::freopen(errPath.c_str(), "w", stderr))
      ::_exit(127);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    outcome.exitCode = WEXITSTATUS(status);
  outcome.out = slurp(outPath);
  outcome.err = slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  ::rmdir(dir);
  return outcome;
}

}  // namespace jurnal::test
