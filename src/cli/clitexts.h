// The command line's own texts (English) for every command, in one table:
// scripts read these lines, so each stays word for word. A text may hold %1, %2… for the values
// handed in. The texts the log book shows its user come from core's table of messages instead.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace jurnal::cli {

enum class CliText {
  NotAdifName,           // %1 the file
  NotADate,              // %1 the text given
  ControlsReplaced,      // %1 contacts
  FirstFailedRecord,     // %1 the record, %2 why
  FirstFailedLine,       // %1 the line, %2 why
  HoldsNoRecords,        // %1 the file
  ContactsAdded,         // %1 contacts (the start of the text import's line)
  Failures,              // %1 lines refused (continues the line)
  StoppedAtLine,         // %1 the line (continues the line)
  TornLineNotAdded,      // %1 the line (continues the line)
  DatesRolledOver,       // %1 contacts
  ExportFailed,          // %1 contacts written, %2 the file
  ExportDone,            // %1 contacts written, %2 the file
  HeaderOnly,            // %1 the file
  LogEmpty,              // %1 the file
  Transliterated,        // %1 contacts
  AdifImportSummary,     // %1 added, %2 duplicates skipped, %3 failures
  TotalsNotRebuilt,      // %1 why
  BackupWritten,         // %1 the copy of JURNAL
  RestoreKeptBefore,     // %1 the copy of the log before the restore (the restore failed)
  RestoreSavedBefore,    // %1 the copy of the log before the restore
  RestoredFrom,          // %1 the backup
  GenerateReadOnly,      // the log takes no writes
  GenerateStopped,       // %1 why
  GenerateStoppedAdded,  // %1 contacts added before the stop
  ReportBadDate,         // a date given is no date
  ReportLongCallsign,    // the callsign given is too long
  ReportNoRecords,       // the selection is empty
  ReportLogNotRead,      // the log could not be read
  ReportNotWritten,      // %1 the PDF file
  ReportDone,            // %1 contacts, %2 pages, %3 the PDF file
  RigNotSet,             // no transceiver in config.ini
  RigNotRead,            // %1 the model, %2 the device, %3 why
  Version,               // %1 the version
  UsageHeader,           // the start of the usage, before the commands
  CommandLines,          // %1 the command, %2 its arguments, %3 what it does
  CommandHelp,           // %1 the command, %2 its arguments, %3 what it does
  CommandUsage,          // %1 the command, %2 its arguments
  UnknownCommand,        // %1 the name given
  OptionsError,          // %1 what is wrong with the options
  NotACallsign,          // %1 the text given
  NotALocator,           // %1 the text given
  NoCountryData,         // %1 the packaged country file
  ContactsResolved,      // %1 contacts
  NoResolveData,         // nothing resolved: no country file could be read
  ConfirmSummary,        // %1 confirmed, %2 already, %3 ambiguous, %4 not found, %5 the file
  ConfirmAllFound,       // %1 confirmed, %2 already, %3 ambiguous
  NotAReport,            // %1 the file
  NotReadable,           // %1 the file, %2 why
  LastQslNotSaved,       // %1 the settings file
  NoClusterNode,         // [Cluster] Host is empty
  NoClusterCall,         // neither [Cluster] Call nor [Station] Callsign is set
  ClusterLinkLost,       // %1 host, %2 port, %3 spots printed
  ClusterTimeout,        // %1 seconds, %2 spots printed
  LotwTqslMissing,       // %1 the program looked for
  LotwNoLocation,        // %1 the settings file
  LotwNothingToSend,     // every contact is marked as sent
  LotwNothingSignable,   // %1 unsent contacts, none can be signed
  LotwUploaded,          // %1 contacts uploaded and marked
  LotwSkipped,           // %1 contacts left out: no callsign, date, time, band or mode
  LotwChanged,           // %1 contacts changed or removed while tqsl ran
  LotwFailed,            // %1 tqsl's exit code, %2 what it means
  LotwNotStarted,        // %1 the program, %2 why
  LotwNotCollected,      // %1 the storage engine's message
  LotwNotWritten,        // %1 why
  LotwNotMarked,         // %1 the storage engine's message
  LotwExit1,             // tqsl's exit codes, each what it means
  LotwExit2,
  LotwExit3,
  LotwExit4,
  LotwExit5,
  LotwExit6,
  LotwExit7,
  LotwExit8,
  LotwExit9,
  LotwExit10,
  LotwExit11,
  LotwExitOther,
  LotwExitCrashed,
  AwardsUnresolved,          // %1 contacts without a stored place
  CallbookNoService,         // [Callbook] Service is none
  CallbookNotACall,          // %1 the text given
  CallbookNotFound,          // %1 the callsign
  CallbookWrongLogin,        // the service refused the user name or password
  CallbookNoNetwork,         // %1 the network's message
  CallbookTimeout,           // %1 seconds
  CallbookBadAnswer,         // %1 what is wrong with the XML
  CallbookDtdRefused,        // the answer held a document type declaration
  CallbookTooLarge,          // %1 KB
  CallbookServiceError,      // %1 the service's message
  CallbookNoPassword,        // no password stored
  CallbookPasswordEmpty,     // nothing on standard input
  CallbookPasswordInStore,   // kept in the desktop's secret store
  CallbookPasswordInFile,    // %1 the file
  CallbookPasswordNotSaved,  // %1 why
  CallbookFailedCall,        // %1 the callsign, %2 why
  ServerLogMade,             // %1 the server log's version
  ServerLogThere,            // %1 the server log's version: nothing done
  ServerPushed,              // %1 contacts, %2 kept fields, %3 places, %4 totals
  ServerPulled,              // %1 contacts, %2 kept fields, %3 places, %4 totals
  ServerLogUpgraded,         // %1 the version found, %2 the version it is now
  SyncChangedMeanwhile,      // %1 the contact (call date time): changed at another position
  SyncRemovedMeanwhile,      // %1 the contact (call date time): removed at another position
  SyncLinkLogOpen,           // the first link needs the log closed everywhere else (no %)
};

// The text of `code` with its values filled in.
std::string cliText(CliText code, std::initializer_list<std::string_view> values = {});

// "jurnal-cli COMMAND: text" on stderr, a line.
void printCliError(const char* command, std::string_view text);
// The text of `code` on stdout; a line unless `endLine` is false.
void printCliText(CliText code, std::initializer_list<std::string_view> values,
                  bool endLine = true);
// The same on `out` (stdout or stderr).
void printCliTextTo(std::FILE* out, CliText code, std::initializer_list<std::string_view> values,
                    bool endLine = true);

}  // namespace jurnal::cli
