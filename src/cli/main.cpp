// jurnal-cli: runs one subcommand from the table on the log of the working directory or of the
// folder given with -C. Exit status: 0 done, 1 failed (message on stderr), 2 bad arguments.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/clicommand.h"
#include "cli/clioptions.h"
#include "cli/clitexts.h"
#include "core/files/loglock.h"
#include "version.h"

namespace {

using jurnal::cli::CliCommand;

void printUsage(std::FILE* out) {
  using namespace jurnal::cli;
  printCliTextTo(out, CliText::UsageHeader, {});
  for (const auto& c : cliCommands())
    printCliTextTo(out, CliText::CommandLines, {c.name, c.usage, c.summary});
}

const CliCommand* findCommand(const std::string& name) {
  for (const auto& c : jurnal::cli::cliCommands())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace jurnal::cli;
  const CliOptions o = parseCliOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (o.action) {
    case CliOptions::Action::Version:
      printCliText(CliText::Version, {JURNAL_VERSION});
      return kExitOk;
    case CliOptions::Action::Help:
      if (o.command.empty()) {
        printUsage(stdout);
        return kExitOk;
      }
      if (const CliCommand* c = findCommand(o.command)) {
        printCliText(CliText::CommandHelp, {c->name, c->usage, c->summary});
        return kExitOk;
      }
      printCliTextTo(stderr, CliText::UnknownCommand, {o.command});
      printUsage(stderr);
      return kExitUsage;
    case CliOptions::Action::Usage:
      if (!o.error.empty()) printCliTextTo(stderr, CliText::OptionsError, {o.error});
      printUsage(stderr);
      return kExitUsage;
    case CliOptions::Action::Run:
      break;
  }

  const CliCommand* c = findCommand(o.command);
  if (!c) {
    printCliTextTo(stderr, CliText::UnknownCommand, {o.command});
    printUsage(stderr);
    return kExitUsage;
  }
  if (!o.folder.empty() && ::chdir(o.folder.c_str()) != 0) {
    std::perror(("jurnal-cli: " + o.folder).c_str());
    return kExitFailed;
  }
  // Held for the whole command, as the program holds it while it runs: a restore waits for
  // neither and refuses while either works on the log.
  jurnal::LogLock lock;
  if (!c->takesLockItself) {
    if (const jurnal::Result locked = lock.lockShared({}); !locked) {
      printCliError(c->name, locked.text());
      return kExitFailed;
    }
  }
  const int rc = c->run(o.args);
  if (rc == kExitUsage) printCliTextTo(stderr, CliText::CommandUsage, {c->name, c->usage});
  return rc;
}
