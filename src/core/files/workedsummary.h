// How many contacts the log holds of each entity on each band in each mode with each set of
// confirmations: the table jurnal_seen in JURNAL.db, at most a few thousand rows however long the
// log. The new-one questions asked on every keystroke (entity worked? on this band? in this mode?
// confirmed?) and the spot colours read it instead of the million rows of jurnal_country, and it
// replaces the keys jurnal_country would otherwise need: an index costs every contact of a load a
// sort entry, a summary costs a count.
//
// Triggers on jurnal_country keep it: a row added counts, a row removed uncounts, a row whose
// entity, band, mode or confirmations change moves its count. A load into an empty log drops the
// triggers (suspend) and counts every row once when it ends (resume); a log whose triggers are
// missing (a load that never ended, a log made before the summary) is counted again on opening.
//   WorkedSummary::resume(db);    // made or counted again when needed, triggers in place
//   WorkedSummary::suspend(db);   // a load begins
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

struct sqlite3;

namespace jurnal {

class WorkedSummary {
 public:
  static constexpr const char* kTableName = "jurnal_seen";

  // Makes the table when missing; counts every row of jurnal_country again when `recount` or
  // when the triggers are not all there, then puts the triggers back. Inside the caller's
  // transaction, if any.
  static Result resume(sqlite3* db, bool recount = false);
  // Drops the triggers: rows written until resume() are not counted one by one.
  static Result suspend(sqlite3* db);
  // True when the table and all its triggers are there.
  static bool installed(sqlite3* db);
  // The triggers (name, CREATE TRIGGER as SQLite keeps it): the only ones a log may hold.
  static std::vector<std::pair<std::string, std::string>> triggers();
};

}  // namespace jurnal
