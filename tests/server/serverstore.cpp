// The server's tests run the storage suite on the club's server log two ways: the suite writes
// at position A (its own log, linked to a fresh server log) and reads either at position B,
// another folder linked to the same server log, after A has sent and B has received ("server"),
// or straight from the server over libpq, after A has sent ("direct"). Ids differ between the
// stores; the contacts' uids map them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/server/pgconnection.h"
#include "core/server/serverjurnal.h"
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
  enum class Reader { Copy, Direct };

  ServerStore(JurnalFile& writer, const std::string& writerFolder, const std::string& uri,
              Reader reader)
      : m_kind(reader),
        m_uri(uri),
        m_writer(writer),
        m_a(writerFolder, uri),
        m_b(m_folderB.path(), uri),
        m_reader(m_folderB.path()),
        m_direct(m_server) {}

  Result start() {
    Result r = m_a.connect();
    if (m_kind == Reader::Direct) return r ? connectServerLog(m_server, m_uri, {}) : r;
    if (r) r = m_b.connect();
    if (r && m_reader.open(OpenMode::ReadWrite) != OpenOutcome::Ok) r = m_reader.lastError();
    return r;
  }

  JurnalStore& reader() override {
    if (m_kind == Reader::Direct) return m_direct;
    return m_reader;
  }
  void settle() override {
    SyncCounts counts;
    const Result sent = m_a.sendPending(counts);
    EXPECT_TRUE(sent.ok()) << sent.text();
    if (m_kind == Reader::Direct) return;
    const Result received = m_b.receive(counts);
    EXPECT_TRUE(received.ok()) << received.text();
  }
  std::int64_t toReader(std::int64_t id) override {
    const std::string uid = uidOf(m_writer, id);
    if (m_kind == Reader::Copy) return contactOf(m_reader, uid);
    const PgResult answer = m_server.exec("SELECT id FROM jurnal.contacts WHERE uid = $1", {uid});
    return answer.ok() && answer.rows() == 1 ? answer.integer(0, 0) : -1;
  }
  std::int64_t toWriter(std::int64_t id) override {
    if (m_kind == Reader::Copy) return contactOf(m_writer, uidOf(m_reader, id));
    const PgResult answer = m_server.exec("SELECT uid FROM jurnal.contacts WHERE id = $1::bigint",
                                          {std::to_string(id)});
    return answer.ok() && answer.rows() == 1 ? contactOf(m_writer, std::string(answer.text(0, 0)))
                                             : -1;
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

  Reader m_kind;
  std::string m_uri;
  JurnalFile& m_writer;
  TempFolder m_folderB;
  ServerSync m_a;
  ServerSync m_b;
  JurnalFile m_reader;
  PgConnection m_server;
  ServerJurnal m_direct;
};

}  // namespace

std::vector<std::string> storesUnderTest() {
  return {"server", "direct"};
}

std::unique_ptr<StoreUnderTest> makeStoreUnderTest(const std::string& name, JurnalFile& writer,
                                                   const std::string& writerFolder,
                                                   std::string& why) {
  if (name != "server" && name != "direct") {
    why = "no store " + name + " in this test program";
    return nullptr;
  }
  const std::string uri = test::freshServerLog(why);
  if (uri.empty()) return nullptr;
  auto store = std::make_unique<ServerStore>(
      writer, writerFolder, uri,
      name == "direct" ? ServerStore::Reader::Direct : ServerStore::Reader::Copy);
  if (Result r = store->start(); !r) {
    why = r.text();
    return nullptr;
  }
  return store;
}

}  // namespace jurnal::testing
