// The server side of the positions' exchange: every change a position sends, in order and under
// the log's write lock, and every change made since a given point, for a position to apply to
// its own copy. Each contact carries `uid`, the id the position that logged it gave it (an insert
// of a uid the server already holds stores nothing a second time), and `seq`, its version: a
// number drawn from one sequence at every insert and change, so that "changed since N" is a
// range of one index. Removed contacts leave their uid and the seq of their removal behind.
// Writes take the log's write lock for their transaction, so versions become visible in the
// order they were drawn and no reader skips one; every write transaction notifies the channel
// `jurnal` at its commit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/contactcountries.h"
#include "core/records.h"
#include "core/result.h"

namespace jurnal {

class PgConnection;

// One contact as the server holds it.
struct ServerContact {
  std::string uid;
  std::int64_t seq = 0;  // its version on the server
  JurnalRecord record;
  std::vector<std::pair<std::string, std::string>> extras;  // ADIF field name, value
  std::optional<ContactPlace> place;                        // none: the server holds no place
};

enum class FeedOp { Insert, Update, Remove };

// One change a position sends. Update and Remove name the version the position's copy showed
// (`base`); the server refuses them when its contact has another version or is gone.
struct FeedChange {
  FeedOp op = FeedOp::Insert;
  std::int64_t base = 0;
  ServerContact contact;  // Insert, Update: everything; Remove: only uid
};

enum class FeedOutcome {
  Stored,            // written; `seq` is the contact's new version (Remove: of the removal)
  AlreadyStored,     // an Insert of a uid already there: nothing written; `seq` is its version
  ChangedMeanwhile,  // Update/Remove refused: another position changed the contact first
  RemovedMeanwhile,  // Update/Remove refused: the contact is no longer on the server; an
                     // Insert of a uid the server removed is not stored again either
};

struct FeedResult {
  FeedOutcome outcome = FeedOutcome::Stored;
  std::int64_t seq = 0;
};

// What changed after a version: contacts added or changed (their current state) and uids
// removed, each with its version, both ordered by version, all of them at most `upTo`.
struct FeedChanges {
  std::vector<ServerContact> changed;
  std::vector<std::pair<std::string, std::int64_t>> removed;  // uid, version of the removal
  std::int64_t upTo = 0;  // the next call asks for changes after this
  bool more = false;      // the limit cut the answer: ask again at once
};

class ServerFeed {
 public:
  // The channel every write notifies at its commit.
  static constexpr const char* kChannel = "jurnal";
  // The channel of the diploma totals' writes.
  static constexpr const char* kTotalsChannel = "jurnal_totals";

  // `db` connected to a server log of this version.
  explicit ServerFeed(PgConnection& db) : m_db(db) {}

  // Sends `changes` in one transaction under the log's write lock, in order; `results` gets one
  // entry per change. A refused Update/Remove is an outcome, not a failure; a failure (lost
  // link, server error) rolls the whole transaction back and `results` is then empty.
  Result send(const std::vector<FeedChange>& changes, std::vector<FeedResult>& results);
  // Changes with versions after `after`, at most `limit` contacts (removals count too).
  Result changesSince(std::int64_t after, int limit, FeedChanges& out);
  // The contact of the server's id `id` as it stands, with its kept fields and place; none when
  // the log holds no such contact.
  Result contact(std::int64_t id, std::optional<ServerContact>& out);
  // The latest version the server log holds (0: none yet).
  Result lastVersion(std::int64_t& out);
  // The server log's identity, drawn once when it was made; a position linked to another log
  // refuses to mix them.
  Result logId(std::string& out);

  // LISTEN on the channel (another of ours: `channel`). The caller waits on the connection's
  // socket.
  Result listen(const char* channel = kChannel);
  // Reads what arrived on the socket, and what libpq read meanwhile with an answer; true when a
  // notification of the channel from another connection was among it.
  // A lost link is a failure.
  Result takeNotifications(bool& notified, const char* channel = kChannel);

 private:
  PgConnection& m_db;
};

}  // namespace jurnal
