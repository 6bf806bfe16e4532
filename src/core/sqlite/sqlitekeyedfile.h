// A keyed file kept as one SQLite database: the open checks (missing file, refused write
// access, a folder that cannot be written, a foreign or hostile schema, keys missing or
// different from the expected ones), creation with its keys, key rebuild, and transactions.
// JurnalFile and BonusFile describe their schema and add records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/filedriver.h"
#include "core/result.h"
#include "core/sqlite/sqlitedb.h"
#include "core/sqlite/sqliteschema.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class SqliteKeyedFile : public FileDriver {
 public:
  // Busy timeout: how long a connection waits for another's lock (ms); also the
  // lock-recovery wait of the file managers (10 s).
  static constexpr int kBusyTimeoutMs = 10000;

  SqliteKeyedFile(std::string folder, SqliteSchema schema);
  ~SqliteKeyedFile() override;

  OpenOutcome open(OpenMode mode) override;
  Result create() override;
  Result rebuildKeys() override;
  void close() override;
  bool isOpen() const override { return m_db.isOpen(); }
  Result lastError() const override { return m_error; }

  bool readOnly() const { return m_db.readOnly(); }
  // Read as it stands, on read-only media (see open()); other connections must do the same.
  bool immutable() const { return m_immutable; }
  const std::string& path() const { return m_path; }
  // Checks the database file `path`, a copy about to be put in this file's place, exactly as
  // open() checks this file, without writing to it. Fails (in the storage engine's words) when
  // opening would refuse it; missing keys pass (opening rebuilds them).
  Result checkCopy(const std::string& path) const;

  // Batch work: one transaction for many writes. begin() takes the write lock at once.
  Result begin();
  Result commit();
  Result rollback();
  bool inTransaction() const { return m_inTransaction; }

  // Quick scan: block reading for walks over a whole selection (reports, export, totals).
  // Off by default, so that windows that only page through the log stay small in memory.
  void setQuickScan(bool on);
  // Loading many records into an EMPTY file: the keys are dropped while the records are
  // added and built once at the end, a sort per key instead of a tree insert per record and
  // key. Does nothing (returns false) when the file holds records, when another process is
  // loading the same folder, or when the disk has less than `bytesNeeded` free (the keys need
  // room at the end; a load with live keys stops cleanly when the disk fills). While the load
  // runs, other processes that open the file wait for it instead of rebuilding the keys under
  // it. A crash in between leaves a file without keys, which the next open reports as invalid
  // and rebuilds. The index named `keep` stays and is kept up to date (a load that looks
  // records up while it adds them).
  bool beginBulkLoad(std::uint64_t bytesNeeded = 0, std::string_view keep = {});
  // Builds the keys. When the disk is too full for them, the records of the load are removed
  // again (the file was empty before it) so that the file stays usable, and `removed` is set.
  Result endBulkLoad(bool* removed = nullptr);
  bool inBulkLoad() const { return m_bulkLoad; }
  // Changes to the file by any connection: grows whenever the data may have changed.
  std::int64_t dataVersion();

 protected:
  // Called after a successful open and before close: prepare and drop statements.
  virtual void opened() {}
  virtual void closing() {}
  // A load without keys: the file's other tables drop their own keys as it begins (inside its
  // transaction), build them as it ends (inside the keys' transaction), and lose their rows
  // when the records of the load are removed again. False fails the step.
  virtual bool bulkLoadBegins() { return true; }
  virtual bool bulkLoadEnds() { return true; }
  virtual bool bulkLoadRemoved() { return true; }
  // The last failed step of the connection; StoreDuplicateKey for a unique-key breach.
  Result failure(int sqliteCode);
  // Steps a write statement once: OK when it ran to the end; else the failure, with the
  // statement reset.
  Result stepWrite(SqliteStatement& st);
  void noteWrite() { ++m_ownWrites; }

  SqliteDb m_db;

 private:
  Result applyConnectionSettings();
  OpenOutcome openOnce(OpenMode mode, bool& loadRunning);
  void releaseLoadLock();

  std::string m_folder;
  std::string m_path;
  SqliteSchema m_schema;
  Result m_error;
  bool m_inTransaction = false;
  bool m_bulkLoad = false;
  bool m_immutable = false;
  int m_loadLock = -1;  // the folder, locked while this file loads without keys
  std::int64_t m_ownWrites = 0;
};

}  // namespace jurnal
