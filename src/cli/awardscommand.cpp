// jurnal-cli awards AWARD [--mode all|cw|phone|data]: the award's progress on the log in the
// working directory, one line per band whose contacts count for it, then ALL, fields separated
// by one TAB: BAND WORKED CONFIRMED (BAND upper case as ADIF writes it: 20M, 70CM). For
// `challenge`, the DXCC entities of each Challenge band (160M to 6M without 60M) and in ALL their
// sums, the confirmed sum being the band-points. What confirms a contact is the settings file's
// rule (paper and LoTW; eQSL when the operator counts it).
#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <string>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/adif/adifbands.h"
#include "core/awards/awardrules.h"
#include "core/awards/awardtally.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/settings/confirmsettings.h"
#include "core/sqlite/sqlitestatement.h"
#include "core/systemfailure.h"
#include "core/text/asciitext.h"

namespace jurnal::cli {
namespace {

void printLine(std::string_view band, int worked, int confirmed) {
  std::printf("%s\t%d\t%d\n", upperAscii(band).c_str(), worked, confirmed);
}

// Contacts the awards cannot see yet: a log of an older version before its first resolution.
std::int64_t unresolved(JurnalFile& file) {
  SqliteStatement st(file.connection(),
                     file.countries().exists()
                         ? "SELECT (SELECT count(*) FROM jurnal) - (SELECT count(*) FROM "
                           "jurnal_country)"
                         : "SELECT count(*) FROM jurnal");
  return st.valid() && st.step() == SQLITE_ROW ? st.int64(0) : 0;
}

}  // namespace

int runAwards(const std::vector<std::string>& args) {
  if (args.empty() || (args.size() != 1 && args.size() != 3)) return kExitUsage;
  const bool challenge = args[0] == "challenge";
  const std::optional<Award> award = awardOfKey(args[0]);
  if (!challenge && !award) return kExitUsage;
  ModeFilter filter = ModeFilter::All;
  if (args.size() == 3) {
    const std::optional<ModeFilter> f = modeFilterOfKey(args[2]);
    if (args[1] != "--mode" || !f) return kExitUsage;
    filter = *f;
  }
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return kExitFailed;  // the report went to stderr
  JurnalFile& file = *files.jurnalFile();
  AwardTally tally(loadConfirmRule("config.ini"), awardBit(challenge ? Award::Dxcc : *award));
  const Result loaded = tally.load(file);
  int status = kExitOk;
  if (!loaded) {
    printCliError("awards", systemMessage(loaded));
    status = kExitFailed;
  } else if (challenge) {
    const ChallengePoints points = tally.challenge(filter);
    for (const ChallengePoints::Band& b : points.bands)
      if (b.worked > 0) printLine(adifBandNameAt(b.column), b.worked, b.confirmed);
    printLine("ALL", points.worked, points.confirmed);
  } else {
    const AwardMatrix m = tally.matrix(*award, filter);
    for (int band = 0; band < m.anyColumn(); ++band)
      if (m.worked(band) > 0) printLine(adifBandNameAt(band), m.worked(band), m.confirmed(band));
    printLine("ALL", m.worked(m.anyColumn()), m.confirmed(m.anyColumn()));
  }
  if (status == kExitOk) {
    if (const std::int64_t missing = unresolved(file); missing > 0)
      printCliTextTo(stderr, CliText::AwardsUnresolved, {std::to_string(missing)});
  }
  FileManager::jurnal().close(files);
  return status;
}

}  // namespace jurnal::cli
