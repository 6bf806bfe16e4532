// Backups of the log: a consistent snapshot while another connection writes, the sets kept,
// the backup on closing skipped when nothing changed, and putting a set back (checked, the
// current log saved aside, refused under the folder's lock). Also the start-up data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/daytime.h"
#include "core/files/bonusfile.h"
#include "core/files/datafolder.h"
#include "core/files/generator.h"
#include "core/files/jurnalfile.h"
#include "core/files/logbackup.h"
#include "core/files/loglock.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;
namespace fs = std::filesystem;

namespace {

long long countRows(const std::string& path, const char* table) {
  sqlite3* db = nullptr;
  long long n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

class LogBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_clock.set(dateFromCalendar(2026, 12, 12), timeFromClock(14, 30, 5));
    Clock::setCurrent(&m_clock);
    addContacts(100);
    BonusFile bonus(m_folder.path());
    ASSERT_TRUE(bonus.create()) << bonus.lastError().text();
  }
  void TearDown() override { Clock::setCurrent(nullptr); }

  void addContacts(int n, std::uint64_t seed = 1) {
    JurnalFile file(m_folder.path());
    if (!fs::exists(m_folder.file("JURNAL.db"))) {
      ASSERT_TRUE(file.create()) << file.lastError().text();
    }
    ASSERT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << file.lastError().text();
    ASSERT_TRUE(Generator::generate(file, n, seed, m_clock.today()));
    file.close();
  }
  std::string dest() const { return LogBackup::defaultDestination(m_folder.path()); }
  void tick(int seconds) { m_clock.set(m_clock.today(), m_clock.now() + seconds * 100); }

  TempFolder m_folder;
  FixedClock m_clock{0, 0};
};

TEST_F(LogBackupTest, CopiesTheCommittedLogWhileAnotherConnectionWrites) {
  // Another program in the middle of a write transaction: its rows are not part of the copy,
  // and the copy does not wait for it.
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(m_folder.file("JURNAL.db").c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; DELETE FROM jurnal;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  const BackupResult r = LogBackup::write(m_folder.path());
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(r.jurnalCopy, dest() + "/JURNAL-2026-12-12_143005.db");
  EXPECT_EQ(countRows(r.jurnalCopy, "jurnal"), 100);
  EXPECT_EQ(countRows(dest() + "/BONUS-2026-12-12_143005.db", "bonus"), 0);
  // Standalone copies: nothing beside them but the set.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dest()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BONUS-2026-12-12_143005.db",
                                             "JURNAL-2026-12-12_143005.db"}));
}

TEST_F(LogBackupTest, NoLogNoBackup) {
  TempFolder empty;
  const BackupResult r = LogBackup::write(empty.path());
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.text().find("no log"), std::string::npos) << r.error.text();
  EXPECT_FALSE(fs::exists(LogBackup::defaultDestination(empty.path())));
  EXPECT_FALSE(LogBackup::changedSinceLastBackup(empty.path()));
}

TEST_F(LogBackupTest, PruneKeepsTheNewestSetsAndForeignFiles) {
  // Two sets in one second are told apart and ordered; the newest stay.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(LogBackup::write(m_folder.path()).ok());
  tick(1);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(LogBackup::write(m_folder.path()).ok());
  std::ofstream(dest() + "/notes.txt") << "mine";
  std::ofstream(dest() + "/JURNAL-old.db") << "mine";
  ASSERT_EQ(LogBackup::sets(dest()).size(), 5u);
  EXPECT_EQ(LogBackup::prune(dest(), 0), 0);
  EXPECT_EQ(LogBackup::prune(dest(), 3), 2);
  const auto kept = LogBackup::sets(dest());
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(fs::path(kept[0]).filename(), "JURNAL-2026-12-12_143005-3.db");
  EXPECT_EQ(fs::path(kept[2]).filename(), "JURNAL-2026-12-12_143006-2.db");
  EXPECT_FALSE(fs::exists(dest() + "/BONUS-2026-12-12_143005.db"));
  EXPECT_TRUE(fs::exists(dest() + "/BONUS-2026-12-12_143005-3.db"));
  EXPECT_TRUE(fs::exists(dest() + "/notes.txt"));
  EXPECT_TRUE(fs::exists(dest() + "/JURNAL-old.db"));
}

