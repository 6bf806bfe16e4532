// Backups of the log through SQLite's online backup.
#include "core/files/logbackup.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/daytime.h"
#include "core/files/bonusfile.h"
#include "core/files/jurnalfile.h"
#include "core/files/loglock.h"
#include "core/settings/profile.h"
#include "core/sqlite/sqlitedb.h"
#include "core/sqlite/sqlitekeyedfile.h"

namespace jurnal {
namespace fs = std::filesystem;
namespace {

constexpr const char* kJurnalPrefix = "JURNAL-";
constexpr const char* kBonusPrefix = "BONUS-";
constexpr std::size_t kStampLength = 17;  // yyyy-mm-dd_hhmmss

std::string inFolder(const std::string& folder, const char* name) {
  return folder.empty() ? std::string(name) : (fs::path(folder) / name).string();
}

// The stamp of "now" on the program's clock.
std::string stampNow() {
  const Clock& clock = Clock::current();
  const auto day = calendarFromDate(clock.today());
  const auto time = clockFromTime(clock.now());
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d", day ? day->year : 0,
                day ? day->month : 0, day ? day->day : 0, time ? time->hour : 0,
                time ? time->minute : 0, time ? time->second : 0);
  return text;
}

// "JURNAL-<stamp>[-n].db": the part after the prefix without ".db", or "" for other names.
std::string setTail(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size() + kStampLength + 3 || name.compare(0, prefix.size(), prefix) != 0)
    return {};
  if (name.compare(name.size() - 3, 3, ".db") != 0) return {};
  std::string tail = name.substr(prefix.size(), name.size() - prefix.size() - 3);
  if (tail[4] != '-' || tail[7] != '-' || tail[10] != '_') return {};
  if (tail.size() > kStampLength && tail[kStampLength] != '-') return {};
  return tail;
}

// Orders sets by their stamp, then by the number added when two fell into one second.
std::pair<std::string, long> setOrder(const std::string& tail) {
  const long n =
      tail.size() > kStampLength ? std::strtol(tail.c_str() + kStampLength + 1, nullptr, 10) : 1;
  return {tail.substr(0, kStampLength), n};
}

// `path` and the engine's or the system's message about it.
Result pathFailure(const std::string& path, std::string message) {
  return Result(MessageCode::StorePathFailed, {path, std::move(message)});
}

bool failed(std::error_code& ec, Result& error, const std::string& what) {
  if (!ec) return false;
  error = pathFailure(what, ec.message());
  return true;
}

// Copies schema `schema` of `source` into the file `target` (its content replaced). A
// `standalone` copy is switched out of write-ahead logging, so opening it later, even only to
// read it, leaves no -wal and -shm files beside it.
Result copyDatabase(sqlite3* source, const char* schema, const std::string& target,
                    bool standalone) {
  SqliteDb dest;
  if (dest.open(target, false, true) != SQLITE_OK)
    return pathFailure(target, dest.lastError().text());
  sqlite3_busy_timeout(dest.handle(), SqliteKeyedFile::kBusyTimeoutMs);
  // A copy put back as the live log leaves its write-ahead log and index in place, as every
  // connection to the log does.
  if (!standalone) dest.keepWriteAheadLog();
  sqlite3_backup* backup = sqlite3_backup_init(dest.handle(), "main", source, schema);
  if (!backup) return pathFailure(target, sqlite3_errmsg(dest.handle()));
  int rc;
  do rc = sqlite3_backup_step(backup, -1);
  while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return pathFailure(target, sqlite3_errstr(rc));
  if (standalone) {
    if (Result r = dest.exec("PRAGMA journal_mode=DELETE"); !r)
      return pathFailure(target, r.text());
  }
  return Result();
}

// Opens a file that must exist, waiting for other users' locks as the log's own files do.
Result openExisting(SqliteDb& db, const std::string& path, bool readOnly) {
  if (db.open(path, readOnly, false) != SQLITE_OK) return pathFailure(path, db.lastError().text());
  sqlite3_busy_timeout(db.handle(), SqliteKeyedFile::kBusyTimeoutMs);
  return Result();
}

