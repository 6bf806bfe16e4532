// One SQLite connection owned by a keyed file: open flags, the pragmas every file uses, plain
// statements, and the last failure (the engine's code and message). Every call checks its
// result; none throws.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

struct sqlite3;

namespace jurnal {

class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Opens `path`; `create` adds SQLITE_OPEN_CREATE. `immutable` reads a file that nothing
  // can change (read-only media) without the shared-memory index beside it. Returns the
  // SQLite result code. The schema of the file is never trusted: its indexes cannot call
  // functions with side effects, and nothing may rewrite the schema table directly.
  int open(const std::string& path, bool readOnly, bool create, bool immutable = false);
  void close();
  bool isOpen() const { return m_db != nullptr; }
  bool readOnly() const { return m_readOnly; }
  sqlite3* handle() const { return m_db; }

  // Runs one or more statements without results; on error the engine's message.
  Result exec(std::string_view sql);
  // Runs `sql` and leaves the last failure as it was: the undo after a failed step, whose own
  // outcome must not hide the failure that made it necessary.
  void execKeepingError(std::string_view sql);
  // The first column of the first row of `sql` as an integer; `fallback` on error or no row.
  long long queryInt(std::string_view sql, long long fallback = 0);

  // Whether closing the last connection copies the write-ahead log into the file. Off while a
  // file is being checked, so a refused file is not written by its closing.
  void setCheckpointOnClose(bool on);
  // The write-ahead log and its shared-memory index of schema `schema` ("main", or an attached
  // one) stay beside the file when this connection is the last to close, emptied down to
  // 4 MiB: every connection to a log file keeps them, so that opening the log again never
  // needs new disk space (a full disk still lets it be read).
  Result keepWriteAheadLog(const char* schema = "main");

  // Rows changed by the last INSERT, UPDATE or DELETE.
  int changes() const;

  // The SQLite result code and the engine's message of the last failure.
  int errorCode() const { return m_lastCode; }
  Result lastError() const { return foreignFailure(m_lastText); }
  // Keeps the code and message of the connection's last failure.
  void captureError(int code);
  void setError(int code, std::string text);

 private:
  sqlite3* m_db = nullptr;
  bool m_readOnly = false;
  int m_lastCode = 0;
  std::string m_lastText;
};

}  // namespace jurnal
