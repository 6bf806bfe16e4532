// The options jurnal-cli takes before its command, parsed in one place: -C DIR / --dir DIR
// (work on the log in DIR), -h / --help, --version, and the command with its arguments.
#pragma once

#include <string>
#include <vector>

namespace jurnal::cli {

struct CliOptions {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Usage;
  std::string folder;             // "" = the working directory
  std::string command;            // for Run; for Help the command asked about, if any
  std::vector<std::string> args;  // the command's own arguments, untouched
  std::string error;              // for Usage: what was wrong, empty when nothing was given
};

CliOptions parseCliOptions(const std::vector<std::string>& argv);

}  // namespace jurnal::cli