TEST_F(LogBackupTest, ClosingBacksUpOnlyAChangedLog) {
  EXPECT_TRUE(LogBackup::changedSinceLastBackup(m_folder.path()));  // no set yet
  ASSERT_TRUE(LogBackup::write(m_folder.path()).ok());
  EXPECT_FALSE(LogBackup::changedSinceLastBackup(m_folder.path()));
  addContacts(1, 2);
  EXPECT_TRUE(LogBackup::changedSinceLastBackup(m_folder.path()));
}

TEST_F(LogBackupTest, KeepSetting) {
  const struct {
    const char* ini;
    int keep;
  } cases[] = {
      {"", 10},
      {"[Backup]\r\nKeep=3\r\n", 3},
      {"[Backup]\r\nKeep=0\r\n", 0},
      {"[Backup]\r\nKeep=-1\r\n", 10},
      {"[Backup]\r\nKeep=many\r\n", 10},
      {"[Backup]\r\nKeep=99999999\r\n", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    std::ofstream(m_folder.file("config.ini"), std::ios::binary | std::ios::trunc) << c.ini;
    EXPECT_EQ(LogBackup::keepSetting(m_folder.file("config.ini")), c.keep);
  }
}

TEST_F(LogBackupTest, RestorePutsTheSetBackAndSavesTheCurrentLogAside) {
  const BackupResult first = LogBackup::write(m_folder.path());
  ASSERT_TRUE(first.ok()) << first.error.text();
  addContacts(50, 3);
  tick(60);
  const std::string bonusOfSet = dest() + "/BONUS-2026-12-12_143005.db";
  const BackupResult r =
      LogBackup::restore(m_folder.path(), bonusOfSet);  // either file names the set
  ASSERT_TRUE(r.ok()) << r.error.text();
  EXPECT_EQ(countRows(m_folder.file("JURNAL.db"), "jurnal"), 100);
  EXPECT_EQ(r.jurnalCopy, dest() + "/JURNAL-2026-12-12_143105.db");
  EXPECT_EQ(countRows(r.jurnalCopy, "jurnal"), 150);
  // The restored log opens as the program opens it.
  JurnalFile file(m_folder.path());
  ASSERT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << file.lastError().text();
  EXPECT_EQ(file.count(), 100);
}

TEST_F(LogBackupTest, RestoreRefusesAndChangesNothing) {
  ASSERT_TRUE(LogBackup::write(m_folder.path()).ok());
  const std::string set = dest() + "/JURNAL-2026-12-12_143005.db";
  std::ofstream(m_folder.file("damaged.db"), std::ios::binary) << std::string(8192, 'x');
  BonusFile bonusOnly(m_folder.path() + "/other");
  fs::create_directories(m_folder.path() + "/other");
  ASSERT_TRUE(bonusOnly.create());
  fs::create_directories(m_folder.file("folder.db"));
  ASSERT_EQ(::mkfifo(m_folder.file("pipe.db").c_str(), 0600), 0);
  addContacts(10, 4);
  tick(1);
  const struct {
    std::string file;
    bool lockHeld;
    const char* error;
  } cases[] = {
      {set, true, "open in another program"},
      {m_folder.file("missing.db"), false, "no such file"},
      {m_folder.file("folder.db"), false, "folder.db: a folder, not a file"},
      {m_folder.file("pipe.db"), false, "pipe.db: not a regular file"},
      {m_folder.file("damaged.db"), false, "not a sound log file (file is not a database)"},
      {m_folder.path() + "/other/BONUS.db", false, "table jurnal is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LogLock running;
    if (c.lockHeld) {
      ASSERT_TRUE(running.lockShared(m_folder.path()).ok());
    }
    const BackupResult r = LogBackup::restore(m_folder.path(), c.file);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.text().find(c.error), std::string::npos) << r.error.text();
    EXPECT_EQ(countRows(m_folder.file("JURNAL.db"), "jurnal"), 110);
    EXPECT_EQ(LogBackup::sets(dest()).size(), 1u);  // nothing saved aside either
    JurnalFile file(m_folder.path());
    EXPECT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << file.lastError().text();
  }
}

TEST_F(LogBackupTest, RestoreTakesExactlyTheFilesOpeningTakes) {
  // Sound SQLite files that opening refuses were once restored, and every later open failed.
  ASSERT_TRUE(LogBackup::write(m_folder.path()).ok());
  const std::string set = dest() + "/JURNAL-2026-12-12_143005.db";
  const struct {
    const char* change;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      {"ALTER TABLE jurnal ADD COLUMN grid TEXT", "table jurnal has an unexpected layout"},
      {"CREATE TRIGGER wipe AFTER INSERT ON jurnal BEGIN DELETE FROM jurnal; END",
       "the file holds a trigger (wipe)"},
      {"CREATE VIEW recent AS SELECT * FROM jurnal", "the file holds a view (recent)"},
      {"CREATE INDEX mine ON jurnal(remarks)", "table jurnal has an unknown index mine"},
      {"PRAGMA user_version=99", nullptr},
      {"CREATE TABLE notes(text TEXT)", nullptr},
      {"DROP INDEX jur_qth_key", nullptr},  // a missing key is rebuilt on opening
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    const auto copyWith = [&](const std::string& folder) {
      fs::remove_all(folder);
      fs::create_directories(folder);
      std::string path = folder + "/JURNAL.db";
      fs::copy_file(set, path);
      sqlite3* db = nullptr;
      EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, c.change, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
      return path;
    };
    // What opening says of the file where it stands...
    JurnalFile probe(m_folder.path() + "/probe");
    copyWith(m_folder.path() + "/probe");
    const OpenOutcome opened = probe.open(OpenMode::ReadWrite);
    probe.close();
    EXPECT_EQ(opened == OpenOutcome::OtherError, c.refusal != nullptr);
    // ...restore says of it too, before anything is replaced.
    const std::size_t sets = LogBackup::sets(dest()).size();
    const BackupResult r = LogBackup::restore(m_folder.path(), copyWith(m_folder.path() + "/x"));
    EXPECT_EQ(r.ok(), c.refusal == nullptr) << r.error.text();
    if (c.refusal) {
      EXPECT_NE(
          r.error.text().find(std::string("not a log this program can open (") + c.refusal + ")"),
          std::string::npos)
          << r.error.text();
      EXPECT_EQ(LogBackup::sets(dest()).size(), sets) << "nothing saved aside";
    }
    JurnalFile live(m_folder.path());
    const OpenOutcome after = live.open(OpenMode::ReadWrite);
    EXPECT_TRUE(after == OpenOutcome::Ok || after == OpenOutcome::KeysDamaged)
        << live.lastError().text();
  }
}

TEST_F(LogBackupTest, BackupAndRestoreLeaveTheLiveLogsWriteAheadLogsInPlace) {
  // Every connection of the log keeps the write-ahead log and its index beside the file, so a
  // full disk still lets the log be opened; a backup that took them away left a log that
  // opened read-only with "Access Denied".
  {
    BonusFile bonus(m_folder.path());
    ASSERT_EQ(bonus.open(OpenMode::ReadWrite), OpenOutcome::Ok) << bonus.lastError().text();
  }
  const auto sideFiles = [&] {
    std::string missing;
    for (const char* name : {"JURNAL.db-wal", "JURNAL.db-shm", "BONUS.db-wal", "BONUS.db-shm"})
      if (!fs::exists(m_folder.file(name))) missing += std::string(name) + " ";
    return missing;
  };
  ASSERT_EQ(sideFiles(), "");
  const BackupResult backup = LogBackup::write(m_folder.path());
  ASSERT_TRUE(backup.ok()) << backup.error.text();
  EXPECT_EQ(sideFiles(), "") << "after a backup";
  tick(1);
  const BackupResult restored = LogBackup::restore(m_folder.path(), backup.jurnalCopy);
  ASSERT_TRUE(restored.ok()) << restored.error.text();
  EXPECT_EQ(sideFiles(), "") << "after a restore";
}

TEST(DataFolder, ChosenAsAUserExpects) {
  const struct {
    const char *given, *cwd, *expected;
  } cases[] = {
      {"/data/log", "/home/op", "/data/log"},
      {"", "/home/op/contest", "/home/op/contest"},
      {"", "/home/op", "/home/op/jurnal"},
      {"", "/home/op/", "/home/op/jurnal"},
      {"", "/", "/home/op/jurnal"},
      {"", "/usr/bin", "/home/op/jurnal"},
      {"", "", "/home/op/jurnal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.given) + " in " + c.cwd);
    EXPECT_EQ(chooseDataFolder(c.given, c.cwd, "/home/op", "/usr/bin"), c.expected);
  }
}

}  // namespace