// A backup to put back: a regular file that SQLite finds sound and that opening would accept
// as `file` (the check opening itself runs, so a restored log never fails to open).
Result checkCopy(const SqliteKeyedFile& file, const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) return Result(MessageCode::RestoreNoSuchFile, {path});
  if (fs::is_directory(status)) return Result(MessageCode::RestoreFolder, {path});
  if (!fs::is_regular_file(status)) return Result(MessageCode::RestoreNotRegular, {path});
  SqliteDb db;
  if (Result opened = openExisting(db, path, true); !opened) return opened;
  sqlite3_stmt* st = nullptr;
  std::string check;
  if (sqlite3_prepare_v2(db.handle(), "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  const std::string engine = sqlite3_errmsg(db.handle());
  sqlite3_finalize(st);
  if (check != "ok")
    return Result(MessageCode::RestoreNotSound, {path, check.empty() ? engine : check});
  if (Result why = file.checkCopy(path); !why)
    return Result(MessageCode::RestoreNotOpenable, {path, why.text()});
  return Result();
}

}  // namespace

std::string LogBackup::defaultDestination(const std::string& folder) {
  return inFolder(folder, kFolderName);
}

int LogBackup::keepSetting(const std::string& iniPath) {
  const std::string text = getProfileString(iniPath, "Backup", "Keep");
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
    return kDefaultKeep;
  return std::stoi(text);
}

BackupResult LogBackup::write(const std::string& folder, const std::string& destination) {
  BackupResult result;
  const std::string jurnalPath = inFolder(folder, JurnalFile::kFileName);
  const std::string bonusPath = inFolder(folder, BonusFile::kFileName);
  std::error_code ec;
  if (!fs::exists(jurnalPath, ec)) {
    result.error = Result(MessageCode::BackupNoLog, {jurnalPath});
    return result;
  }
  const std::string dest = destination.empty() ? defaultDestination(folder) : destination;
  fs::create_directories(dest, ec);
  if (failed(ec, result.error, dest)) return result;

  // One connection reads both files inside one read transaction: the two copies are one
  // snapshot even while another program writes. The live log's write-ahead logs and indexes
  // stay in place when this connection is the last one to close.
  SqliteDb source;
  if (result.error = openExisting(source, jurnalPath, false); !result.ok()) return result;
  source.keepWriteAheadLog();
  const bool withBonus = fs::exists(bonusPath, ec);
  if (withBonus) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(source.handle(), "ATTACH DATABASE ? AS bonus", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, bonusPath.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      result.error = pathFailure(bonusPath, sqlite3_errmsg(source.handle()));
      return result;
    }
    source.keepWriteAheadLog("bonus");
  }
  if (!source.exec("BEGIN") || source.queryInt("SELECT count(*) FROM main.sqlite_master", -1) < 0 ||
      (withBonus && source.queryInt("SELECT count(*) FROM bonus.sqlite_master", -1) < 0)) {
    result.error = pathFailure(jurnalPath, source.lastError().text());
    return result;
  }

  const std::string stamp = stampNow();
  std::string tail = stamp;
  for (int n = 2; fs::exists(fs::path(dest) / (kJurnalPrefix + tail + ".db"), ec); ++n)
    tail = stamp + "-" + std::to_string(n);
  const fs::path jurnalCopy = fs::path(dest) / (kJurnalPrefix + tail + ".db");
  const fs::path bonusCopy = fs::path(dest) / (kBonusPrefix + tail + ".db");
  const auto part = [](const fs::path& p) { return p.string() + ".part"; };

  result.error = copyDatabase(source.handle(), "main", part(jurnalCopy), true);
  if (result.ok() && withBonus)
    result.error = copyDatabase(source.handle(), "bonus", part(bonusCopy), true);
  bool ok = result.ok();
  (void)source.exec("COMMIT");
  if (ok && withBonus) {
    fs::rename(part(bonusCopy), bonusCopy, ec);
    ok = !failed(ec, result.error, bonusCopy.string());
  }
  if (ok) {
    fs::rename(part(jurnalCopy), jurnalCopy, ec);  // last: a JURNAL file names a complete set
    ok = !failed(ec, result.error, jurnalCopy.string());
  }
  if (!ok) {
    fs::remove(part(jurnalCopy), ec);
    fs::remove(part(bonusCopy), ec);
    fs::remove(bonusCopy, ec);
    return result;
  }
  result.jurnalCopy = jurnalCopy.string();
  return result;
}

