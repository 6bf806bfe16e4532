// The core tests run the storage suite on the data folder's own log.
#include "storeundertest.h"

namespace jurnal::testing {

std::vector<std::string> storesUnderTest() {
  return {"folder"};
}

std::unique_ptr<StoreUnderTest> makeStoreUnderTest(const std::string& name, JurnalFile& writer,
                                                   const std::string& /*writerFolder*/,
                                                   std::string& why) {
  if (name == "folder") return std::make_unique<FolderStore>(writer);
  why = "no store " + name + " in this test program";
  return nullptr;
}

}  // namespace jurnal::testing
