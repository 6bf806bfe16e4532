// The server-link tests run the journal window's suite straight on a club's server log: a fresh
// log in a database of its own for each test, opened by every thread's file manager over libpq.
#include <memory>

#include "core/files/filemanager.h"
#include "core/server/pgconnection.h"
#include "core/server/serverjurnal.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "server/servertestsupport.h"
#include "support/journalstores.h"

namespace jurnal::test {

std::vector<std::string> journalStores() {
  return {"server"};
}

bool useJournalStore(const std::string& name, std::string& why) {
  if (name != "server") {
    why = "no store " + name + " in this test program";
    return false;
  }
  PgTestCluster& cluster = serverCluster();
  if (!cluster.running()) {
    why = "no PostgreSQL cluster for the test: " + cluster.why();
    return false;
  }
  const std::string uri = cluster.uri(cluster.createDatabase());
  PgConnection db;
  bool created = false;
  Result r = connectServerLog(db, uri, {});
  if (r) r = ServerSchema::create(db, created);
  if (!r) {
    why = r.text();
    return false;
  }
  FileManager::jurnal().setDriverFactory(
      [uri](const std::string& /*folder*/) { return std::make_unique<ServerJurnal>(uri, ""); });
  return true;
}

void resetJournalStore() {
  FileManager::jurnal().setDriverFactory(nullptr);
}

}  // namespace jurnal::test
