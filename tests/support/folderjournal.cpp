// The browse tests run the journal window's suite on the data folder's log.
#include "support/journalstores.h"

namespace jurnal::test {

std::vector<std::string> journalStores() {
  return {"folder"};
}

bool useJournalStore(const std::string& name, std::string& why) {
  if (name == "folder") return true;
  why = "no store " + name + " in this test program";
  return false;
}

void resetJournalStore() {}

}  // namespace jurnal::test
