// The diploma totals as the diploma list, its form and the rebuild (F5) use them, whichever store
// keeps them: the data folder's BONUS.db (BonusFile) or the club's log on a PostgreSQL server
// over libpq (ServerBonus). Both order the names by the same key (upper case compared byte by
// byte, blank names left out) and refuse a case variant of a stored name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "core/result.h"

namespace jurnal {

class JurnalStore;

struct BonusRow {
  std::int64_t id = 0;
  BonusRecord rec{};
};

class BonusStore {
 public:
  virtual ~BonusStore() = default;

  virtual bool isOpen() const = 0;
  // All records in key order (blank names left out).
  virtual std::vector<BonusRow> readAll() = 0;
  // The record of a diploma name, compared in upper case without trailing blanks.
  virtual std::optional<BonusRow> find(std::string_view cp1251Name) = 0;
  virtual std::optional<BonusRecord> fetch(std::int64_t id) = 0;
  virtual std::int64_t count() = 0;  // every record, blank names included
  // Grows whenever the totals may have changed, here or elsewhere.
  virtual std::int64_t dataVersion() = 0;

  // These do not report: the file manager does. A case variant of a stored name gives
  // MessageCode::StoreDuplicateKey and leaves the store unchanged; a change or removal of a
  // record that is not there, StoreRecordNotFound.
  virtual Result insert(const BonusRecord& rec, std::int64_t* newId = nullptr) = 0;
  virtual Result update(std::int64_t id, const BonusRecord& rec) = 0;
  virtual Result remove(std::int64_t id) = 0;
  // Empties the store and stores `records` in one transaction: other readers see either the
  // old totals or the new ones, never a mix. On failure nothing changes.
  virtual Result replaceAll(const std::vector<BonusRecord>& records) = 0;
  // The totals of `jurnal`'s contacts (JurnalStore::diplomaTotals) in place of the records; on
  // any failure the records stay as they were.
  virtual Result rebuildFrom(JurnalStore& jurnal);
};

}  // namespace jurnal
