// The table of the command line's texts.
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
    {CliText::AdifImportSummary, "%1 contacts added, %2 duplicates skipped, %3 failures"},
    {CliText::TotalsNotRebuilt, "the totals were not rebuilt, BONUS is unchanged: %1"},
    {CliText::BackupWritten, "backup written: %1"},
    {CliText::RestoreKeptBefore, "the log before the restore is saved as %1"},
    {CliText::RestoreSavedBefore, "the log before the restore was saved as %1"},
    {CliText::RestoredFrom, "restored from %1"},
    {CliText::GenerateReadOnly, "the log is read-only, nothing added"},
    {CliText::GenerateStopped, "stopped: %1"},
    {CliText::GenerateStoppedAdded, "%1 contacts added, generation stopped"},
    {CliText::ReportBadDate, "a date is day.month.year, such as 1.03.2004"},
    {CliText::ReportLongCallsign, "a callsign has at most 12 characters"},
    {CliText::ReportNoRecords, "No Records"},
    {CliText::ReportLogNotRead, "the log could not be read"},
    {CliText::ReportNotWritten, "cannot write %1"},
    {CliText::ReportDone, "%1 contacts, %2 pages: %3"},
    {CliText::RigNotSet, "no transceiver in ./config.ini (section [Rig], Model is 0 or missing)"},
    {CliText::RigNotRead, "model %1 on \"%2\": %3"},
    {CliText::Version, "jurnal-cli %1"},
    {CliText::UsageHeader,
     "usage: jurnal-cli [-C DIR | --dir DIR] <command> [arguments]\n"
     "       jurnal-cli --help | --version | help <command>\n\n"
     "Works on the log (JURNAL.db, BONUS.db, config.ini, jurnal.txt) in the working directory,\n"
     "or in DIR with -C (relative file names are then taken from DIR too).\n\ncommands:"},
    {CliText::CommandLines, "  %1 %2\n      %3"},
    {CliText::CommandHelp, "usage: jurnal-cli [-C DIR] %1 %2\n\n  %3"},
    {CliText::CommandUsage, "usage: jurnal-cli %1 %2"},
    {CliText::UnknownCommand, "jurnal-cli: unknown command '%1'"},
    {CliText::OptionsError, "jurnal-cli: %1"},
    {CliText::ConfirmSummary,
     "%1 confirmed, %2 already confirmed, %3 ambiguous, %4 not found (file %5)"},
    {CliText::ConfirmAllFound, "%1 confirmed, %2 already confirmed, %3 ambiguous, 0 not found"},
    {CliText::NotAReport,
     "%1 holds no ADIF record: no LoTW or eQSL report (an error page?); nothing marked"},
    {CliText::NotReadable, "%1 cannot be read: %2; nothing marked"},
    {CliText::LastQslNotSaved, "[LoTW] LastQsl not written to %1"},
    {CliText::NoClusterNode,
     "no DX cluster node in ./config.ini (section [Cluster], Host is empty)"},
    {CliText::NoClusterCall,
     "no login callsign: set [Cluster] Call or [Station] Callsign in ./config.ini"},
    {CliText::ClusterLinkLost,
     "cannot connect to or log in at %1:%2, or the node closed the link (%3 spots printed)"},
    {CliText::ClusterTimeout, "%1 seconds passed with %2 spots printed"},
    {CliText::LotwTqslMissing,
     "TrustedQSL (%1) not found: install it with 'sudo apt install trustedqsl'"},
    {CliText::LotwNoLocation,
     "no station location: set [LoTW] Location in %1 to a station location of TrustedQSL"},
    {CliText::LotwNothingToSend, "nothing to upload: every contact is marked as sent"},
    {CliText::LotwNothingSignable,
     "nothing to upload: none of the %1 unsent contacts has callsign, date, time, band and mode"},
    {CliText::LotwUploaded, "%1 contacts uploaded to LoTW and marked as sent"},
    {CliText::LotwSkipped, "%1 contacts without callsign, date, time, band or mode left out"},
    {CliText::LotwChanged, "%1 contacts changed or removed while tqsl ran: not marked as sent"},
    {CliText::LotwFailed, "tqsl exit code %1: %2; nothing marked as sent"},
    {CliText::LotwNotStarted, "%1 did not start: %2; nothing marked as sent"},
    {CliText::LotwNotCollected, "the contacts to upload were not read: %1"},
    {CliText::LotwNotWritten, "the file for tqsl was not written: %1; nothing uploaded"},
    {CliText::LotwNotMarked, "tqsl uploaded the contacts, but their marks were not written: %1"},
    {CliText::LotwExit1, "signing cancelled in TrustedQSL (a certificate password not given?)"},
    {CliText::LotwExit2, "LoTW rejected the file"},
    {CliText::LotwExit3, "unexpected answer of the LoTW server"},
    {CliText::LotwExit4, "TrustedQSL error (no callsign certificate for the station location?)"},
    {CliText::LotwExit5, "TrustedQSL library error while signing"},
    {CliText::LotwExit6, "TrustedQSL could not open the file of contacts"},
    {CliText::LotwExit7, "TrustedQSL could not write the signed file"},
    {CliText::LotwExit8,
     "no contact signed: all were uploaded from TrustedQSL before or are out of the date range"},
    {CliText::LotwExit9,
     "only some contacts signed and uploaded, the rest were uploaded from TrustedQSL before or "
     "are out of the date range"},
    {CliText::LotwExit10,
     "tqsl command line error (no station location of that name in TrustedQSL?)"},
    {CliText::LotwExit11, "no connection to LoTW (no network or the server cannot be reached)"},
    {CliText::LotwExitOther, "TrustedQSL ended with an undocumented code"},
    {CliText::LotwExitCrashed, "TrustedQSL crashed"},
    {CliText::AwardsUnresolved,
     "%1 contacts have no DXCC entity stored yet and do not count: run jurnal-cli resolve"},
    {CliText::CallbookNoService,
     "no callbook in ./config.ini (section [Callbook], Service is none)"},
    {CliText::CallbookNotACall, "%1 is not a callsign"},
    {CliText::CallbookNotFound, "not in the callbook"},
    {CliText::CallbookWrongLogin, "the callbook refused the user name or password"},
    {CliText::CallbookNoNetwork, "cannot reach the callbook: %1"},
    {CliText::CallbookTimeout, "the callbook did not answer within %1 s"},
    {CliText::CallbookBadAnswer, "the callbook's answer is not its XML: %1"},
    {CliText::CallbookDtdRefused,
     "the callbook's answer holds a document type declaration; not read"},
    {CliText::CallbookTooLarge, "the callbook's answer is larger than %1 KB; not read"},
    {CliText::CallbookServiceError, "the callbook says: %1"},
    {CliText::CallbookNoPassword,
     "no callbook password stored: run jurnal-cli callbook --set-password"},
    {CliText::CallbookPasswordEmpty, "no password on standard input; nothing stored"},
    {CliText::CallbookPasswordInStore, "password kept in the desktop's secret store"},
    {CliText::CallbookPasswordInFile, "password kept in %1 (no secret store runs)"},
    {CliText::CallbookPasswordNotSaved, "password not stored: %1"},
    {CliText::CallbookFailedCall, "%1: %2"},
    {CliText::ServerLogMade, "server log made in schema jurnal, version %1"},
    {CliText::ServerLogThere, "the server log is there already, version %1; nothing done"},
    {CliText::ServerPushed,
     "%1 contacts, %2 kept fields, %3 places and %4 totals copied to the server"},
    {CliText::ServerPulled,
     "%1 contacts, %2 kept fields, %3 places and %4 totals copied from the server"},
    {CliText::ServerLogUpgraded,
     "server log of version %1 (this program's) upgraded to version %2; its contacts kept"},
    {CliText::SyncChangedMeanwhile,
     "conflict: %1 was changed at another position first; the change made here is not kept, "
     "the copy shows the server's"},
    {CliText::SyncRemovedMeanwhile,
     "conflict: %1 was removed at another position first; the change made here is not kept"},
    {CliText::SyncLinkLogOpen,
     "the log is open in another program: close it before linking the folder (what it writes "
     "meanwhile would never reach the server)"},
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
  printCliTextTo(stdout, code, values, endLine);
}

void printCliTextTo(std::FILE* out, CliText code, std::initializer_list<std::string_view> values,
                    bool endLine) {
  const std::string text = cliText(code, values);
  std::fputs(text.c_str(), out);
  if (endLine) std::fputc('\n', out);
}

}  // namespace jurnal::cli
