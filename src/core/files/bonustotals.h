// The rebuild of the diploma totals: BONUS gets one record per diploma named in JURNAL with
// the sum of the points of its contacts. Names are grouped as the diploma key orders them,
// ignoring letter case, so case variants of one name make one total; the record keeps the
// form of the name met first in key order.
#pragma once

#include <vector>

#include "core/records.h"
#include "core/result.h"

namespace jurnal {

class BonusStore;
class JurnalFile;
class JurnalStore;

// The totals of `jurnal` into `totals`, in the key order of the diploma names. Contacts without
// a diploma take no part. A sum beyond the five digits BON:SUMMA holds is kept at its nearest
// end (-99999 or 99999). Reads the committed contents of the file through a read-only
// connection of its own. When the log could not be read to its end: TotalsLogNotRead with the
// storage engine's message, and `totals` empty.
Result computeBonusTotals(JurnalFile& jurnal, std::vector<BonusRecord>& totals);

// Computes the totals and replaces the contents of `bonus` with them in one transaction:
// other readers of BONUS see the old totals or the new ones, never a half-written file.
// On any failure BONUS is left as it was.
Result rebuildBonusTotals(JurnalStore& jurnal, BonusStore& bonus);

}  // namespace jurnal
