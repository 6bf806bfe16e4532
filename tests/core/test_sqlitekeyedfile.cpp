// A keyed file's load without keys when the disk runs out of room: the records are added until
// the first failure, and when no room is left for the keys the records of the load go again,
// so the file still opens with its keys instead of failing every later opening. A small file
// of its own, capped in pages, stands for the full disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/sqlite/sqlitekeyedfile.h"
#include "core/sqlite/sqlitestatement.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

SqliteSchema notesSchema() {
  SqliteSchema s;
  s.fileName = "NOTES.db";
  s.tableName = "notes";
  s.tableSql = "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT NOT NULL)";
  s.indexes = {{"notes_text", "CREATE INDEX notes_text ON notes(text)"}};
  return s;
}

class NotesFile final : public SqliteKeyedFile {
 public:
  explicit NotesFile(const std::string& folder) : SqliteKeyedFile(folder, notesSchema()) {}
  ~NotesFile() override { close(); }

  // The disk's room, in pages of the file.
  void capPages(int pages) { m_db.queryInt("PRAGMA max_page_count=" + std::to_string(pages)); }
  long long pages() { return m_db.queryInt("PRAGMA page_count"); }
  Result add(int i) {
    SqliteStatement st(m_db.handle(), "INSERT INTO notes(text) VALUES(?1)");
    const std::string text = "note " + std::to_string(i * 7919 % 100003) + std::string(40, 'x');
    st.bind(1, std::string_view(text));
    const int rc = st.step();
    return rc == SQLITE_DONE ? Result() : failure(rc);
  }
  long long count() { return m_db.queryInt("SELECT count(*) FROM notes"); }
};

TEST(SqliteKeyedFile, LoadWithoutRoomForTheKeysLeavesTheFileAsBefore) {
  TempFolder folder;
  NotesFile file(folder.path());
  ASSERT_TRUE(file.create());
  ASSERT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok);
  ASSERT_TRUE(file.beginBulkLoad());
  // Room for the records of the load, not for their key as well.
  file.capPages(static_cast<int>(file.pages()) + 60);
  // Batches of 20 until the first one that fails; the batches before it are committed.
  int added = 0;
  for (bool room = true; room;) {
    ASSERT_TRUE(file.begin());
    for (int i = 0; room && i < 20; ++i) room = file.add(added + i).ok();
    if (room && file.commit()) {
      added += 20;
    } else {
      file.rollback();
      room = false;
    }
  }
  ASSERT_GT(added, 100);
  bool removed = false;
  const Result keys = file.endBulkLoad(&removed);
  EXPECT_FALSE(keys);
  EXPECT_TRUE(removed);
  EXPECT_NE(keys.text().find("disk is full"), std::string::npos) << keys.text();
  EXPECT_EQ(file.count(), 0);
  file.close();

  NotesFile again(folder.path());
  EXPECT_EQ(again.open(OpenMode::ReadWrite), OpenOutcome::Ok) << again.lastError().text();
}

TEST(SqliteKeyedFile, LoadWithRoomBuildsTheKeysOverWhatWasAdded) {
  TempFolder folder;
  NotesFile file(folder.path());
  ASSERT_TRUE(file.create());
  ASSERT_EQ(file.open(OpenMode::ReadWrite), OpenOutcome::Ok);
  ASSERT_TRUE(file.beginBulkLoad());
  ASSERT_TRUE(file.begin());
  for (int i = 0; i < 500; ++i) ASSERT_TRUE(file.add(i));
  ASSERT_TRUE(file.commit());
  bool removed = true;
  EXPECT_TRUE(file.endBulkLoad(&removed));
  EXPECT_FALSE(removed);
  EXPECT_EQ(file.count(), 500);
  file.close();
  NotesFile again(folder.path());
  EXPECT_EQ(again.open(OpenMode::ReadWrite), OpenOutcome::Ok);
}

}  // namespace
