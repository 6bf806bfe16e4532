// jurnal-cli stats [--from D.M.YYYY] [--to D.M.YYYY]: the contacts of the log (or of the period)
// per year, band and mode as three TAB-separated sections, each headed by its column names
// (YEAR, BAND or MODE, then CONTACTS), one line per value, a last line ALL with the sum, and an
// empty line between sections:
//   YEAR<TAB>CONTACTS / 2024<TAB>310 / ... / ALL<TAB>512
// Years run from the first to the last dated contact (years without contacts print 0); bands
// are ADIF's names in upper case in the order of frequency (20M, 70CM); modes upper case in
// alphabetical order; '-' counts the contacts without a date, a known band or a mode.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <QString>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/stats/statslog.h"
#include "core/systemfailure.h"
#include "reports/getdate.h"

namespace jurnal::cli {
namespace {

bool parseArgs(const std::vector<std::string>& args, StatsFilter& filter, int& status) {
  status = kExitUsage;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if ((a != "--from" && a != "--to") || i + 1 == args.size()) return false;
    const std::string& text = args[++i];
    const auto parsed = GetDate::parseEntry(QString::fromStdString(text));
    if (!parsed || *parsed == 0) {
      printCliError("stats", cliText(CliText::NotADate, {text}));
      return false;
    }
    (a == "--from" ? filter.from : filter.to) = *parsed;
  }
  return true;
}

void printSection(const char* heading, const std::vector<StatsCount>& rows, std::int64_t undated,
                  std::int64_t all, bool upper) {
  std::string out = std::string(heading) + "\tCONTACTS\n";
  for (const StatsCount& row : rows) {
    std::string key = row.key.empty() ? "-" : row.key;
    if (upper)
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += key + '\t' + std::to_string(row.contacts) + '\n';
  }
  if (undated > 0) out += "-\t" + std::to_string(undated) + '\n';
  out += "ALL\t" + std::to_string(all) + '\n';
  std::fputs(out.c_str(), stdout);
}

}  // namespace

int runStats(const std::vector<std::string>& args) {
  StatsFilter filter;
  int status = kExitOk;
  if (!parseArgs(args, filter, status)) return status;
  ThreadFiles files;
  if (!FileManager::jurnal().open(files)) return kExitFailed;  // the report went to stderr
  JurnalFile& file = *files.jurnalFile();
  file.setQuickScan(true);
  StatsLog log;
  const Result loaded = log.load(file.connection());
  file.setQuickScan(false);
  FileManager::jurnal().close(files);
  if (!loaded) {
    printCliError("stats", systemMessage(loaded));
    return kExitFailed;
  }
  const StatsTotals t = log.totals(filter);
  std::int64_t dated = 0;
  for (const StatsCount& y : t.years) dated += y.contacts;
  printSection("YEAR", t.years, t.contacts - dated, t.contacts, false);
  std::fputs("\n", stdout);
  printSection("BAND", t.bands, 0, t.contacts, true);
  std::fputs("\n", stdout);
  printSection("MODE", t.modes, 0, t.contacts, false);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace jurnal::cli
