// The kept fields of contacts: statements over jurnal_extra.
#include "core/files/contactextras.h"

#include <sqlite3.h>

#include "core/files/contactcountries.h"

namespace jurnal {

void ContactExtras::attach(sqlite3* db, bool readOnly) {
  detach();
  m_db = db;
  m_readOnly = readOnly;
  refresh();
}

void ContactExtras::detach() {
  m_get = SqliteStatement();
  m_getAll = SqliteStatement();
  m_set = SqliteStatement();
  m_remove = SqliteStatement();
  m_removeAll = SqliteStatement();
  m_prepared = false;
  m_exists = false;
  m_db = nullptr;
}

void ContactExtras::refresh() {
  if (!m_db || m_exists) return;
  SqliteStatement probe(m_db,
                        "SELECT 1 FROM sqlite_master WHERE type='table' AND name='jurnal_extra'");
  m_exists = probe.valid() && probe.step() == SQLITE_ROW;
}

Result ContactExtras::failure(int code) const {
  return foreignFailure(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
}

Result ContactExtras::ensure() {
  if (!m_db) return Result(MessageCode::StoreNotOpen);
  refresh();
  if (m_exists) return Result();
  if (m_readOnly) return Result(MessageCode::StoreReadOnly);
  const std::string sql = std::string(kTableSql).insert(13, "IF NOT EXISTS ");
  const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(rc);
  m_exists = true;
  return Result();
}

bool ContactExtras::prepare() {
  if (m_prepared) return true;
  if (!m_db || !m_exists) return false;
  m_get = SqliteStatement(m_db, "SELECT value FROM jurnal_extra WHERE contact = ?1 AND name = ?2");
  m_getAll = SqliteStatement(
      m_db, "SELECT name, value FROM jurnal_extra WHERE contact = ?1 ORDER BY name");
  m_set = SqliteStatement(
      m_db, "INSERT OR REPLACE INTO jurnal_extra(contact, name, value) VALUES(?1, ?2, ?3)");
  m_remove = SqliteStatement(m_db, "DELETE FROM jurnal_extra WHERE contact = ?1 AND name = ?2");
  m_removeAll = SqliteStatement(m_db, "DELETE FROM jurnal_extra WHERE contact = ?1");
  m_prepared =
      m_get.valid() && m_getAll.valid() && m_set.valid() && m_remove.valid() && m_removeAll.valid();
  return m_prepared;
}

std::string ContactExtras::get(std::int64_t contact, std::string_view name) {
  if (!prepare()) return {};
  const std::string key = adifName(name);
  m_get.reset();
  m_get.bind(1, contact);
  m_get.bind(2, std::string_view(key));
  std::string value;
  if (m_get.step() == SQLITE_ROW) value = std::string(m_get.text(0));
  m_get.reset();
  return value;
}

bool ContactExtras::getAll(std::int64_t contact, AdifRecord& out) {
  out.clear();
  if (!prepare()) return false;
  m_getAll.reset();
  m_getAll.bind(1, contact);
  while (m_getAll.step() == SQLITE_ROW) {
    AdifField& f = out.append();
    f.name.assign(m_getAll.text(0));
    f.value.assign(m_getAll.text(1));
  }
  m_getAll.reset();
  return !out.empty();
}

Result ContactExtras::set(std::int64_t contact, std::string_view name, std::string_view value) {
  if (value.empty() && !m_exists) {
    refresh();
    if (!m_exists) return Result();
  }
  if (Result s = ensure(); !s) return s;
  if (!prepare()) return failure(SQLITE_ERROR);
  const std::string key = adifName(name);
  SqliteStatement& st = value.empty() ? m_remove : m_set;
  st.reset();
  st.bind(1, contact);
  st.bind(2, std::string_view(key));
  if (!value.empty()) st.bind(3, value);
  const int rc = st.step();
  st.reset();
  if (rc != SQLITE_DONE) return failure(rc);
  if (m_countries) {
    if (Result r = m_countries->kept(contact, key, value); !r) return r;
  }
  return Result();
}

Result ContactExtras::replaceAll(std::int64_t contact, const AdifRecord& fields) {
  if (Result s = removeAll(contact); !s) return s;
  // What the place row took from fields now gone goes with them.
  for (const char* name : {"MODE", "LOTW_QSL_RCVD", "EQSL_QSL_RCVD"}) {
    if (m_countries && fields.get(name).empty()) {
      if (Result r = m_countries->kept(contact, name, ""); !r) return r;
    }
  }
  for (const AdifField& f : fields)
    if (Result s = set(contact, f.name, f.value); !s) return s;
  return Result();
}

Result ContactExtras::removeAll(std::int64_t contact) {
  if (!m_exists) return Result();
  if (!prepare()) return failure(SQLITE_ERROR);
  m_removeAll.reset();
  m_removeAll.bind(1, contact);
  const int rc = m_removeAll.step();
  m_removeAll.reset();
  return rc == SQLITE_DONE ? Result() : failure(rc);
}

}  // namespace jurnal
