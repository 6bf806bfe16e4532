// The command line's own texts (English) for the import and export commands, in one table:
// scripts read these lines, so each stays word for word. A text may hold %1, %2… for the values
// handed in. The texts the log book shows its user come from core's table of messages instead.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace jurnal::cli {

enum class CliText {
  NotAdifName,        // %1 the file
  NotADate,           // %1 the text given
  ControlsReplaced,   // %1 contacts
  FirstFailedRecord,  // %1 the record, %2 why
  FirstFailedLine,    // %1 the line, %2 why
  HoldsNoRecords,     // %1 the file
  ContactsAdded,      // %1 contacts (the start of the text import's line)
  Failures,           // %1 lines refused (continues the line)
  StoppedAtLine,      // %1 the line (continues the line)
  TornLineNotAdded,   // %1 the line (continues the line)
  DatesRolledOver,    // %1 contacts
  ExportFailed,       // %1 contacts written, %2 the file
  ExportDone,         // %1 contacts written, %2 the file
  HeaderOnly,         // %1 the file
  LogEmpty,           // %1 the file
  Transliterated,     // %1 contacts
  NotACallsign,       // %1 the text given
  NotALocator,        // %1 the text given
  NoCountryData,      // %1 the packaged country file
  ContactsResolved,   // %1 contacts
  NoResolveData,      // nothing resolved: no country file could be read
  NoClusterNode,      // [Cluster] Host is empty
  NoClusterCall,      // neither [Cluster] Call nor [Station] Callsign is set
  ClusterLinkLost,    // %1 host, %2 port, %3 spots printed
  ClusterTimeout,     // %1 seconds, %2 spots printed
};

// The text of `code` with its values filled in.
std::string cliText(CliText code, std::initializer_list<std::string_view> values = {});

// "jurnal-cli COMMAND: text" on stderr, a line.
void printCliError(const char* command, std::string_view text);
// The text of `code` on stdout; a line unless `endLine` is false.
void printCliText(CliText code, std::initializer_list<std::string_view> values,
                  bool endLine = true);

}  // namespace jurnal::cli
