// Where the storage suite reads back what it wrote: the data folder's own log (the core tests),
// or the club's server log (the server's tests, on a cluster of their own), read at another
// position's copy the writes travel to through the server, or straight from the server. One
// suite, run by each test program on the stores it names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/jurnalfile.h"

namespace jurnal::testing {

class StoreUnderTest {
 public:
  virtual ~StoreUnderTest() = default;
  // The log the suite reads from, once settle() has brought the writes there.
  virtual JurnalStore& reader() = 0;
  // Brings what the writer wrote to the reader.
  virtual void settle() {}
  // The reader's id of the writer's contact, and back.
  virtual std::int64_t toReader(std::int64_t id) { return id; }
  virtual std::int64_t toWriter(std::int64_t id) { return id; }
};

// The stores this test program runs the suite on.
std::vector<std::string> storesUnderTest();
// The store `name` over `writer` (open in `writerFolder`); nullptr with `why` when it cannot be
// had here (the suite then skips with that reason).
std::unique_ptr<StoreUnderTest> makeStoreUnderTest(const std::string& name, JurnalFile& writer,
                                                   const std::string& writerFolder,
                                                   std::string& why);

// The data folder's own log: the writer reads back itself.
class FolderStore final : public StoreUnderTest {
 public:
  explicit FolderStore(JurnalFile& file) : m_file(file) {}
  JurnalStore& reader() override { return m_file; }

 private:
  JurnalFile& m_file;
};

}  // namespace jurnal::testing
