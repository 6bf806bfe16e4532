// What the server log's stores share as a thread's file (FileManager's driver factory): open()
// makes a connection of their own to a server log of this version (or they borrow the caller's,
// connected already), the log is made by server-init and never by opening, the server keeps its
// keys itself, and a data version follows the server's notifications on one channel (LISTEN):
// nothing is asked of the server until another connection wrote. Stores that borrow one
// connection share its notifications: give each store a connection of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/files/filedriver.h"
#include "core/result.h"

namespace jurnal {

class PgConnection;

class ServerDriver : public FileDriver {
 public:
  ~ServerDriver() override;

  // Connects and checks the log: a server that does not answer, refuses the password or holds
  // no log of this version is OtherError, and lastError() says which.
  OpenOutcome open(OpenMode mode) override;
  Result create() override;
  Result rebuildKeys() override { return {}; }
  void close() override;
  bool isOpen() const override;
  Result lastError() const override { return m_error; }

 protected:
  // `db` connected to a server log of this version; it must outlive the store.
  explicit ServerDriver(PgConnection& db);
  // The server log of `uri`, on a connection of its own made by open().
  ServerDriver(std::string uri, std::string password);

  // The version after what was heard on `channel` (the first call listens and counts as a
  // change); a lost link counts too and is `failure`.
  std::int64_t heardVersion(const char* channel, Result& failure);
  // This store wrote: its own readers read again.
  void noteOwnWrite() { ++m_version; }
  // Called by close() before the connection goes.
  virtual void closing() {}

 private:
  std::unique_ptr<PgConnection> m_own;  // the connection of a driver (made before m_db)

 protected:
  PgConnection& m_db;

 private:
  std::string m_uri, m_password;
  Result m_error;
  bool m_listening = false;
  std::int64_t m_version = 1;
};

}  // namespace jurnal
