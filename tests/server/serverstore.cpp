// The server's tests run the storage suite on a linked copy: the suite writes at position A (the
// suite's own log, linked to a fresh server log), and reads at position B, another folder linked
// to the same server log, after A has sent and B has received. Ids differ between the copies;
// the contacts' uids map them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/server/serversync.h"
#include "core/sqlite/sqlitestatement.h"
#include "core/storagetestsupport.h"
#include "core/storeundertest.h"
#include "server/servertestsupport.h"

namespace jurnal::testing {
namespace {

class ServerStore final : public StoreUnderTest {
 public:
  ServerStore(JurnalFile& writer, const std::string& writerFolder, const std::string& uri)
      : m_writer(writer),
        m_a(writerFolder, uri),
        m_b(m_folderB.path(), uri),
        m_reader(m_folderB.path()) {}

  Result start() {
    Result r = m_a.connect();
    if (r) r = m_b.connect();
    if (r && m_reader.open(OpenMode::ReadWrite) != OpenOutcome::Ok) r = m_reader.lastError();
    return r;
  }

  JurnalFile& reader() override { return m_reader; }
  void settle() override {
    SyncCounts counts;
    const Result sent = m_a.sendPending(counts);
    EXPECT_TRUE(sent.ok()) << sent.text();
    const Result received = m_b.receive(counts);
    EXPECT_TRUE(received.ok()) << received.text();
  }
  std::int64_t toReader(std::int64_t id) override {
    return contactOf(m_reader, uidOf(m_writer, id));
  }
  std::int64_t toWriter(std::int64_t id) override {
    return contactOf(m_writer, uidOf(m_reader, id));
  }

 private:
  static std::string uidOf(JurnalFile& file, std::int64_t id) {
    SqliteStatement st(file.connection(), "SELECT uid FROM jurnal_uid WHERE contact = ?1");
    st.bind(1, id);
    return st.valid() && st.step() == SQLITE_ROW ? std::string(st.text(0)) : std::string();
  }
  static std::int64_t contactOf(JurnalFile& file, const std::string& uid) {
    SqliteStatement st(file.connection(), "SELECT contact FROM jurnal_uid WHERE uid = ?1");
    st.bind(1, std::string_view(uid));
    return st.valid() && st.step() == SQLITE_ROW ? st.int64(0) : -1;
  }

  JurnalFile& m_writer;
  TempFolder m_folderB;
  ServerSync m_a;
  ServerSync m_b;
  JurnalFile m_reader;
};

}  // namespace

std::vector<std::string> storesUnderTest() {
  return {"server"};
}

std::unique_ptr<StoreUnderTest> makeStoreUnderTest(const std::string& name, JurnalFile& writer,
                                                   const std::string& writerFolder,
                                                   std::string& why) {
  test::PgTestCluster& cluster = test::serverCluster();
  if (name != "server") {
    why = "no store " + name + " in this test program";
    return nullptr;
  }
  if (!cluster.running()) {
    why = "no PostgreSQL cluster for the test: " + cluster.why();
    return nullptr;
  }
  const std::string uri = cluster.uri(cluster.createDatabase());
  PgConnection db;
  bool created = false;
  Result r = connectServerLog(db, uri, {});
  if (r) r = ServerSchema::create(db, created);
  auto store = std::make_unique<ServerStore>(writer, writerFolder, uri);
  if (r) r = store->start();
  if (!r) {
    why = r.text();
    return nullptr;
  }
  return store;
}

}  // namespace jurnal::testing
