// The callbook's answers kept for offline use: a SQLite file of its own in the data folder
// (callbook.db; it is not the log, so never JURNAL.db), one row per base call with the day it
// was fetched. A lookup answers from here at once; entries older than 30 days are still
// answered but fetched again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/callbook/callbookentry.h"
#include "core/sqlite/sqlitedb.h"

namespace jurnal {

class CallbookCache {
 public:
  static constexpr const char* kFileName = "callbook.db";
  // An entry older than this is fetched again (seconds).
  static constexpr std::int64_t kMaxAgeSeconds = 30LL * 24 * 3600;

  // Opens (creating when missing) the cache file `path`; false when it cannot be opened or
  // made (the callbook then works without a cache).
  bool open(const std::string& path);
  void close() { m_db.close(); }
  bool isOpen() const { return m_db.isOpen(); }
  Result lastError() const { return m_db.lastError(); }

  // The entry of `baseCall` (upper case), if one is kept.
  std::optional<CallbookEntry> find(std::string_view baseCall);
  // Keeps `entry` in place of the one of its call; false when the write failed.
  bool store(const CallbookEntry& entry);

  // Whether an entry fetched at `fetched` is due to be fetched again at `now`.
  static bool isStale(std::int64_t fetched, std::int64_t now) {
    return now - fetched > kMaxAgeSeconds;
  }

 private:
  SqliteDb m_db;
};

}  // namespace jurnal
