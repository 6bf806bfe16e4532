// The callbook cache file.
#include "core/callbook/callbookcache.h"

#include <sqlite3.h>

#include "core/sqlite/sqlitestatement.h"

namespace jurnal {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS callbook ("
    " call TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, qth TEXT NOT NULL,"
    " grid TEXT NOT NULL, dxcc INTEGER NOT NULL, cq INTEGER NOT NULL, itu INTEGER NOT NULL,"
    " country TEXT NOT NULL, qsl_via TEXT NOT NULL, lotw TEXT NOT NULL, eqsl TEXT NOT NULL,"
    " email TEXT NOT NULL, source TEXT NOT NULL, fetched INTEGER NOT NULL)";

}  // namespace

bool CallbookCache::open(const std::string& path) {
  if (m_db.open(path, false, true) != SQLITE_OK) {
    m_db.close();
    return false;
  }
  // A lost answer is fetched again, so a commit need not reach the disk at once.
  if (!m_db.exec("PRAGMA busy_timeout=2000; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL") ||
      !m_db.exec(kSchema)) {
    m_db.close();
    return false;
  }
  return true;
}

std::optional<CallbookEntry> CallbookCache::find(std::string_view baseCall) {
  if (!m_db.isOpen()) return std::nullopt;
  SqliteStatement st(m_db.handle(),
                     "SELECT call, name, qth, grid, dxcc, cq, itu, country, qsl_via, lotw, eqsl,"
                     " email, source, fetched FROM callbook WHERE call = ?1");
  if (!st.valid()) return std::nullopt;
  st.bind(1, baseCall);
  if (st.step() != SQLITE_ROW) return std::nullopt;
  CallbookEntry e;
  e.call = st.text(0);
  e.name = st.text(1);
  e.qth = st.text(2);
  e.grid = st.text(3);
  e.dxcc = static_cast<int>(st.int64(4));
  e.cq = static_cast<int>(st.int64(5));
  e.itu = static_cast<int>(st.int64(6));
  e.country = st.text(7);
  e.qslVia = st.text(8);
  e.lotw = st.text(9);
  e.eqsl = st.text(10);
  e.email = st.text(11);
  e.source = st.text(12);
  e.fetched = st.int64(13);
  return e;
}

bool CallbookCache::store(const CallbookEntry& e) {
  if (!m_db.isOpen() || m_db.readOnly()) return false;
  SqliteStatement st(m_db.handle(),
                     "INSERT OR REPLACE INTO callbook (call, name, qth, grid, dxcc, cq, itu,"
                     " country, qsl_via, lotw, eqsl, email, source, fetched)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
  if (!st.valid()) return false;
  st.bind(1, std::string_view(e.call));
  st.bind(2, std::string_view(e.name));
  st.bind(3, std::string_view(e.qth));
  st.bind(4, std::string_view(e.grid));
  st.bind(5, static_cast<std::int64_t>(e.dxcc));
  st.bind(6, static_cast<std::int64_t>(e.cq));
  st.bind(7, static_cast<std::int64_t>(e.itu));
  st.bind(8, std::string_view(e.country));
  st.bind(9, std::string_view(e.qslVia));
  st.bind(10, std::string_view(e.lotw));
  st.bind(11, std::string_view(e.eqsl));
  st.bind(12, std::string_view(e.email));
  st.bind(13, std::string_view(e.source));
  st.bind(14, e.fetched);
  return st.step() == SQLITE_DONE;
}

}  // namespace jurnal
