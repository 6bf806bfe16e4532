// The outbox of a copy of the server log: what each write of a linked log queues (inserts with a
// uid made here, changes and removals on the version the copy shows, changes folded into a
// waiting entry), what it leaves out (places, the link's own writes) and that a log that is no
// copy gets nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/files/jurnalfile.h"
#include "core/files/linkedcopy.h"
#include "core/sqlite/sqlitestatement.h"
#include "openedfiletest.h"
#include "support/testcontact.h"

using namespace jurnal;
using namespace jurnal::testing;
using jurnal::test::makeContact;

namespace {

// op, base (-1: NULL), edits of each entry in order.
using Entry = std::tuple<std::string, std::int64_t, std::int64_t>;

class LinkedCopyTest : public OpenedFileTest<JurnalFile> {
 protected:
  void SetUp() override {
    OpenedFileTest<JurnalFile>::SetUp();
    ASSERT_TRUE(m_file.begin());
    ASSERT_TRUE(LinkedCopy::createTables(m_file.connection()));
    ASSERT_TRUE(exec("INSERT INTO jurnal_link VALUES('log-1', 0)"));
    ASSERT_TRUE(m_file.commit());
    // The triggers are the file's own: this connection, opened before the link, records too.
  }
  bool exec(const std::string& sql) {
    return sqlite3_exec(m_file.connection(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  std::vector<Entry> outbox() {
    std::vector<Entry> out;
    SqliteStatement st(m_file.connection(),
                       "SELECT op, coalesce(base, -1), edits FROM jurnal_outbox ORDER BY n");
    while (st.step() == SQLITE_ROW)
      out.emplace_back(std::string(st.text(0)), st.int64(1), st.int64(2));
    return out;
  }
  std::string text(const std::string& sql) {
    SqliteStatement st(m_file.connection(), sql);
    return st.step() == SQLITE_ROW ? std::string(st.text(0)) : std::string("<none>");
  }
  std::int64_t add(std::string_view call) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_file.insert(makeContact({.date = 9000, .band = 14.2, .radio = call}), &id));
    return id;
  }
  // As after a round: the contact is on the server in version `seq`, nothing waits.
  void sent(std::int64_t id, std::int64_t seq) {
    ASSERT_TRUE(exec("UPDATE jurnal_uid SET seq = " + std::to_string(seq) +
                     " WHERE contact = " + std::to_string(id)));
    ASSERT_TRUE(exec("DELETE FROM jurnal_outbox"));
  }
};

TEST_F(LinkedCopyTest, AnInsertQueuesTheContactUnderANewUidAndLaterChangesFoldIntoIt) {
  const std::int64_t id = add("UA3ABC");
  const std::int64_t other = add("RA3XYZ");
  EXPECT_EQ(outbox(), (std::vector<Entry>{{"insert", -1, 0}, {"insert", -1, 0}}));
  const std::string uid = text("SELECT uid FROM jurnal_uid WHERE contact = " + std::to_string(id));
  EXPECT_EQ(uid.size(), 32u);
  EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(uid, text("SELECT uid FROM jurnal_uid WHERE contact = " + std::to_string(other)));
  EXPECT_EQ(text("SELECT uid FROM jurnal_outbox ORDER BY n"), uid);

  // A change, a kept field and a confirmation mark of a contact not sent yet add nothing.
  ASSERT_TRUE(m_file.update(id, makeContact({.date = 9000, .band = 14.2, .radio = "UA3ABD"})));
  ASSERT_TRUE(m_file.extras().set(id, "MODE", "FT8"));
  ASSERT_TRUE(m_file.update(
      id, makeContact({.date = 9000, .band = 14.2, .radio = "UA3ABD", .qslRes = "#"})));
  EXPECT_EQ(outbox(), (std::vector<Entry>{{"insert", -1, 3}, {"insert", -1, 0}}));
  EXPECT_EQ(LinkedCopy::pending(m_file.connection()), 2);
  EXPECT_TRUE(LinkedCopy::isLinked(m_file.connection()));

  // Removed before it was sent: nothing goes to the server, and its uid is forgotten.
  ASSERT_TRUE(m_file.remove(id));
  EXPECT_EQ(outbox(), (std::vector<Entry>{{"insert", -1, 0}}));
  EXPECT_EQ(text("SELECT count(*) FROM jurnal_uid"), "1");
}

TEST_F(LinkedCopyTest, ASentContactQueuesOneChangeOnItsVersionAndItsRemovalReplacesIt) {
  const std::int64_t id = add("UA3ABC");
  sent(id, 41);
  // A save that changes nothing and a place resolved again send nothing.
  ASSERT_TRUE(m_file.update(id, makeContact({.date = 9000, .band = 14.2, .radio = "UA3ABC"})));
  ContactPlace place;
  place.dxcc = 54;
  place.continent = "EU";
  ASSERT_TRUE(m_file.countries().put(id, place, "20m", "", 0));
  EXPECT_TRUE(outbox().empty());

  ASSERT_TRUE(m_file.update(id, makeContact({.date = 9001, .band = 14.2, .radio = "UA3ABC"})));
  ASSERT_TRUE(m_file.extras().set(id, "LOTW_QSL_RCVD", "Y"));
  EXPECT_EQ(outbox(), (std::vector<Entry>{{"update", 41, 1}}));

  ASSERT_TRUE(m_file.remove(id));
  EXPECT_EQ(outbox(), (std::vector<Entry>{{"remove", 41, 0}}));
  // The removed contact's fields stay for the report of a refused removal.
  EXPECT_EQ(text("SELECT gone_radio FROM jurnal_outbox"), "UA3ABC");
  EXPECT_EQ(text("SELECT count(*) FROM jurnal_uid"), "0");
}

TEST_F(LinkedCopyTest, TheLinksOwnConnectionAndALogThatIsNoCopyQueueNothing) {
  JurnalFile link(m_folder.path());
  ASSERT_EQ(link.open(OpenMode::ReadWrite), OpenOutcome::Ok);
  ASSERT_TRUE(link.begin());
  ASSERT_TRUE(LinkedCopy::beginApplying(link.connection()));
  std::int64_t id = 0;
  ASSERT_TRUE(link.insert(makeContact({.date = 9000, .radio = "UA3ABC"}), &id));
  ASSERT_TRUE(link.update(id, makeContact({.date = 9002, .radio = "UA3ABC"})));
  ASSERT_TRUE(link.extras().set(id, "MODE", "CW"));
  // Another connection meanwhile waits for the link's transaction; it never sees the mark.
  ASSERT_TRUE(LinkedCopy::endApplying(link.connection()));
  ASSERT_TRUE(link.commit());
  EXPECT_TRUE(outbox().empty());
  link.close();

  TempFolder single;
  JurnalFile plain(single.path());
  ASSERT_TRUE(plain.create());
  ASSERT_EQ(plain.open(OpenMode::ReadWrite), OpenOutcome::Ok);
  ASSERT_TRUE(plain.insert(makeContact({.date = 9000, .radio = "UA3ABC"})));
  EXPECT_EQ(LinkedCopy::pending(plain.connection()), 0);
  EXPECT_FALSE(LinkedCopy::isLinked(plain.connection()));
  SqliteStatement tables(plain.connection(),
                         "SELECT count(*) FROM sqlite_master WHERE name LIKE 'jurnal_outbox%'");
  ASSERT_EQ(tables.step(), SQLITE_ROW);
  EXPECT_EQ(tables.int64(0), 0);
}

// Uids are made in time order (so new ones go to the end of the uid keys), and a copy linked while
// they were random still opens and takes the new trigger at its link's next connection.
TEST_F(LinkedCopyTest, UidsAreMadeInTimeOrderAndACopyLinkedEarlierIsUpgraded) {
  const auto uidOf = [&](std::int64_t id) {
    return text("SELECT uid FROM jurnal_uid WHERE contact = " + std::to_string(id));
  };
  const auto millisecondsOf = [](const std::string& uid) {
    return std::stoll(uid.substr(0, 12), nullptr, 16);
  };
  const auto now = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const std::int64_t before = now();
  const std::string first = uidOf(add("UA3ABC"));
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  const std::string second = uidOf(add("RA3XYZ"));
  EXPECT_LT(first, second);
  EXPECT_GE(millisecondsOf(first), before - 1);
  EXPECT_LE(millisecondsOf(second), now() + 1);

  // The insert trigger as copies linked by the earlier program hold it.
  ASSERT_TRUE(exec(
      "DROP TRIGGER jurnal_link_insert;\n"
      "CREATE TRIGGER jurnal_link_insert AFTER INSERT ON jurnal WHEN NOT EXISTS (SELECT 1 FROM "
      "jurnal_applying)\n"
      "BEGIN\n"
      "  DELETE FROM jurnal_outbox WHERE contact = NEW.id;\n"
      "  INSERT OR REPLACE INTO jurnal_uid(contact, uid, seq)\n"
      "    VALUES(NEW.id, lower(hex(randomblob(16))), NULL);\n"
      "  INSERT INTO jurnal_outbox(contact, uid, op, base)\n"
      "    SELECT contact, uid, 'insert', NULL FROM jurnal_uid WHERE contact = NEW.id;\n"
      "END"));
  m_file.close();
  ASSERT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
  const std::string random = uidOf(add("DL1AAA"));
  EXPECT_EQ(random.size(), 32u);
  EXPECT_EQ(outbox().size(), 3u);

  ASSERT_TRUE(LinkedCopy::upgradeTriggers(m_file.connection()));
  EXPECT_EQ(text("SELECT count(*) FROM sqlite_master WHERE name = 'jurnal_link_insert'"), "1");
  const std::string upgraded = uidOf(add("DL2BBB"));
  EXPECT_LE(std::abs(millisecondsOf(upgraded) - now()), 60000);
  EXPECT_EQ(outbox().size(), 4u);
  m_file.close();
  EXPECT_EQ(m_file.open(OpenMode::ReadWrite), OpenOutcome::Ok) << m_file.lastError().text();
}

}  // namespace
