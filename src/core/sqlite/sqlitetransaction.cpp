// The scoped immediate transaction.
#include "core/sqlite/sqlitetransaction.h"

#include "core/sqlite/sqlitedb.h"

namespace jurnal {

SqliteTransaction::SqliteTransaction(SqliteDb& db) : m_db(db) {
  m_active = m_db.exec("BEGIN IMMEDIATE;").ok();
}

SqliteTransaction::~SqliteTransaction() {
  rollback();
}

Result SqliteTransaction::commit() {
  if (!m_active) return m_db.lastError();
  if (Result done = m_db.exec("COMMIT;"); !done) {
    rollback();
    return done;
  }
  m_active = false;
  return Result();
}

void SqliteTransaction::rollback() {
  if (!m_active) return;
  m_active = false;
  // The error that made us roll back is the one to report, not the rollback's own.
  m_db.execKeepingError("ROLLBACK;");
}

}  // namespace jurnal
