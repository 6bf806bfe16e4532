// The fixture of the tests of a position's link as its windows see it: position A is this
// process (its journal window and its link service on the scratch folder), position B another
// data folder with a link of its own driven by the test, each test with a database of its own on
// the program's cluster (skipped where PostgreSQL cannot run).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <QTemporaryDir>

#include "browse/browsetestsupport.h"
#include "core/files/jurnalfile.h"
#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/server/serversync.h"
#include "platform/serverlinkstate.h"
#include "server/serverlinkservice.h"
#include "server/servertestsupport.h"

namespace jurnal::test {

// Position A is this process: its journal window and its link service on the scratch folder.
// Position B is another data folder with a link of its own, driven by the test.
class ServerLinkTest : public BrowseFixture {
 protected:
  void SetUp() override {
    BrowseFixture::SetUp();
    PgTestCluster& cluster = serverCluster();
    if (!cluster.running()) GTEST_SKIP() << "no PostgreSQL cluster for the test: " << cluster.why();
    m_database = cluster.createDatabase();
    ASSERT_FALSE(m_database.empty()) << cluster.why();
    m_uri = cluster.uri(m_database);
    PgConnection db;
    ASSERT_TRUE(connectServerLog(db, m_uri, {}).ok());
    bool created = false;
    ASSERT_TRUE(ServerSchema::create(db, created).ok());
  }
  void TearDown() override {
    ServerLinkService::instance().stop();
    m_fileB.reset();
    m_syncB.reset();
    BrowseFixture::TearDown();
  }

  // A's link, on its own thread; waits until it is on line.
  void startA() {
    ServerLinkService::instance().startLink(m_folder->path(), m_uri, {});
    ASSERT_TRUE(waitFor(
        [] { return ServerLinkState::instance().link() == ServerLinkState::Link::Online; }, 20000))
        << ServerLinkState::instance().why().toStdString();
  }
  // B linked and its log open for writing.
  void startB() {
    m_syncB = std::make_unique<ServerSync>(m_folderB.path().toStdString(), m_uri);
    ASSERT_TRUE(m_syncB->connect().ok());
    m_fileB = std::make_unique<JurnalFile>(m_folderB.path().toStdString());
    if (m_fileB->open(OpenMode::ReadWrite) == OpenOutcome::NotFound) {
      ASSERT_TRUE(m_fileB->create().ok());
      ASSERT_EQ(m_fileB->open(OpenMode::ReadWrite), OpenOutcome::Ok);
    }
    ASSERT_TRUE(m_fileB->isOpen());
  }
  std::int64_t addAtB(const Contact& c) {
    std::int64_t id = 0;
    EXPECT_TRUE(m_fileB->insert(makeContact(c), &id).ok());
    return id;
  }
  void roundAtB() {
    SyncCounts counts;
    ASSERT_TRUE(m_syncB->sendPending(counts).ok());
    ASSERT_TRUE(m_syncB->receive(counts).ok());
  }

  std::string m_database;
  std::string m_uri;
  QTemporaryDir m_folderB;
  std::unique_ptr<ServerSync> m_syncB;
  std::unique_ptr<JurnalFile> m_fileB;
};

}  // namespace jurnal::test
