// The contacts of one cell of an award's matrix.
#include "core/awards/awardcontacts.h"

#include <sqlite3.h>

#include "core/adif/adifbands.h"
#include "core/adif/modegroup.h"
#include "core/files/jurnalfile.h"
#include "core/sqlite/sqlitestatement.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

// The rows that may belong to the item; the exact rule is applied to each row read.
std::string itemCondition(Award award, int item) {
  switch (award) {
    case Award::Dxcc:
    case Award::R15r: {
      std::string in;
      for (const int dxcc : fixedItemEntities(award, item))
        in += (in.empty() ? "" : ", ") + std::to_string(dxcc);
      return in.empty() ? "0" : "c.dxcc IN (" + in + ")";
    }
    case Award::Waz:
      return "c.cqz = " + std::to_string(item + 1);
    case Award::Itu:
      return "c.ituz = " + std::to_string(item + 1);
    case Award::Wac:
      return "upper(c.cont) = ?1";
    case Award::Wpx:
      return "upper(trim(c.pfx)) = ?1";
  }
  return "0";
}

bool inGroup(ModeFilter filter, std::string_view mode) {
  const ModeGroup g = modeGroupOf(mode);
  switch (filter) {
    case ModeFilter::All:
      return true;
    case ModeFilter::Cw:
      return g == ModeGroup::Cw;
    case ModeFilter::Phone:
      return g == ModeGroup::Phone;
    case ModeFilter::Data:
      return g == ModeGroup::Data;
  }
  return false;
}

}  // namespace

Result awardContacts(JurnalFile& file, Award award, int item, std::string_view prefix, int band,
                     ModeFilter filter, std::vector<AwardContact>& out, std::size_t limit) {
  out.clear();
  sqlite3* db = file.isOpen() ? file.connection() : nullptr;
  if (!db) return MessageCode::StoreNotOpen;
  file.countries().refresh();
  if (!file.countries().exists()) return {};
  std::string sql =
      "SELECT j.id, j.date, j.uts, j.radio, c.band, c.mode, c.qsl, c.dxcc, c.cqz, c.ituz, c.cont"
      " FROM jurnal_country c JOIN jurnal j ON j.id = c.contact WHERE c.dxcc > 0 AND " +
      itemCondition(award, item);
  if (band >= 0) sql += " AND c.band = ?2";
  sql += " ORDER BY j.date, j.uts, j.id";
  SqliteStatement st(db, sql);
  if (!st.valid()) return foreignFailure(sqlite3_errmsg(db));
  const std::string key =
      award == Award::Wpx ? upperAscii(trimBlanks(prefix)) : fixedItemKey(award, item);
  if (award == Award::Wpx || award == Award::Wac) st.bind(1, std::string_view(key));
  const std::string bandName(adifBandNameAt(band));
  if (band >= 0) st.bind(2, std::string_view(bandName));
  int rc = SQLITE_ROW;
  while (out.size() < limit && (rc = st.step()) == SQLITE_ROW) {
    const std::string_view mode = st.text(5);
    if (!inGroup(filter, mode)) continue;
    if (award != Award::Wpx &&
        fixedItemOf(award, static_cast<int>(st.int64(7)), static_cast<int>(st.int64(8)),
                    static_cast<int>(st.int64(9)), st.text(10)) != item)
      continue;
    AwardContact c;
    c.id = st.int64(0);
    c.date = static_cast<std::int32_t>(st.int64(1));
    c.uts = static_cast<std::int32_t>(st.int64(2));
    c.call = std::string(st.text(3));
    c.band = std::string(st.text(4));
    c.mode = std::string(mode);
    c.qsl = static_cast<unsigned>(st.int64(6));
    out.push_back(std::move(c));
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return foreignFailure(sqlite3_errmsg(db));
  return {};
}

}  // namespace jurnal
