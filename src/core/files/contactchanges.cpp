// The change notes of the log book's connections and the process's list of them.
#include "core/files/contactchanges.h"

#include <sqlite3.h>

#include <cstring>

namespace jurnal {
namespace {

// SQLite's own automatic checkpoint after a commit grows the write-ahead log past this many
// pages; the commit hook below takes its place, so it checkpoints as SQLite would.
constexpr int kAutoCheckpointPages = 1000;

}  // namespace

ContactChanges& ContactChanges::shared() {
  static ContactChanges changes;
  return changes;
}

void ContactChanges::publish(const std::vector<std::int64_t>& ids, bool tooMany) {
  if (ids.empty() && !tooMany) return;
  const std::lock_guard lock(m_mutex);
  if (tooMany) {
    m_entries.push_back({++m_sequence, -1});
  } else {
    for (const std::int64_t id : ids) m_entries.push_back({++m_sequence, id});
  }
  while (m_entries.size() > kKept) m_entries.pop_front();
}

std::uint64_t ContactChanges::sequence() const {
  const std::lock_guard lock(m_mutex);
  return m_sequence;
}

bool ContactChanges::since(std::uint64_t seq, std::vector<std::int64_t>& ids,
                           std::uint64_t& now) const {
  ids.clear();
  const std::lock_guard lock(m_mutex);
  now = m_sequence;
  if (seq >= m_sequence) return true;
  // The entries hold consecutive numbers; the first one after `seq` must still be kept.
  if (m_entries.empty() || m_entries.front().seq > seq + 1) return false;
  for (auto it = m_entries.begin() + static_cast<std::ptrdiff_t>(seq + 1 - m_entries.front().seq);
       it != m_entries.end(); ++it) {
    if (it->id < 0) return false;
    ids.push_back(it->id);
  }
  return true;
}

void ContactChangeHooks::attach(sqlite3* db) {
  detach();
  m_db = db;
  if (!db) return;
  sqlite3_update_hook(
      db,
      [](void* self, int op, const char* database, const char* table, sqlite3_int64 rowid) {
        rowChanged(self, op, database, table, rowid);
      },
      this);
  sqlite3_rollback_hook(db, &ContactChangeHooks::rolledBack, this);
  // Called once a commit is in the write-ahead log and the write lock is released: what it
  // publishes is what other connections can read now.
  sqlite3_wal_hook(db, &ContactChangeHooks::walWritten, this);
}

void ContactChangeHooks::detach() {
  if (!m_db) return;
  sqlite3_update_hook(m_db, nullptr, nullptr);
  sqlite3_rollback_hook(m_db, nullptr, nullptr);
  sqlite3_wal_autocheckpoint(m_db, kAutoCheckpointPages);
  m_db = nullptr;
  m_pending.clear();
  m_tooMany = false;
}

void ContactChangeHooks::rowChanged(void* self, int /*op*/, const char* database, const char* table,
                                    std::int64_t rowid) {
  auto* hooks = static_cast<ContactChangeHooks*>(self);
  if (std::strcmp(database, "main") != 0) return;
  if (std::strcmp(table, "jurnal") != 0 && std::strcmp(table, "jurnal_country") != 0) return;
  if (hooks->m_tooMany) return;
  if (hooks->m_pending.size() >= ContactChanges::kLargest) {
    hooks->m_tooMany = true;
    hooks->m_pending.clear();
    return;
  }
  hooks->m_pending.push_back(rowid);
}

int ContactChangeHooks::walWritten(void* self, sqlite3* db, const char* database, int frames) {
  auto* hooks = static_cast<ContactChangeHooks*>(self);
  ContactChanges::shared().publish(hooks->m_pending, hooks->m_tooMany);
  hooks->m_pending.clear();
  hooks->m_tooMany = false;
  if (frames >= kAutoCheckpointPages) sqlite3_wal_checkpoint(db, database);
  return SQLITE_OK;
}

void ContactChangeHooks::rolledBack(void* self) {
  auto* hooks = static_cast<ContactChangeHooks*>(self);
  hooks->m_pending.clear();
  hooks->m_tooMany = false;
}

}  // namespace jurnal
