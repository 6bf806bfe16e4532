// Opening, creating and repairing a keyed file kept as an SQLite database.
#include "core/sqlite/sqlitekeyedfile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "core/sqlite/sqlitestatement.h"
#include "core/sqlite/sqlitetransaction.h"

namespace jurnal {
namespace {

// Page caches in KiB (negative: SQLite's unit for a size in KiB): an ordinary connection reads
// pages near the ends of a few orders; batch work touches every key at random places and keeps
// the keys of a million contacts in memory instead of rereading them for each record.
constexpr const char* kNormalCache = "PRAGMA cache_size=-16384;";
constexpr const char* kBatchCache = "PRAGMA cache_size=-262144;";
constexpr const char* kSortCache = "PRAGMA cache_size=-4096;";
// Quick scan reads through a memory map (bytes): a walk in an order other than the date order
// jumps between the pages of the whole file, and a map spares a system call and a copy for each.
constexpr const char* kQuickScanOn = "PRAGMA mmap_size=1073741824;";

// How long an opener waits for another process's load without keys before it rebuilds the
// keys itself (a million contacts load in about ten seconds).
constexpr auto kLoadWait = std::chrono::seconds(120);
constexpr auto kRetryPause = std::chrono::milliseconds(20);

bool isBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A place where nothing can be written: a read-only mount, or a folder without write access.
// SQLite needs to create its write-ahead log and shared-memory index beside the file.
bool folderRefusesWrites(const std::string& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) return true;
  return ::access(folder.c_str(), W_OK) != 0;
}

// No committed change waits in a write-ahead log: the file alone holds the whole log.
bool noWriteAheadLog(const std::string& path) {
  struct stat st {};
  return ::stat((path + "-wal").c_str(), &st) != 0 || st.st_size == 0;
}

// Failures that come from the disk being full rather than from the file: the shared-memory
// index or the log beside the file could not be made or grown.
bool lackOfSpace(int code) {
  return (code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE ||
         code == SQLITE_IOERR_SHMOPEN || code == SQLITE_IOERR_WRITE ||
         code == SQLITE_IOERR_TRUNCATE;
}

// Loads without keys in progress, by folder. The folder's lock (flock on the folder itself: no
// extra file, and it goes with the process that holds it) tells other processes; this set
// tells the other connections of this process, which must not wait for their own process.
std::mutex g_loadsMutex;
std::set<std::string> g_loads;

bool loadedHere(const std::string& folder) {
  std::lock_guard lock(g_loadsMutex);
  return g_loads.count(folder) > 0;
}

// True while another process holds the folder for a load without keys.
bool loadedElsewhere(const std::string& folder) {
  if (loadedHere(folder)) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}

// Reads the schema of the connection's main database and checks it against `expected`: the
// one check behind opening a file and accepting a copy to put in its place. `rc` is the result
// of reading the schema; the finding means nothing unless it is SQLITE_OK.
SchemaFinding inspectSchema(sqlite3* db, const SqliteSchema& expected, int& rc) {
  std::vector<SchemaObject> objects;
  SqliteStatement q(db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master");
  if (!q.valid()) {
    rc = q.prepareCode();
    return {};
  }
  int step;
  while ((step = q.step()) == SQLITE_ROW)
    objects.push_back({std::string(q.text(0)), std::string(q.text(1)), std::string(q.text(2)),
                       std::string(q.text(3))});
  rc = step == SQLITE_DONE ? SQLITE_OK : step;
  return rc == SQLITE_OK ? checkSchema(expected, objects) : SchemaFinding{};
}

}  // namespace

SqliteKeyedFile::SqliteKeyedFile(std::string folder, SqliteSchema schema)
    : m_schema(std::move(schema)) {
  if (folder.empty()) folder.push_back('.');
  if (folder.back() != '/') folder += '/';
  m_folder = folder;
  m_path = folder + m_schema.fileName;
}

SqliteKeyedFile::~SqliteKeyedFile() {
  // Derived classes close in their own destructors so that their statements go first.
  m_db.close();
  releaseLoadLock();
}

void SqliteKeyedFile::close() {
  if (!m_db.isOpen()) return;
  if (m_inTransaction) rollback();
  closing();
  m_db.close();
}

Result SqliteKeyedFile::applyConnectionSettings() {
  sqlite3_busy_timeout(m_db.handle(), kBusyTimeoutMs);
  // A contact reported saved survives a crash or power cut: WAL with a sync on every commit.
  if (Result r = m_db.exec("PRAGMA synchronous=FULL;"); !r) return r;
  if (Result r = m_db.exec(kNormalCache); !r) return r;
  // Quick scan is off until a walk asks for it: windows read through the page cache alone.
  if (Result r = m_db.exec("PRAGMA mmap_size=0;"); !r) return r;
  if (m_db.readOnly()) return Result();
  if (Result r = m_db.exec("PRAGMA journal_mode=WAL;"); !r) return r;
  // The write-ahead log and its shared-memory index stay beside the file when the last
  // connection closes: a full disk still lets the log be read, and a file that was removed
  // under another process's feet cannot happen.
  return m_db.keepWriteAheadLog();
}

OpenOutcome SqliteKeyedFile::open(OpenMode mode) {
  // While another process loads the file without its keys, wait for the keys it will build
  // rather than rebuilding them under its load.
  const auto deadline = std::chrono::steady_clock::now() + kLoadWait;
  for (;;) {
    bool loadRunning = false;
    const OpenOutcome outcome = openOnce(mode, loadRunning);
    if (!loadRunning || std::chrono::steady_clock::now() > deadline) return outcome;
    close();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

OpenOutcome SqliteKeyedFile::openOnce(OpenMode mode, bool& loadRunning) {
  close();
  m_immutable = false;
  struct stat st {};
  if (::stat(m_path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      m_error = MessageCode::StoreFileNotFound;
      return OpenOutcome::NotFound;
    }
    if (errno == EACCES) {
      m_error = MessageCode::StoreAccessDenied;
      return OpenOutcome::AccessRefused;
    }
    m_error = foreignFailure(std::strerror(errno));
    return OpenOutcome::OtherError;
  }
  const bool readOnly = mode == OpenMode::ReadOnly;
  // A file without any write permission refuses writing to everyone, the superuser included,
  // as a read-only file does on other systems; access() alone would let root through. A folder
  // that cannot be written refuses it too: the write-ahead log could not be made there.
  if (!readOnly && ((st.st_mode & 0222) == 0 || ::access(m_path.c_str(), W_OK) != 0 ||
                    folderRefusesWrites(m_folder))) {
    m_error = MessageCode::StoreAccessDenied;
    return OpenOutcome::AccessRefused;
  }
  int rc = m_db.open(m_path, readOnly, false);
  if (rc != SQLITE_OK) {
    m_error = m_db.lastError();
    return isBusy(rc) || (rc & 0xff) == SQLITE_PERM ? OpenOutcome::AccessRefused
                                                    : OpenOutcome::OtherError;
  }
  auto fail = [this](OpenOutcome outcome) {
    m_error = m_db.lastError();
    m_db.close();
    return outcome;
  };
  if (!readOnly && sqlite3_db_readonly(m_db.handle(), "main") == 1) {
    m_db.close();
    m_error = MessageCode::StoreAccessDenied;
    return OpenOutcome::AccessRefused;
  }
  // Nothing is written until the schema has been checked: a refused file stays as it was.
  m_db.setCheckpointOnClose(false);
  sqlite3_busy_timeout(m_db.handle(), kBusyTimeoutMs);

  SchemaFinding finding = inspectSchema(m_db.handle(), m_schema, rc);
  // A full disk refuses the shared-memory index: read-only, as a place that refuses writes.
  if (!readOnly && lackOfSpace(rc)) {
    m_db.captureError(rc);
    return fail(OpenOutcome::AccessRefused);
  }
  // On read-only media, or on a full disk, a log that was closed cleanly may have no
  // shared-memory index beside it and none can be made; nothing can change the file then, so
  // it is read as it stands.
  if (((rc & 0xff) == SQLITE_CANTOPEN || lackOfSpace(rc)) && readOnly &&
      (folderRefusesWrites(m_folder) || lackOfSpace(rc)) && noWriteAheadLog(m_path)) {
    if (m_db.open(m_path, true, false, true) == SQLITE_OK) {
      m_immutable = true;
      finding = inspectSchema(m_db.handle(), m_schema, rc);
    }
  }
  if (rc != SQLITE_OK) {
    m_db.captureError(rc);
    return fail(isBusy(rc) ? OpenOutcome::AccessRefused : OpenOutcome::OtherError);
  }
  switch (finding.verdict) {
    case SchemaVerdict::Empty:
      // An empty database (a file of zero bytes left by an interrupted creation) is no file yet.
      m_db.close();
      m_error = MessageCode::StoreFileNotFound;
      return OpenOutcome::NotFound;
    case SchemaVerdict::Foreign:
      m_db.setError(SQLITE_CORRUPT, finding.text);
      return fail(OpenOutcome::OtherError);
    case SchemaVerdict::KeysDamaged:
    case SchemaVerdict::Sound:
      break;
  }
  m_db.setCheckpointOnClose(true);
  if (!applyConnectionSettings()) {
    const int code = m_db.errorCode();
    return fail(isBusy(code) || lackOfSpace(code) ? OpenOutcome::AccessRefused
                                                  : OpenOutcome::OtherError);
  }
  if (finding.verdict == SchemaVerdict::KeysDamaged) {
    loadRunning = loadedElsewhere(m_folder);
    // Stay open: the manager rebuilds the keys on this connection.
    m_error = foreignFailure(finding.text);
    return OpenOutcome::KeysDamaged;
  }
  m_error = Result();
  opened();
  return OpenOutcome::Ok;
}

Result SqliteKeyedFile::checkCopy(const std::string& path) const {
  SqliteDb db;
  if (db.open(path, true, false) != SQLITE_OK) return db.lastError();
  db.setCheckpointOnClose(false);
  sqlite3_busy_timeout(db.handle(), kBusyTimeoutMs);
  int rc = SQLITE_OK;
  const SchemaFinding finding = inspectSchema(db.handle(), m_schema, rc);
  if (rc != SQLITE_OK) {
    db.captureError(rc);
    return db.lastError();
  }
  switch (finding.verdict) {
    case SchemaVerdict::Empty:
      return Result(MessageCode::StoreEmptyCopy, {m_schema.tableName});
    case SchemaVerdict::Foreign:
      return foreignFailure(finding.text);
    case SchemaVerdict::KeysDamaged:  // opening rebuilds them
    case SchemaVerdict::Sound:
      break;
  }
  return Result();
}

Result SqliteKeyedFile::create() {
  close();
  if (m_db.open(m_path, false, true) != SQLITE_OK) {
    m_error = m_db.lastError();
    return m_error;
  }
  sqlite3_busy_timeout(m_db.handle(), kBusyTimeoutMs);
  // Another process creating the same file at the same moment holds it for a moment: the
  // switch to WAL does not wait by itself, so wait here as long as the busy timeout would.
  Result ok;
  for (auto waited = std::chrono::milliseconds(0);; waited += kRetryPause) {
    ok = m_db.exec("PRAGMA journal_mode=WAL;");
    if (ok || !isBusy(m_db.errorCode()) || waited >= std::chrono::milliseconds(kBusyTimeoutMs))
      break;
    std::this_thread::sleep_for(kRetryPause);
  }
  if (ok) {
    SqliteTransaction transaction(m_db);
    // Another process may have created it meanwhile: then there is nothing to do.
    const std::string probe =
        "SELECT count(*) FROM sqlite_master WHERE name='" + m_schema.tableName + "'";
    if (!transaction.active()) {
      ok = m_db.lastError();
    } else if (m_db.queryInt(probe, -1) == 0) {
      ok = m_db.exec(m_schema.tableSql);
      for (const auto& index : m_schema.indexes)
        if (ok) ok = m_db.exec(index.second);
      for (const auto& sql : m_schema.setupSql)
        if (ok) ok = m_db.exec(sql);
    }
    if (ok) ok = transaction.commit();
  }
  m_error = ok;
  m_db.close();
  return ok;
}

Result SqliteKeyedFile::rebuildKeys() {
  if (!m_db.isOpen()) {
    m_error = MessageCode::StoreNotOpen;
    return m_error;
  }
  SqliteTransaction transaction(m_db);
  Result ok = transaction.active() ? Result() : m_db.lastError();
  for (const auto& [name, sql] : m_schema.indexes) {
    if (!ok) break;
    ok = m_db.exec("DROP INDEX IF EXISTS " + name + ";");
    if (ok) ok = m_db.exec(sql);
  }
  if (ok) ok = transaction.commit();
  if (!ok) m_error = ok;
  m_db.close();
  return ok;
}

void SqliteKeyedFile::setQuickScan(bool on) {
  if (m_db.isOpen()) m_db.exec(on ? kQuickScanOn : "PRAGMA mmap_size=0;");
}

void SqliteKeyedFile::releaseLoadLock() {
  if (m_loadLock < 0) return;
  ::close(m_loadLock);  // a directory: closing it touches no lock SQLite holds on the file
  m_loadLock = -1;
  std::lock_guard lock(g_loadsMutex);
  g_loads.erase(m_folder);
}

bool SqliteKeyedFile::beginBulkLoad(std::uint64_t bytesNeeded, std::string_view keep) {
  if (!m_db.isOpen() || m_db.readOnly() || m_inTransaction || m_bulkLoad) return false;
  struct statvfs fs {};
  if (bytesNeeded > 0 && ::statvfs(m_folder.c_str(), &fs) == 0 &&
      static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize < bytesNeeded)
    return false;
  {
    std::lock_guard lock(g_loadsMutex);
    if (g_loads.count(m_folder)) return false;  // another connection of this process loads it
  }
  // One loader per folder: a second process loads with the keys live instead.
  m_loadLock = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_loadLock < 0) return false;
  if (::flock(m_loadLock, LOCK_EX | LOCK_NB) != 0) {
    ::close(m_loadLock);
    m_loadLock = -1;
    return false;
  }
  {
    std::lock_guard lock(g_loadsMutex);
    g_loads.insert(m_folder);
  }
  // Empty, and the keys dropped, in one transaction: no other writer gets in between.
  SqliteTransaction transaction(m_db);
  bool ok = transaction.active();
  if (ok) {
    SqliteStatement probe(m_db.handle(), "SELECT 1 FROM " + m_schema.tableName + " LIMIT 1");
    ok = probe.valid() && probe.step() == SQLITE_DONE;
  }
  for (const auto& index : m_schema.indexes) {
    if (!ok) break;
    if (index.first == keep) continue;
    ok = m_db.exec("DROP INDEX IF EXISTS " + index.first + ";").ok();
  }
  ok = ok && bulkLoadBegins();
  ok = ok && transaction.commit().ok();
  if (!ok) {
    releaseLoadLock();
    return false;
  }
  // While an empty log is loaded, its batches are not synced one by one (the write-ahead log
  // keeps the file consistent whatever happens); the final commit that builds the keys is
  // synced and with it everything loaded before.
  m_db.exec("PRAGMA synchronous=NORMAL;");
  m_bulkLoad = true;
  return true;
}

Result SqliteKeyedFile::endBulkLoad(bool* removed) {
  if (removed) *removed = false;
  if (!m_bulkLoad) return Result();
  if (m_inTransaction) {
    if (Result s = commit(); !s) rollback();
  }
  // The keys are built by sorting. Small sorted runs that fit the processor's cache, merged
  // afterwards, beat one large in-memory sort (measured: a third less processor time on a
  // million contacts); the page cache bounds the size of a run (bytes).
  m_db.exec("PRAGMA synchronous=FULL;");
  m_db.exec(kSortCache);
  m_db.exec("PRAGMA threads=2;");
  const auto buildKeys = [this]() {
    SqliteTransaction transaction(m_db);
    bool ok = transaction.active();
    for (const auto& index : m_schema.indexes) {
      if (!ok) break;
      // Another opener may have rebuilt the keys meanwhile; those stand.
      SqliteStatement probe(m_db.handle(),
                            "SELECT 1 FROM sqlite_master WHERE type='index' AND name=?1");
      probe.bind(1, std::string_view(index.first));
      const int step = probe.step();
      ok = probe.valid() && (step == SQLITE_ROW || step == SQLITE_DONE);
      if (ok && step == SQLITE_DONE) ok = m_db.exec(index.second).ok();
    }
    return ok && bulkLoadEnds() && transaction.commit();
  };
  const bool ok = buildKeys();
  Result result = ok ? Result() : m_db.lastError();
  if (!ok && (m_db.errorCode() & 0xff) == SQLITE_FULL) {
    // No room for the keys. Without them every later opening would fail while the disk stays
    // full, so the records of this load go again (the pages the failed build wrote to the log
    // are reused for that) and the file is as it was before the load, with its keys.
    SqliteTransaction transaction(m_db);
    bool emptied = transaction.active() && m_db.exec("DELETE FROM " + m_schema.tableName + ";") &&
                   bulkLoadRemoved();
    for (const auto& index : m_schema.indexes)
      emptied = emptied && m_db.exec("DROP INDEX IF EXISTS " + index.first + ";") &&
                m_db.exec(index.second);
    emptied = emptied && transaction.commit();
    if (removed) *removed = emptied;
    result = emptied ? MessageCode::StoreNoRoomLoadRemoved : MessageCode::StoreNoRoomForKeys;
  }
  m_db.exec("PRAGMA threads=0;");
  m_db.exec("PRAGMA synchronous=FULL;");
  m_db.exec(kNormalCache);
  m_bulkLoad = false;
  releaseLoadLock();
  return result;
}

Result SqliteKeyedFile::begin() {
  if (m_inTransaction) return Result();
  m_db.exec(kBatchCache);
  if (Result begun = m_db.exec("BEGIN IMMEDIATE;"); !begun) return begun;
  m_inTransaction = true;
  return Result();
}

Result SqliteKeyedFile::commit() {
  if (!m_inTransaction) return Result();
  if (Result done = m_db.exec("COMMIT;"); !done) {
    rollback();
    return done;
  }
  m_inTransaction = false;
  // The batch page cache stays for the next commit of the same run (an import commits once per
  // time slice); it goes with the connection.
  return Result();
}

Result SqliteKeyedFile::rollback() {
  if (!m_inTransaction) return Result();
  m_inTransaction = false;
  m_db.exec(kNormalCache);
  return m_db.exec("ROLLBACK;");
}

std::int64_t SqliteKeyedFile::dataVersion() {
  if (!m_db.isOpen()) return 0;
  return m_db.queryInt("PRAGMA data_version", 0) + m_ownWrites;
}

Result SqliteKeyedFile::failure(int sqliteCode) {
  m_db.captureError(sqliteCode);
  if (sqliteCode == SQLITE_CONSTRAINT_UNIQUE)
    return Result(MessageCode::StoreDuplicateKey, m_db.lastError().args());
  return m_db.lastError();
}

Result SqliteKeyedFile::stepWrite(SqliteStatement& st) {
  const int rc = st.step();
  if (rc == SQLITE_DONE) return Result();
  Result s = failure(rc);
  st.reset();
  return s;
}

}  // namespace jurnal
