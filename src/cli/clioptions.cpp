// Parsing of jurnal-cli's own options.
#include "cli/clioptions.h"

namespace jurnal::cli {

CliOptions parseCliOptions(const std::vector<std::string>& argv) {
  CliOptions o;
  std::size_t i = 0;
  for (; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "-C" || a == "--dir") {
      if (i + 1 == argv.size() || argv[i + 1].empty()) {
        o.error = "option " + a + " needs a folder";
        return o;
      }
      o.folder = argv[++i];
    } else if (a.rfind("--dir=", 0) == 0 && a.size() > 6) {
      o.folder = a.substr(6);
    } else if (a == "-h" || a == "--help") {
      o.action = CliOptions::Action::Help;
      return o;
    } else if (a == "--version") {
      o.action = CliOptions::Action::Version;
      return o;
    } else if (!a.empty() && a[0] == '-') {
      o.error = "unknown option '" + a + "'";
      return o;
    } else {
      break;
    }
  }
  if (i == argv.size()) return o;  // no command: usage
  o.command = argv[i];
  o.args.assign(argv.begin() + static_cast<long>(i) + 1, argv.end());
  if (o.command == "help") {
    if (o.args.size() > 1) {
      o.error = "help takes at most one command";
      return o;
    }
    o.action = CliOptions::Action::Help;
    o.command = o.args.empty() ? std::string() : o.args[0];
    o.args.clear();
    return o;
  }
  o.action = CliOptions::Action::Run;
  return o;
}

}  // namespace jurnal::cli
