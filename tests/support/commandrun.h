// Runs a program as a user would from a shell, without one: the arguments as given (no word
// splitting, no quoting), its standard output and error collected, its exit status returned.
// Qt-free, for the core's tests and the benchmarks.
#pragma once

#include <string>
#include <vector>

namespace jurnal::test {

struct CommandOutcome {
  int exitCode = -1;  // -1: it could not start or was killed by a signal
  std::string out;
  std::string err;
};

// `argv[0]` is looked up in PATH when it holds no slash; `folder` non-empty: run there.
CommandOutcome runCommand(const std::vector<std::string>& argv, const std::string& folder = {});

}  // namespace jurnal::test
