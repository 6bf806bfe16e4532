// The table of jurnal-cli subcommands: one declaration and one line per command.
#include <iterator>

#include "cli/clicommand.h"

namespace jurnal::cli {

// Each command's function is declared here and defined in its own file: runConfirm, runExport and
// runGenerate are defined in confirmcommand.cpp, exportcommand.cpp and generatecommand.cpp. Each
// one receives the arguments that follow the command name. The ones defined there return kExitOk,
// kExitUsage or kExitFailed. Both tables below refer to these functions by address, so the
// declarations must come before kLinkCommands and cliCommands().
int runGenerate(const std::vector<std::string>& args);
int runExport(const std::vector<std::string>& args);
int runImport(const std::vector<std::string>& args);
int runReport(const std::vector<std::string>& args);
int runTotals(const std::vector<std::string>& args);
int runBackup(const std::vector<std::string>& args);
int runRestore(const std::vector<std::string>& args);
int runRig(const std::vector<std::string>& args);
int runWho(const std::vector<std::string>& args);
int runResolve(const std::vector<std::string>& args);
int runConfirm(const std::vector<std::string>& args);
int runSpots(const std::vector<std::string>& args);
int runLotwUpload(const std::vector<std::string>& args);
int runStats(const std::vector<std::string>& args);
int runAwards(const std::vector<std::string>& args);
int runCallbook(const std::vector<std::string>& args);
int runServerInit(const std::vector<std::string>& args);
int runServerPush(const std::vector<std::string>& args);
int runServerPull(const std::vector<std::string>& args);
// runServerLink and runServerSync are used only in kLinkCommands. The main table in cliCommands()
// never names them.
int runServerLink(const std::vector<std::string>& args);
int runServerSync(const std::vector<std::string>& args);

namespace {

// A position's copy of the club log, apart from the table below to keep its function short.
const CliCommand kLinkCommands[] = {
    {"server-link", "URI",
     "make the working directory's log this position's copy of the club log on the server of "
     "URI (an\n"
     "      empty log takes the server's, a log holding contacts fills an empty server log), "
     "then one\n"
     "      round as server-sync",
     runServerLink, true},
    {"server-sync", "URI",
     "one round of the linked copy: send its waiting changes, take the server's; prints "
     "sent, received,\n"
     "      removed, conflicts and pending, TAB-separated with their counts, a line each",
     runServerSync},
};

// The table comes in by value, and the two link commands are appended at its end before it is
// returned. So in cliCommands() they follow server-pull, and any walk over the vector meets them
// last. For example, the main list's 18 entries become 20, with server-link at index 18 and
// server-sync at index 19.
std::vector<CliCommand> withLinkCommands(std::vector<CliCommand> all) {
  // std::begin and std::end on the plain array are why <iterator> is included. The array's size is
  // fixed where it is defined, so adding a third link command needs no change here.
  all.insert(all.end(), std::begin(kLinkCommands), std::end(kLinkCommands));
  return all;
}

}  // namespace

// The table is a function-local static. It is built once, on the first call, and C++ makes that
// first initialisation thread-safe. Every later call returns a reference to the same vector, which
// lives until the program ends. Each entry gives the command name, its argument synopsis, a
// description and its function. Only restore and server-link also set a fifth field, to true. A
// description that runs over several lines breaks with a newline followed by six spaces, so its
// later lines are indented under the first.
const std::vector<CliCommand>& cliCommands() {
  // The braced list becomes a temporary vector that initialises withLinkCommands' by-value
  // parameter. Entries keep the order written here, and the link commands are appended after them.
  static const std::vector<CliCommand> kCommands = withLinkCommands({
      {"generate", "--count N [--seed S]",
       "add N synthetic contacts to JURNAL in the working directory", runGenerate},
      {"export", "[FILE | FILE.adi|.adif|.adx [--from D.M.YYYY] [--to D.M.YYYY]]",
       "write the whole log as text to FILE (jurnal.txt in the working directory by default), or "
       "the contacts\n"
       "      of a date range to an ADIF file",
       runExport},
      {"import", "[FILE | FILE.adi|.adif|.adx]",
       "add every record of the text file FILE (jurnal.txt in the working directory by default), "
       "or of an ADIF\n"
       "      file (duplicates skipped), to the log",
       runImport},
      {"report",
       "date --from D.M.YYYY --to D.M.YYYY | band | radio --radio CALL | diplom --diplom NAME | "
       "labels\n"
       "      [--from D.M.YYYY] [--to D.M.YYYY] [--layout 3x7|3x8|2x7], then --pdf FILE",
       "print a journal report, or QSL labels (the cards not sent yet, or those of the period), "
       "of the\n"
       "      working directory's log to a PDF file",
       runReport},
      {"totals", "",
       "rebuild BONUS from JURNAL in the working directory and print each diploma's total",
       runTotals},
      {"backup", "[DEST]",
       "copy JURNAL.db and BONUS.db consistently, even while the log is in use, into DEST or into "
       "backup/ of\n"
       "      the log's folder (the newest [Backup] Keep sets are kept there, 10 by default)",
       runBackup},
      {"restore", "FILE",
       "put the backup FILE (its JURNAL or BONUS file) back as the log, after saving the current "
       "log into\n"
       "      backup/; refused while the log book or another jurnal-cli has the log open",
       runRestore, true},
      {"resolve", "",
       "resolve the DXCC entity, zones, continent and WPX prefix of every contact again (after a "
       "new country\n"
       "      file); values an imported ADIF file brought are kept",
       runResolve},
      {"confirm", "FILE.adi|.adif|.adx",
       "mark the contacts a LoTW report or an eQSL inbox file confirms; the records not found go "
       "to\n"
       "      unmatched-YYYYmmdd-HHMMSS.adi in the log's folder",
       runConfirm},
      {"rig", "",
       "read the transceiver of ./config.ini once and print its frequency (MHz) and mode", runRig},
      {"spots", "[--count N] [--timeout S]",
       "connect to the DX cluster of ./config.ini and print the next N spots (10 by default), "
       "TAB-separated:\n"
       "      HHMM FREQ_KHZ DXCALL DXCC BAND STATUS SPOTTER, STATUS one of NEW, NEW-BAND, "
       "NEW-MODE,\n"
       "      WORKED, CONFIRMED; exit 1 when the node cannot be reached or S seconds pass first",
       runSpots},
      {"who", "[--locator LOC] CALL... | --version",
       "print each callsign's DXCC entity, continent, zones, WPX prefix and the file's English "
       "name of the\n"
       "      entity, TAB-separated, with distance (km) and bearing (degrees) from LOC or "
       "[Station]\n"
       "      Locator; --version: the country file in use and its version",
       runWho},
      {"lotw-upload", "",
       "sign the contacts not yet sent to LoTW with TrustedQSL's tqsl (station location [LoTW] "
       "Location of\n"
       "      ./config.ini) and upload them; on success they are marked as sent, on any other "
       "end nothing is",
       runLotwUpload},
      {"stats", "[--from D.M.YYYY] [--to D.M.YYYY]",
       "print the contacts of the log (or of the period) per year, band and mode, TAB-separated:\n"
       "      a heading line (YEAR, BAND or MODE, then CONTACTS), a line per value, ALL with the "
       "sum",
       runStats},
      {"awards", "dxcc|waz|wac|wpx|itu|r15r|challenge [--mode all|cw|phone|data]",
       "print the award's items worked and confirmed on each band that has contacts counting "
       "for it, then\n"
       "      ALL, TAB-separated: BAND WORKED CONFIRMED (BAND as ADIF writes it, 20M); challenge: "
       "the DXCC\n"
       "      entities of each band from 160M to 6M without 60M, ALL their sums (the band-points)",
       runAwards},
      {"callbook", "CALL... | --set-password",
       "look each callsign up in the callbook of ./config.ini (kept answers first) and print\n"
       "      CALL NAME QTH GRID DXCC SOURCE, TAB-separated, SOURCE one of hamqth, qrz, cache; "
       "exit 1 "
       "when a\n"
       "      call could not be looked up; --set-password: store the password read from standard "
       "input",
       runCallbook},
      {"server-init", "URI",
       "make the club log in the PostgreSQL database of the libpq connection URI (once; a "
       "second run does\n"
       "      nothing); the password comes from ~/.pgpass",
       runServerInit},
      {"server-push", "URI",
       "copy the working directory's log into the empty club log on the server of URI",
       runServerPush},
      {"server-pull", "URI",
       "copy the club log on the server of URI into the working directory's empty log",
       runServerPull},
  });
  // Callers hold a reference to the static, so they must not keep copies of it expecting later
  // changes; the table never changes after it is built.
  return kCommands;
}

}  // namespace jurnal::cli
