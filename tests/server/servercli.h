// What the server's tests that run jurnal-cli share: the command on a data folder, and a file's
// bytes for comparing what two folders export.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/commandrun.h"

namespace jurnal::test {

// jurnal-cli -C `folder` `args`...
inline CommandOutcome cli(const std::string& folder, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {JURNAL_CLI_PATH, "-C", folder};
  argv.insert(argv.end(), args.begin(), args.end());
  return runCommand(argv);
}

inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace jurnal::test
