// What the server's tests share: one cluster per test program, started by a gtest Environment
// before the first test and stopped after the last, a fresh database for each test, and skipping
// with the cluster's reason where PostgreSQL cannot run here.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "support/pgtestcluster.h"

namespace jurnal::test {

// The program's cluster (started by the environment; running() false when it could not be).
PgTestCluster& serverCluster();

// The first value of `sql` run on the server log of `uri` (-1 when it could not be read).
inline long long serverInteger(const std::string& uri, const std::string& sql) {
  PgConnection db;
  if (!db.connect(uri)) return -1;
  const PgResult r = db.exec(sql);
  return r.ok() ? r.integer(0, 0) : -1;
}

// A fresh server log in a database of its own on the program's cluster, for a store the suites
// run on: its URI, or "" with `why` (no cluster here, or the log could not be made).
inline std::string freshServerLog(std::string& why) {
  PgTestCluster& cluster = serverCluster();
  if (!cluster.running()) {
    why = "no PostgreSQL cluster for the test: " + cluster.why();
    return {};
  }
  const std::string uri = cluster.uri(cluster.createDatabase());
  PgConnection db;
  bool created = false;
  Result r = connectServerLog(db, uri, {});
  if (r) r = ServerSchema::create(db, created);
  if (r) return uri;
  why = r.text();
  return {};
}

// A test with a database of its own on the program's cluster.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PgTestCluster& cluster = serverCluster();
    if (!cluster.running()) GTEST_SKIP() << "no PostgreSQL cluster for the test: " << cluster.why();
    m_database = cluster.createDatabase();
    ASSERT_FALSE(m_database.empty()) << cluster.why();
    m_uri = cluster.uri(m_database);
  }
  // Runs SQL in the test's database as the superuser; fails the test when it fails.
  void sql(const std::string& text) {
    ASSERT_TRUE(serverCluster().sql(m_database, text)) << serverCluster().why();
  }

  std::string m_database;
  std::string m_uri;
};

}  // namespace jurnal::test
