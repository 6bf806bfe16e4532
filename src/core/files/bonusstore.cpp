// The rebuild of the diploma totals any store can do: read them from the log, then replace.
#include "core/files/bonusstore.h"

#include "core/files/jurnalstore.h"

namespace jurnal {

Result BonusStore::rebuildFrom(JurnalStore& jurnal) {
  std::vector<BonusRecord> totals;
  if (Result read = jurnal.diplomaTotals(totals); !read) return read;
  return replaceAll(totals);
}

}  // namespace jurnal
