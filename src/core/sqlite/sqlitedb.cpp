// SQLite connection wrapper.
#include "core/sqlite/sqlitedb.h"

#include <sqlite3.h>

#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

SqliteDb::~SqliteDb() {
  close();
}

namespace {

// A file URI of `path` (percent-escaping what a URI reserves) with the immutable parameter.
std::string immutableUri(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

int SqliteDb::open(const std::string& path, bool readOnly, bool create, bool immutable) {
  close();
  int flags = readOnly || immutable ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create && !readOnly) flags |= SQLITE_OPEN_CREATE;
  flags |= SQLITE_OPEN_NOMUTEX;
  if (immutable) flags |= SQLITE_OPEN_URI;
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(immutable ? immutableUri(path).c_str() : path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    setError(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return rc;
  }
  m_db = db;
  m_readOnly = readOnly || immutable;
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  m_lastCode = 0;
  m_lastText.clear();
  return SQLITE_OK;
}

void SqliteDb::close() {
  if (m_db) {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

Result SqliteDb::exec(std::string_view sql) {
  const std::string text(sql);
  char* message = nullptr;
  const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    setError(rc, message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return lastError();
  }
  return Result();
}

void SqliteDb::execKeepingError(std::string_view sql) {
  const int code = m_lastCode;
  std::string text = m_lastText;
  (void)exec(sql);
  setError(code, std::move(text));
}

long long SqliteDb::queryInt(std::string_view sql, long long fallback) {
  SqliteStatement st(m_db, sql);
  if (!st.valid()) {
    captureError(st.prepareCode());
    return fallback;
  }
  long long value = fallback;
  const int rc = st.step();
  if (rc == SQLITE_ROW)
    value = st.int64(0);
  else if (rc != SQLITE_DONE)
    captureError(rc);
  return value;
}

void SqliteDb::setCheckpointOnClose(bool on) {
  if (m_db) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

Result SqliteDb::keepWriteAheadLog(const char* schema) {
  int persist = 1;
  sqlite3_file_control(m_db, schema, SQLITE_FCNTL_PERSIST_WAL, &persist);
  return exec(std::string("PRAGMA ") + schema + ".journal_size_limit=4194304;");
}

int SqliteDb::changes() const {
  return m_db ? sqlite3_changes(m_db) : 0;
}

void SqliteDb::captureError(int code) {
  setError(code, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
}

void SqliteDb::setError(int code, std::string text) {
  m_lastCode = code;
  m_lastText = std::move(text);
}

}  // namespace jurnal
