// jurnal-cli generate --count N [--seed S]: adds N synthetic contacts to JURNAL in the working
// directory, creating it when missing, dated over the thirty years up to today.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "cli/progressline.h"
#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"

namespace jurnal::cli {
namespace {

// The leading '-' is refused because strtoull accepts a minus sign and negates the result, so "-1"
// would otherwise become the largest value. Leading whitespace and a '+' still pass, because
// strtoull skips or accepts them.
bool parseCount(const std::string& text, unsigned long long& out) {
  if (text.empty() || text[0] == '-') return false;
  // strtoull sets errno to ERANGE on overflow but never clears it, so errno is reset first. The
  // end check then refuses trailing text: for "12x", end points at 'x' and the function returns
  // false.
  errno = 0;
  char* end = nullptr;
  out = std::strtoull(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

}  // namespace

int runGenerate(const std::vector<std::string>& args) {
  unsigned long long count = 0, seed = 1;
  bool haveCount = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // An option given as the last argument, with no value after it, falls to the else branch and
    // makes a usage error.
    const bool last = i + 1 == args.size();
    if (args[i] == "--count" && !last) {
      // A count of 0 is refused, but a seed of 0 is accepted. If --count is repeated, the last
      // value given wins.
      if (!parseCount(args[++i], count) || count == 0) return kExitUsage;
      haveCount = true;
    } else if (args[i] == "--seed" && !last) {
      if (!parseCount(args[++i], seed)) return kExitUsage;
    } else {
      return kExitUsage;
    }
  }
  if (!haveCount) return kExitUsage;

  ThreadFiles files;
  FileManager& manager = FileManager::jurnal();
  if (!manager.open(files)) return kExitFailed;  // the report went to stderr
  JurnalFile* jurnal = files.jurnalFile();
  if (manager.readOnly()) {
    printCliError("generate", cliText(CliText::GenerateReadOnly));
    manager.close(files);
    return kExitFailed;
  }
  // The difference between this count and the count after generating is the number added. It is
  // reported when generation stops early, and must be read before the files are closed.
  const std::int64_t before = jurnal->count();
  ProgressLine progress("generate");
  // The percentage is done * 100 / count, mixed with the unsigned count; for example, 250 done of
  // 1000 gives 25.
  const Result s = Generator::generate(
      *jurnal, static_cast<std::int64_t>(count), seed, Clock::current().today(),
      [&](std::int64_t done) { progress.show(static_cast<int>(done * 100 / count)); });
  progress.finish();
  const std::int64_t added = jurnal->count() - before;
  manager.close(files);
  if (!s) {
    printCliError("generate", cliText(CliText::GenerateStopped, {s.text()}));
    printCliText(CliText::GenerateStoppedAdded, {std::to_string(added)});
    return kExitFailed;
  }
  // On success the line reports the requested count, using the same text that begins the text
  // import's summary line.
  printCliText(CliText::ContactsAdded, {std::to_string(count)});
  return kExitOk;
}

}  // namespace jurnal::cli
