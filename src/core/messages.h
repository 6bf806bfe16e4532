// The program's own messages: the notices the windows raise themselves (beside the error
// table, whose reports come from the managers), each with its title and text (UTF-8). A text
// may hold %1, %2… for the values the caller hands in; the platform's error manager shows
// them with notice(code).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace jurnal {

enum class MessageCode {
  None,              // no message: an operation that succeeded
  ForeignText,       // %1 another engine's own message (storage, system), shown as it comes
  PrintFailed,       // the printer refused the report
  PdfNotWritten,     // %1 the PDF file
  BackupNotWritten,  // %1 the reason
  FormUnavailable,   // %1 the contact form's procedure name
  TotalsNotRebuilt,  // %1 the storage engine's message
  LookContactHelp,
  JurnalReadError,           // %1 the storage engine's message
  ExportNotOpened,           // %1 the file, %2 the reason
  ExportWriteFailed,         // %1 the file, %2 the reason, %3 whole lines written
  ImportReadError,           // %1 the reason
  ImportStopped,             // %1 the summary of what was added and where to start again
  ImportLinesRefused,        // %1 lines not added, %2 the first of them, %3 why
  ImportDatesRolledOver,     // %1 contacts whose date rolled over
  ControlsReplaced,          // %1 contacts whose texts had control characters
  TxtLineNotContact,         // why a line is not added: no date, no callsign, not a whole line
  TxtPointsOutOfRange,       // %1 the points as written
  TxtFrequencyOutOfRange,    // %1 the frequency as written
  AdifWrongExtension,        // %1 the file (export)
  AdifExportNotOpened,       // %1 the file, %2 the reason
  AdifExportWriteFailed,     // %1 the file, %2 the reason, %3 contacts written
  AdifExportCancelled,       // %1 the file, %2 contacts written
  AdifExportDone,            // %1 the file, %2 contacts written
  AdifImportWrongExtension,  // %1 the file
  AdifImportNotOpened,       // %1 the file, %2 the reason
  AdifImportDone,            // %1 the summary of the import
  AdifImportReadError,       // %1 the file, %2 the reason, %3 the summary
  AdifImportCancelled,       // %1 the summary
  AdifImportEmpty,
  WsjtxSettingsNotSaved,  // %1 the settings file
  WsjtxContactNotSaved,   // %1 the callsign, %2 the reason
  RigSettingsNotSaved,    // %1 the settings file
  StationNotSaved,        // %1 the settings file
  LocatorRefused,         // %1 the text typed as the station's locator
  CallWithoutEntity,      // the strip's words for a call no entity has (no %)
  CountryDataLoading,     // the strip's words while the country file is being read (no %)
  AdifNoCallNoDate,       // why a record is no contact (no %)
  AdifTooManyFields,      // %1 the most fields a record may have
  AdifHeaderNotClosed,    // why a record inside an unclosed ADX header is refused (no %)
  AdifImportStoppedAt,    // %1 the record, %2 the storage engine's message
  AdifImportStopped,      // %1 the record, %2 the storage engine's message, %3 the summary
  AdifExportDoneAscii,    // %1 the file, %2 contacts written, %3 contacts with Cyrillic
  WsjtxContactsNotSaved,  // status bar: %1 contacts not saved since the notice, %2 the last one
  NotRegularFile,         // the reason a pipe or a device is refused (follows a colon)
  AdifFieldTooLong,       // why a record is refused: a value past the longest kept (no %)
  AdifEndsInField,        // why a record is refused: the file ends inside a value (no %)
  AdifEndsInRecord,       // why a record is refused: the file ends inside an ADX record (no %)
  AdifNoDate,             // why a record is no contact (no %)
  AdifBadDate,            // why a record is no contact: %1 the date as written (20 bytes at most)
  LogNotOpen,             // why nothing can be added: the log is not open (no %)
  FileBusy,               // why an exchange file is refused: another program holds it
  FileNotFound,           // why an exchange file is refused: it is not there
  FileNoAccess,           // why an exchange file is refused: no permission
  DiskFull,               // why a write failed: no room on the disk
  FileTooLarge,           // why a write failed: the file reached its largest size
  FileIsFolder,           // why an exchange file is refused: it is a folder
  JurnalNotOpened,        // why a headless exchange did nothing: the log would not open
  ExchangeNotOpened,      // %1 the file, %2 the reason (reading)
  ExchangeNotOpenedToWrite,  // %1 the file, %2 the reason
  ExchangeWriteFailed,       // %1 the file, %2 the reason
  ExchangeReadFailed,        // %1 the file, %2 the reason
  JurnalReadFailed,          // %1 the storage engine's message
  KeysNotBuilt,              // %1 the storage engine's message
  TxtImportStoppedAt,        // %1 the line, %2 why, %3 contacts added
  TxtImportTornLine,         // %1 the last line, cut off
  AdifImportCounts,          // %1 added, %2 duplicates skipped, %3 failures
  AdifImportFirstFailure,    // %1 the record, %2 why
  CountryFileNotRead,        // %1 the country file, %2 the reason
  CountryFileTooLarge,       // %1 the country file, %2 the largest size in MiB
  CountryFileForeign,        // %1 the file: neither layout of the country file
  CountryFileBadLine,        // %1 the country file, %2 the line, %3 what is wrong there
  CountryFileNoEntities,     // %1 the country file
  CountryFieldCount,         // what is wrong: %1 fields found, %2 fields expected
  CountryBadNumber,          // what is wrong: %1 the field's number, %2 the text as written
  CountryBadContinent,       // what is wrong: %1 the text
  CountryBadPrefix,          // what is wrong: %1 the prefix or callsign as written
  CountryNoPrefixes,         // what is wrong: an entity without a ';' ending its prefixes (no %)
  CountryBadText,            // what is wrong: bytes that are no text (no %)
  CountryFileRefused,        // notice: %1 the operator's file (unused), %2 why, %3 the file used
  NoCountryData,             // notice: %1 the packaged file
  NoCountryDataShort,        // the strip's words when no country file could be read (no %)
  StatusNewCountry,          // the call's entity was never worked (no %)
  StatusNewOnBand,           // the entity was never worked on this band (no %)
  StatusNewModeOnBand,       // the entity was never worked on this band in this mode (no %)
  StatusWorkedBefore,        // %1 contacts with this callsign
  StatusConfirmed,           // a contact of the entity has the paper QSL received (no %)
  ResolveFailed,             // %1 the storage engine's message
  ResolveDone,               // %1 contacts resolved
  ResolveNoCountryData,      // nothing resolved: no country file could be read (no %)
  // The storage's own words (English, as the storage engine's messages), shown after a colon:
  StoreDuplicateKey,    // %1 the engine's message: the write would repeat a unique key
  StoreNotOpen,         // the file is not open
  StoreRecordNotFound,  // the record changed or deleted is not there
  StoreReadOnly,        // the file takes no writes
  TotalsLogNotRead,     // %1 the engine's message: the log was not read to its end
  WsjtxLogReadOnly,     // why WSJT-X's contact was not added: the log takes no writes
  WsjtxLogNotOpened,    // why WSJT-X's contact was not added: %1 the engine's message
  WsjtxNoContact,       // why nothing was added: the logged-ADIF message holds no contact
  WsjtxContactLogged,   // status bar: %1 the callsign of the contact added
  ConfirmSummary,       // %1 confirmed, %2 confirmed before, %3 ambiguous, %4 not found, %5 file
  ConfirmAllFound,      // %1 confirmed, %2 confirmed before, %3 ambiguous (nothing unmatched)
  ConfirmNotOpened,     // %1 the file, %2 the reason
  ConfirmNotAReport,    // %1 the file: no ADIF record in it (an HTML page, an empty file)
  ConfirmFailed,        // %1 the storage engine's message; nothing of the slice was marked
  ConfirmUnmatchedNotSaved,  // %1 the file, %2 the reason
  ClusterNoHost,             // the DX cluster has no node set (no %)
  ClusterConnecting,         // %1 the node as host:port
  ClusterConnected,          // %1 the node, %2 the login callsign
  ClusterReconnecting,       // %1 the node, %2 why the link ended, %3 seconds to the next try
  ClusterNoLoginCall,        // neither the cluster's nor the station's callsign is set (no %)
  ClusterNotSaved,           // %1 the settings file
  ConfirmSettingsNotSaved,   // %1 the settings file
  LotwTqslMissing,           // %1 the program looked for
  LotwNoLocation,            // [LoTW] Location is empty (no %)
  LotwNothingToSend,         // every contact is marked as sent (no %)
  LotwNothingSignable,       // %1 unsent contacts, none of them can be signed
  LotwUploaded,              // %1 contacts uploaded and marked, %2 the date
  LotwSkippedNote,           // %1 contacts left out: no callsign, date, time, band or mode
  LotwChangedNote,           // %1 contacts changed or removed while tqsl ran: not marked
  LotwFailed,                // %1 what the exit code means, %2 the code, %3 tqsl's own message
  LotwNotStarted,            // %1 the program, %2 why
  LotwCancelled,             // the operator stopped tqsl (no %)
  LotwNotCollected,          // %1 the storage engine's message
  LotwNotMarked,             // %1 the storage engine's message: uploaded, but not marked
  LotwNotWritten,            // %1 the file, %2 why
  LotwRunning,               // progress: %1 contacts being signed and uploaded
  LotwExit1,                 // tqsl's exit codes, each what it means (no %)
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
  LotwExitOther,        // a code tqsl does not document (255: it could not open its window)
  LotwExitCrashed,      // tqsl ended without an exit code
  QslLabelsMarkSent,    // the question after the labels were printed (no %)
  QslLabelsNotMarked,   // %1 the storage engine's message; no card was marked sent
  QslLabelsSkipped,     // %1 contacts marked sent, %2 contacts deleted meanwhile
  QslLabelsBadMargins,  // %1 the smallest label width, %2 height in mm
  QslLabelsBadDate,     // %1 the text that is no date
  QslLabelsNoCallsign,  // labels for a callsign, none typed (no %)
  StatsNotSaved,        // %1 the PNG or PDF file of the statistics
  StatsNotRead,         // %1 why the log could not be read for the statistics
  StatsNotADate,        // %1 the text typed as a date of the statistics' period
  // The storage's own words (English), continued:
  StoreFileNotFound,         // the file is not there
  StoreAccessDenied,         // the file refuses the access asked for
  StoreEmptyCopy,            // a copy to put back is an empty database: %1 the table it lacks
  StoreNoRoomForKeys,        // a load's keys found no room on the disk
  StoreNoRoomLoadRemoved,    // the same, and the records of the load were removed again
  StorePathFailed,           // %1 a file or folder, %2 the engine's or the system's message
  LogLockHeld,               // the data folder's lock is held by another program
  BackupNoLog,               // %1 the JURNAL file that is not there
  RestoreNoSuchFile,         // %1 the backup named
  RestoreFolder,             // %1 the backup named: a folder
  RestoreNotRegular,         // %1 the backup named: a pipe, a device or a socket
  RestoreNotSound,           // %1 the backup, %2 what the engine's check found
  RestoreNotOpenable,        // %1 the backup, %2 why opening the log would refuse it
  RestoreAsideFailed,        // %1 why the current log could not be backed up first
  WsjtxListening,            // the receiving status: %1 the UDP port listened on
  WsjtxBadAddress,           // %1 the address typed, which is no IP address
  ReportPage,                // the word before a report page's number (no %)
  ClusterNoAnswer,           // why a link ended: the node did not answer in time (no %)
  ClusterClosedByNode,       // why a link ended: the node closed it (no %)
  ClusterOffline,            // the spots window's state while no link is wanted (no %)
  ClusterNotSent,            // %1 the command that could not be sent: no link
  ClusterSpotNoCall,         // a spot to send lacks its callsign or frequency (no %)
  SpotWorked,                // a spot's status: entity worked on the band in the mode (no %)
  CallbookNotFound,          // %1 the callsign the callbook does not know
  CallbookWrongLogin,        // the service refused the user name or password (no %)
  CallbookNoNetwork,         // %1 the network's own message
  CallbookTimeout,           // %1 seconds waited
  CallbookBadAnswer,         // %1 what is wrong with the service's XML
  CallbookDtdRefused,        // the answer held a document type declaration (no %)
  CallbookTooLarge,          // %1 the largest answer taken, in KB
  CallbookServiceError,      // %1 the service's own message
  CallbookNoPassword,        // no password has been stored (no %)
  CallbookNoService,         // [Callbook] Service is none (no %)
  CallbookLoggedIn,          // %1 the service, %2 the user
  CallbookPasswordInFile,    // %1 the file the password is kept in (no secret store)
  CallbookPasswordInStore,   // the password is in the desktop's secret store (no %)
  CallbookPasswordNotSaved,  // %1 the reason
  CallbookNotSaved,          // %1 the settings file
  ServerUriNoScheme,         // the server's address does not start with postgresql:// (no %)
  ServerUriBadCharacter,     // a blank or control character in the address (no %)
  ServerUriBadEscape,        // %1 the broken %XX escape
  ServerUriBadHost,          // %1 the host part that is no host
  ServerUriBadPort,          // %1 the port as written
  ServerUriBadParameter,     // %1 the parameter that is not name=value
  ServerUriHasPassword,      // the address carries a password (no %)
  ServerEmptyIsLocal,        // «Проверить» with no address: the data folder's log (no %)
  ServerReady,               // the server answered and holds the log (no %)
  ServerChosenNextStart,     // %1 the server's address, used from the next start
  LocalChosenNextStart,      // the data folder's log again from the next start (no %)
  ServerNotSaved,            // %1 the settings file
  ServerPasswordNotSaved,    // %1 the reason
  ServerPasswordInFile,      // %1 the file the password is kept in (no secret store)
  ServerPasswordInStore,     // the password is in the desktop's secret store (no %)
  ServerUriInvalid,          // %1 the address as given, %2 what libpq found wrong with it
  ServerNoAnswer,            // %1 the server (host:port) that did not answer in time
  ServerPasswordRefused,     // %1 the user, %2 the server's words
  ServerForeignDatabase,     // %1 what was found (the server's or the check's words)
  ServerOtherVersion,        // %1 the version of the server log, %2 the version of the program
  ServerNoLog,               // the database holds no log yet: server-init makes it (no %)
  ServerFailed,              // %1 the server's message
  ServerLinkLost,            // %1 libpq's message: the link to the server broke
  ServerLogNotEmpty,         // %1 contacts the server log holds: a copy into it is refused
  ServerPushFailed,          // %1 why; nothing was copied, the server log stays empty
  ServerPullFailed,          // %1 why; nothing was copied, the folder's log stays empty
  ServerFolderNotEmpty,      // %1 contacts, %2 totals the data folder's log holds already
  ServerBadRow,              // %1 the server's table whose row is not what the program wrote
  ContactRemovedMeanwhile,   // a change saved over a contact removed since the form opened it
  ContactRemovedBeforeDelete,     // a delete of a contact removed since the form opened it
  ContactChangedMeanwhile,        // %1 the fields as now stored: write this version over them?
  ContactDeleteChangedMeanwhile,  // %1 the fields as now stored: delete the contact all the same?
  ServerChangedMeanwhile,  // %1 callsign, %2 date: a change made here refused, changed elsewhere
  ServerRemovedMeanwhile,  // %1 callsign, %2 date: a change made here refused, removed elsewhere
  LinkBothHold,            // %1 contacts of the folder, %2 of the server: neither copied
  LinkOtherLog,            // the folder is a copy of another server log (no %)
  LinkNotLinked,           // the folder is no copy of a server log yet: server-link (no %)
  LinkSingleStation,       // the folder's log cannot be written, so it cannot be linked (no %)
  LinkDown,                // no link to the server now: changes wait in the folder (no %)
};

struct MessageText {
  const char* title;
  const char* text;
};

// The title and text of `code`, placeholders unfilled.
MessageText messageText(MessageCode code);
// The text of `code` with %1, %2… replaced by `values` (inserted once, never rescanned).
std::string messageWith(MessageCode code, std::initializer_list<std::string_view> values);
std::string messageWithAll(MessageCode code, const std::vector<std::string>& values);
// `pattern` with %1, %2… replaced by `values`, as above: for other tables of texts.
std::string fillPlaceholders(std::string_view pattern,
                             std::initializer_list<std::string_view> values);

}  // namespace jurnal
