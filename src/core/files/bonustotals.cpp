// Rebuilding BONUS from JURNAL in diploma-key order.
#include "core/files/bonustotals.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/files/bonusfile.h"
#include "core/files/jurnalfile.h"
#include "core/sqlite/sqlitedb.h"
#include "core/sqlite/sqlitestatement.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {
constexpr std::int64_t kSummaMax = 99999;
}  // namespace

Result computeBonusTotals(JurnalFile& jurnal, std::vector<BonusRecord>& totals) {
  totals.clear();
  if (!jurnal.isOpen()) return Result(MessageCode::TotalsLogNotRead, {std::string()});
  // One pass over the table in storage order, grouped by the diploma key's own expression:
  // reading the key order instead would visit the records in random order, many times slower
  // on a large log. The bare column `diplom` comes from the row of min(id), the first of the
  // group in key order (equal key values keep the order of adding). A connection of its own,
  // read-only, sees one consistent snapshot for the whole statement.
  SqliteDb db;
  const auto failed = [&](int code) {
    if (code != SQLITE_OK) db.captureError(code);
    totals.clear();
    return Result(MessageCode::TotalsLogNotRead, db.lastError().args());
  };
  // The walk reads the file as the log's own connection does (on read-only media, as it stands).
  if (db.open(jurnal.path(), true, false, jurnal.immutable()) != SQLITE_OK)
    return failed(SQLITE_OK);
  sqlite3_busy_timeout(db.handle(), SqliteKeyedFile::kBusyTimeoutMs);
  (void)db.exec("PRAGMA mmap_size=1073741824;");  // quick scan: one pass over the whole log
  const JurKeyStorage& key = jurKeyStorage(JurKey::Diplom);
  SqliteStatement st(db.handle(),
                     std::string("SELECT diplom, sum(bonus), min(id) FROM jurnal WHERE ") +
                         key.where + " GROUP BY " + key.expr + " ORDER BY " + key.expr);
  if (!st.valid()) return failed(st.prepareCode());
  int rc = SQLITE_ROW;
  while ((rc = st.step()) == SQLITE_ROW) {
    BonusRecord rec;
    rec.clear();
    setField(rec.diplomName, trimRight(utf8ToCp1251(st.text(0))));
    rec.summa.set(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(st.int64(1), -kSummaMax, kSummaMax)));
    totals.push_back(rec);
  }
  // A damaged page met on the way: nothing is written from a partial walk.
  if (rc != SQLITE_DONE) return failed(rc);
  return Result();
}

Result rebuildBonusTotals(JurnalStore& jurnal, BonusStore& bonus) {
  return bonus.rebuildFrom(jurnal);
}

}  // namespace jurnal
