// The tables of a position's copy of the club's server log, kept in JURNAL.db beside the contacts
// (plain tables, readable with the sqlite3 tool; a single station's log never has them):
//   jurnal_link    one row: the server log's id and the last server version applied here
//   jurnal_uid     per contact: its uid (made here at insert, or the server's) and the server
//                  version the copy shows (NULL: never sent)
//   jurnal_outbox  the changes made here and not yet on the server, in order (n): op 'insert',
//                  'update' or 'remove', base = the version the change was made on, edits = how
//                  often a waiting entry took a later change of its contact, gone = a removed
//                  contact's fields (a JSON array in the order of JurnalFile's columns)
// Every writing connection of a linked log records its changes in jurnal_outbox through
// TEMPORARY triggers of its own (made by attachTriggers when it opens), in the transaction of
// the change: an insert makes the uid and queues it; a change of a contact whose insert or
// change still waits only counts in its `edits`; a removal of a contact never sent drops its
// insert and sends nothing, else replaces its waiting change by the removal. Changes of the
// kept fields (jurnal_extra) count as changes of their contact; places (jurnal_country) are not
// watched: each position resolves its own copy.
#pragma once

#include <cstdint>
#include <string>

#include "core/result.h"

struct sqlite3;

namespace jurnal {

class LinkedCopy {
 public:
  static constexpr const char* kLinkTable = "jurnal_link";
  static constexpr const char* kUidTable = "jurnal_uid";
  static constexpr const char* kOutboxTable = "jurnal_outbox";

  // True when the log has jurnal_link.
  static bool isLinked(sqlite3* db);
  // Makes the three tables and their keys (inside the caller's transaction).
  static Result createTables(sqlite3* db);
  // Makes this connection's temporary triggers (nothing when they are there already).
  static Result attachTriggers(sqlite3* db);
  // Entries waiting in jurnal_outbox (0 for a log that is no copy).
  static std::int64_t pending(sqlite3* db);
};

}  // namespace jurnal
