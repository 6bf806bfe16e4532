// The scoped immediate transaction.
#include "core/sqlite/sqlitetransaction.h"

#include <string>

#include "core/sqlite/sqlitedb.h"

namespace jurnal {

SqliteTransaction::SqliteTransaction(SqliteDb& db) : m_db(db) {
  m_active = m_db.exec("BEGIN IMMEDIATE;");
}

SqliteTransaction::~SqliteTransaction() {
  rollback();
}

bool SqliteTransaction::commit() {
  if (!m_active) return false;
  if (m_db.exec("COMMIT;")) {
    m_active = false;
    return true;
  }
  rollback();
  return false;
}

void SqliteTransaction::rollback() {
  if (!m_active) return;
  m_active = false;
  // The error that made us roll back is the one to report, not the rollback's own.
  const int code = m_db.errorCode();
  std::string text = m_db.errorText();
  m_db.exec("ROLLBACK;");
  m_db.setError(code, std::move(text));
}

}  // namespace jurnal
