// The tables of a position's copy of the club's server log, kept in JURNAL.db beside the contacts
// (plain tables, readable with the sqlite3 tool; a single station's log never has them):
//   jurnal_link    one row: the server log's id and the last server version applied here
//   jurnal_uid     per contact: its uid (made here at insert, or the server's) and the server
//                  version the copy shows (NULL: never sent)
//   jurnal_outbox  the changes made here and not yet on the server, in order (n): op 'insert',
//                  'update' or 'remove', base = the version the change was made on, edits = how
//                  often a waiting entry took a later change of its contact, gone_* = a removed
//                  contact's fields
// Every write to a linked log records its changes in jurnal_outbox through triggers of the file
// itself, made when the folder is linked (so a connection opened before that records too, and
// so does the sqlite3 tool), in the transaction of the change: an insert makes the uid and queues
// it; a change of a contact whose insert or change still waits only counts in its `edits`; a
// removal of a contact never sent drops its insert and sends nothing, else replaces its waiting
// change by the removal. Changes of the kept fields (jurnal_extra) count as changes of their
// contact; places (jurnal_country) are not watched: each position resolves its own copy. The link's
// own connection writes what came from the server with a row in jurnal_applying for the length of
// its transaction (no other connection ever sees it), and the triggers leave those writes alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

struct sqlite3;

namespace jurnal {

class LinkedCopy {
 public:
  static constexpr const char* kLinkTable = "jurnal_link";
  static constexpr const char* kUidTable = "jurnal_uid";
  static constexpr const char* kOutboxTable = "jurnal_outbox";
  // A removal's entry keeps the removed contact's fields, in the order of JurnalFile's columns,
  // for the report of a refused removal.
  static constexpr const char* kGoneColumns =
      "gone_date, gone_uts, gone_band, gone_radio, gone_rss, gone_rsr, gone_qth, gone_operator,"
      " gone_diplom, gone_bonus, gone_remarks, gone_qsl_res, gone_qls_send";

  // A new contact's uid, as an SQL expression: 32 hex digits, the first 12 the milliseconds since
  // 1970 at its making, the other 20 random. Made in time order, new uids go to the end of the uid
  // keys (here and on the server) rather than all over them: a random uid made an import of
  // 100 000 contacts into a copy of a million write most pages of that key again.
  static constexpr const char* kNewUidSql =
      "printf('%012x', CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER))"
      " || lower(hex(randomblob(10)))";

  // True when the log has jurnal_link.
  static bool isLinked(sqlite3* db);
  // Makes the tables, their keys and the triggers (inside the caller's transaction).
  static Result createTables(sqlite3* db);
  // The triggers (name, CREATE TRIGGER as stored), for the check of the file's schema.
  static std::vector<std::pair<std::string, std::string>> triggers();
  // Replaces, all at once, the insert trigger of a copy linked before uids were made in time
  // order (nothing for any other log).
  static Result upgradeTriggers(sqlite3* db);
  // Inside a transaction of the link's own connection: its writes are not queued, until
  // endApplying() (before the commit). Nothing for a log that is no copy.
  static Result beginApplying(sqlite3* db);
  static Result endApplying(sqlite3* db);
  // Entries waiting in jurnal_outbox (0 for a log that is no copy).
  static std::int64_t pending(sqlite3* db);
};

}  // namespace jurnal
