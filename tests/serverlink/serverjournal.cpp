// The server-link tests run the journal window's suite straight on a club's server log: a fresh
// log in a database of its own for each test, its contacts and its totals opened by every
// thread's file managers over libpq.
#include <memory>

#include "core/files/filemanager.h"
#include "core/server/serverbonus.h"
#include "core/server/serverjurnal.h"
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
  const std::string uri = freshServerLog(why);
  if (uri.empty()) return false;
  FileManager::jurnal().setDriverFactory(
      [uri](const std::string& /*folder*/) { return std::make_unique<ServerJurnal>(uri, ""); });
  FileManager::bonus().setDriverFactory(
      [uri](const std::string& /*folder*/) { return std::make_unique<ServerBonus>(uri, ""); });
  return true;
}

void resetJournalStore() {
  FileManager::jurnal().setDriverFactory(nullptr);
  FileManager::bonus().setDriverFactory(nullptr);
}

}  // namespace jurnal::test
