// A position's link to the club's server log. The position keeps a full copy of the server log
// in its data folder (JURNAL.db, as a single station's log): every window, report, export,
// award, confirmation and cluster status reads that copy exactly as it reads a single station's
// log, and a link that drops stops nothing but the exchange. Beside the contacts the copy keeps
//   jurnal_link    one row: the server log's id and the last version applied here,
//   jurnal_uid     per contact: its uid and the server version the copy shows (NULL: not sent),
//   jurnal_outbox  the changes made here and not yet on the server, in order.
// Every write to a linked log records its inserts, changes and removals (of the contact and its
// kept fields) in jurnal_outbox through triggers of the file itself, in the same transaction as
// the change; the link applies what came from the server marked as its own, so nothing it applies
// is sent back.
// A place recomputed from the country file is not a change to send: each position resolves its
// own copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/result.h"

namespace jurnal {

class JurnalFile;
class PgConnection;

// What one round moved.
struct SyncCounts {
  std::int64_t sent = 0;      // changes the server took
  std::int64_t received = 0;  // contacts added or changed here from the server
  std::int64_t removed = 0;   // contacts removed here because the server removed them
};

// A change made here that the server refused: another position changed or removed the contact
// first. The copy shows the server's state; what was made here is reported, not kept.
struct SyncConflict {
  bool removedMeanwhile = false;  // false: changed meanwhile
  JurnalRecord mine;              // the contact as it was changed here (removal: as it was)
};

class ServerSync {
 public:
  // `dataFolder` holds the position's copy; `uri` and `password` as for PgConnection::connect.
  ServerSync(std::string dataFolder, std::string uri, std::string password = {});
  ~ServerSync();
  ServerSync(const ServerSync&) = delete;
  ServerSync& operator=(const ServerSync&) = delete;

  // Connects (at most the connect timeout), checks the server log's version and LISTENs. The
  // first link of a folder: an empty copy takes the whole server log; a copy holding contacts
  // fills an empty server log; both holding contacts and never linked are refused untouched;
  // a copy linked to another server log is refused untouched.
  Result connect();
  bool isConnected() const;
  void disconnect();
  // The connection's socket, to wait on for notifications (-1: not connected).
  int socket() const;

  // Sends what jurnal_outbox holds, in order, in batches; each change leaves the outbox in the
  // transaction that records the server's answer, so a link lost at any point sends nothing
  // twice and loses nothing.
  Result sendPending(SyncCounts& counts);
  // Applies the server's changes since the last version applied here, in batches, each in one
  // transaction of the copy.
  Result receive(SyncCounts& counts);
  // Reads the socket; true when another position wrote meanwhile (then receive()).
  Result takeNotifications(bool& notified);
  // The changes the server refused since the last call.
  std::vector<SyncConflict> takeConflicts();

  // Changes made here and not yet on the server (works without a link).
  std::int64_t pendingCount();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

// True when the log open in `file` is a linked copy (it holds jurnal_link).
bool isLinkedCopy(JurnalFile& file);
// Changes of the open linked copy not yet on the server (0 for a log that is no copy).
std::int64_t unsentChanges(JurnalFile& file);

}  // namespace jurnal