std::vector<std::string> LogBackup::sets(const std::string& destination) {
  std::vector<std::pair<std::pair<std::string, long>, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(destination, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string tail = setTail(name, kJurnalPrefix);
    if (!tail.empty() && it->is_regular_file(ec))
      found.push_back({setOrder(tail), it->path().string()});
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  paths.reserve(found.size());
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

bool LogBackup::changedSinceLastBackup(const std::string& folder) {
  std::error_code ec;
  const fs::path jurnalPath = inFolder(folder, JurnalFile::kFileName);
  if (!fs::exists(jurnalPath, ec)) return false;
  const auto all = sets(defaultDestination(folder));
  if (all.empty()) return true;
  const auto newest = fs::last_write_time(all.back(), ec);
  if (ec) return true;
  // The files themselves, not their write-ahead logs: a log that is only read still has its
  // write-ahead log reset when the last connection closes, and what was written reaches the
  // file at that checkpoint.
  for (const char* name : {JurnalFile::kFileName, BonusFile::kFileName}) {
    std::error_code missing;
    const auto changed = fs::last_write_time(inFolder(folder, name), missing);
    if (!missing && changed > newest) return true;
  }
  return false;
}

int LogBackup::prune(const std::string& destination, int keep) {
  if (keep <= 0) return 0;
  const auto all = sets(destination);
  int removed = 0;
  for (std::size_t i = 0; i + keep < all.size(); ++i) {
    const fs::path jurnalCopy = all[i];
    const std::string tail = setTail(jurnalCopy.filename().string(), kJurnalPrefix);
    std::error_code ec;
    fs::remove(jurnalCopy.parent_path() / (kBonusPrefix + tail + ".db"), ec);
    if (fs::remove(jurnalCopy, ec)) ++removed;
  }
  return removed;
}

BackupResult LogBackup::restore(const std::string& folder, const std::string& file) {
  BackupResult result;
  LogLock lock;
  if (result.error = lock.tryLockExclusive(folder); !result.ok()) return result;
  // The set's two files, whichever of them was named.
  const fs::path given(file);
  const std::string name = given.filename().string();
  std::string jurnalSource = file, bonusSource;
  std::string tail = setTail(name, kBonusPrefix);
  if (!tail.empty()) {
    jurnalSource = (given.parent_path() / (kJurnalPrefix + tail + ".db")).string();
    bonusSource = file;
  } else if (!(tail = setTail(name, kJurnalPrefix)).empty()) {
    bonusSource = (given.parent_path() / (kBonusPrefix + tail + ".db")).string();
  }
  std::error_code ec;
  if (!bonusSource.empty() && !fs::exists(bonusSource, ec)) bonusSource.clear();
  if (result.error = checkCopy(JurnalFile(folder), jurnalSource); !result.ok()) return result;
  if (!bonusSource.empty()) {
    if (result.error = checkCopy(BonusFile(folder), bonusSource); !result.ok()) return result;
  }

  if (fs::exists(inFolder(folder, JurnalFile::kFileName), ec)) {
    const BackupResult aside = write(folder);
    if (!aside.ok()) {
      result.error = Result(MessageCode::RestoreAsideFailed, {aside.error.text()});
      return result;
    }
    result.jurnalCopy = aside.jurnalCopy;
  }
  const auto putBack = [&](const std::string& from, const char* to) {
    SqliteDb source;
    if (Result opened = openExisting(source, from, true); !opened) return opened;
    return copyDatabase(source.handle(), "main", inFolder(folder, to), false);
  };
  if (result.error = putBack(jurnalSource, JurnalFile::kFileName); !result.ok()) return result;
  if (!bonusSource.empty()) result.error = putBack(bonusSource, BonusFile::kFileName);
  return result;
}

}  // namespace jurnal
