// An immediate write transaction on one connection, scoped: BEGIN IMMEDIATE when made (waiting
// for another writer up to the busy timeout), ROLLBACK when it ends without a commit, so an
// early return or a failed step never leaves the file in the middle of a change.
#pragma once

#include "core/result.h"

namespace jurnal {

class SqliteDb;

class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDb& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // False when BEGIN failed (commit() then returns why).
  bool active() const { return m_active; }
  // The engine's message when BEGIN or COMMIT failed: a failed commit is rolled back, and the
  // connection keeps the error of the commit.
  Result commit();

 private:
  void rollback();

  SqliteDb& m_db;
  bool m_active = false;
};

}  // namespace jurnal
