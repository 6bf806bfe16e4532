// Which contacts the log book's own connections changed, for windows that keep totals of the
// whole log and follow it contact by contact instead of reading it again. Every connection of
// JurnalFile that writes notes the row ids its statements touch in jurnal and jurnal_country
// and publishes them when its transaction is committed (a rollback forgets them); a reader asks
// for what came after the sequence number it last saw:
//   std::vector<std::int64_t> ids;
//   if (!ContactChanges::shared().since(mySeq, ids, mySeq)) readEverythingAgain();
// Only the last kKept changes are kept, and a transaction of more than kLargest changes (a load,
// a resolution pass) is published as "too many": the reader then reads the whole log again.
// Writes of other processes never appear here; a reader sees them by PRAGMA data_version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct sqlite3;

namespace jurnal {

class ContactChanges {
 public:
  static constexpr std::size_t kKept = 65536;
  static constexpr std::size_t kLargest = 4096;

  static ContactChanges& shared();

  // The contacts of one committed transaction; `tooMany` when the writer stopped noting them.
  void publish(const std::vector<std::int64_t>& ids, bool tooMany);
  // The newest sequence number.
  std::uint64_t sequence() const;
  // The contacts changed after `seq` (repeats possible) into `ids`, and the newest sequence
  // number into `now`. False when some of them are no longer known: read everything again.
  bool since(std::uint64_t seq, std::vector<std::int64_t>& ids, std::uint64_t& now) const;

 private:
  struct Entry {
    std::uint64_t seq;
    std::int64_t id;  // -1: too many to note
  };
  mutable std::mutex m_mutex;
  std::deque<Entry> m_entries;
  std::uint64_t m_sequence = 0;
};

// The hooks of one writing connection: what its statements touch, published on commit.
class ContactChangeHooks {
 public:
  ContactChangeHooks() = default;
  ContactChangeHooks(const ContactChangeHooks&) = delete;
  ContactChangeHooks& operator=(const ContactChangeHooks&) = delete;
  ~ContactChangeHooks() { detach(); }

  void attach(sqlite3* db);
  void detach();

 private:
  static void rowChanged(void* self, int op, const char* database, const char* table,
                         std::int64_t rowid);
  static int walWritten(void* self, sqlite3* db, const char* database, int frames);
  static void rolledBack(void* self);

  sqlite3* m_db = nullptr;
  std::vector<std::int64_t> m_pending;
  bool m_tooMany = false;
};

}  // namespace jurnal
