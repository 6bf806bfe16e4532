// The table of the command line's texts for import and export.
#include "cli/clitexts.h"

#include <cstdio>

#include "core/messages.h"

namespace jurnal::cli {
namespace {

struct Entry {
  CliText code;
  const char* text;
};

constexpr Entry kTable[] = {
    {CliText::NotAdifName, "%1: the file must end in .adi, .adif or .adx"},
    {CliText::NotADate, "'%1' is not a date (D.M.YYYY)"},
    {CliText::ControlsReplaced, "%1 contacts had control characters replaced by blanks"},
    {CliText::FirstFailedRecord, "first failure: record %1: %2"},
    {CliText::FirstFailedLine, "first failure: line %1: %2"},
    {CliText::HoldsNoRecords, "%1 holds no records"},
    {CliText::ContactsAdded, "%1 contacts added"},
    {CliText::Failures, ", %1 failures"},
    {CliText::StoppedAtLine, ", stopped at line %1 (start the next import there)"},
    {CliText::TornLineNotAdded, ", torn last line %1 not added"},
    {CliText::DatesRolledOver, "%1 dates rolled over into later days"},
    {CliText::ExportFailed, "%1 contacts written to %2, export failed"},
    {CliText::ExportDone, "%1 contacts written to %2, 0 failures"},
    {CliText::HeaderOnly, "no contact in the range, %1 holds the header only"},
    {CliText::LogEmpty, "the log is empty, %1 emptied"},
    {CliText::Transliterated,
     "%1 contacts with Cyrillic written transliterated to ASCII (ADX keeps it)"},
    {CliText::NotACallsign, "'%1' is not a callsign"},
    {CliText::NotALocator, "'%1' is not a locator (4, 6 or 8 characters: KO85, KO85TS)"},
    {CliText::NoCountryData,
     "no country data: no cty.csv or cty.dat in the log's folder and %1 cannot be read "
     "(package hamradio-files)"},
    {CliText::ContactsResolved, "%1 contacts resolved"},
    {CliText::NoResolveData,
     "no country file could be read (cty.csv or cty.dat): nothing resolved"},
    {CliText::NoClusterNode,
     "no DX cluster node in ./config.ini (section [Cluster], Host is empty)"},
    {CliText::NoClusterCall,
     "no login callsign: set [Cluster] Call or [Station] Callsign in ./config.ini"},
    {CliText::ClusterLinkLost,
     "cannot connect to or log in at %1:%2, or the node closed the link (%3 spots printed)"},
    {CliText::ClusterTimeout, "%1 seconds passed with %2 spots printed"},
};

}  // namespace

std::string cliText(CliText code, std::initializer_list<std::string_view> values) {
  for (const Entry& e : kTable)
    if (e.code == code) return fillPlaceholders(e.text, values);
  return {};
}

void printCliError(const char* command, std::string_view text) {
  std::fprintf(stderr, "jurnal-cli %s: %.*s\n", command, static_cast<int>(text.size()),
               text.data());
}

void printCliText(CliText code, std::initializer_list<std::string_view> values, bool endLine) {
  const std::string text = cliText(code, values);
  std::fputs(text.c_str(), stdout);
  if (endLine) std::fputc('\n', stdout);
}

}  // namespace jurnal::cli
