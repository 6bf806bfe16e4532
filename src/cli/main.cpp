// jurnal-cli: runs one subcommand from the table on the log of the working directory or of the
// folder given with -C. Exit status: 0 done, 1 failed (message on stderr), 2 bad arguments.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/clicommand.h"
#include "cli/clioptions.h"
#include "core/files/loglock.h"
#include "version.h"

namespace {

using jurnal::cli::CliCommand;

void printCommand(std::FILE* out, const CliCommand& c) {
  std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
}

void printUsage(std::FILE* out) {
  std::fprintf(
      out,
      "usage: jurnal-cli [-C DIR | --dir DIR] <command> [arguments]\n"
      "       jurnal-cli --help | --version | help <command>\n\n"
      "Works on the log (JURNAL.db, BONUS.db, config.ini, jurnal.txt) in the working directory,\n"
      "or in DIR with -C (relative file names are then taken from DIR too).\n\ncommands:\n");
  for (const auto& c : jurnal::cli::cliCommands()) printCommand(out, c);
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
      std::printf("jurnal-cli %s\n", JURNAL_VERSION);
      return kExitOk;
    case CliOptions::Action::Help:
      if (o.command.empty()) {
        printUsage(stdout);
        return kExitOk;
      }
      if (const CliCommand* c = findCommand(o.command)) {
        std::printf("usage: jurnal-cli [-C DIR] %s %s\n\n  %s\n", c->name, c->usage, c->summary);
        return kExitOk;
      }
      std::fprintf(stderr, "jurnal-cli: unknown command '%s'\n", o.command.c_str());
      printUsage(stderr);
      return kExitUsage;
    case CliOptions::Action::Usage:
      if (!o.error.empty()) std::fprintf(stderr, "jurnal-cli: %s\n", o.error.c_str());
      printUsage(stderr);
      return kExitUsage;
    case CliOptions::Action::Run:
      break;
  }

  const CliCommand* c = findCommand(o.command);
  if (!c) {
    std::fprintf(stderr, "jurnal-cli: unknown command '%s'\n", o.command.c_str());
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
  if (!c->takesLockItself && !lock.lockShared({})) {
    std::fprintf(stderr, "jurnal-cli %s: %s\n", c->name, lock.errorText().c_str());
    return kExitFailed;
  }
  const int rc = c->run(o.args);
  if (rc == kExitUsage) std::fprintf(stderr, "usage: jurnal-cli %s %s\n", c->name, c->usage);
  return rc;
}
