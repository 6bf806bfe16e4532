// What every store's reads of the contact log share: a page of rows and the ends of an order,
// taken from the store's walk.
#include "core/files/jurnalstore.h"

#include <algorithm>

namespace jurnal {

std::vector<JurnalRow> JurnalStore::read(const JurSelection& sel,
                                         const std::optional<JurPosition>& from, bool inclusive,
                                         bool forward, int limit) {
  std::vector<JurnalRow> rows;
  if (limit <= 0) return rows;
  rows.reserve(static_cast<std::size_t>(std::min(limit, 1000)));
  const std::unique_ptr<JurnalScan> walk = scanFrom(sel, from, inclusive, forward);
  JurnalRow row;
  while (static_cast<int>(rows.size()) < limit && walk->next(row)) rows.push_back(row);
  return rows;
}

std::optional<JurnalRow> JurnalStore::first(const JurSelection& sel) {
  auto rows = read(sel, std::nullopt, true, true, 1);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::optional<JurnalRow> JurnalStore::last(const JurSelection& sel) {
  auto rows = read(sel, std::nullopt, true, false, 1);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

std::string JurnalStore::placeConditions(const PlaceSelection& sel,
                                         const std::function<std::string(std::string)>& param) {
  std::string where = "c.dxcc > 0";
  if (!sel.dxcc.empty()) {
    std::string in;
    for (const int dxcc : sel.dxcc) in += (in.empty() ? "" : ", ") + std::to_string(dxcc);
    where += " AND c.dxcc IN (" + in + ")";
  }
  if (sel.cqZone > 0) where += " AND c.cqz = " + std::to_string(sel.cqZone);
  if (sel.ituZone > 0) where += " AND c.ituz = " + std::to_string(sel.ituZone);
  if (!sel.continent.empty()) where += " AND upper(c.cont) = " + param(sel.continent);
  if (!sel.prefix.empty()) where += " AND upper(trim(c.pfx)) = " + param(sel.prefix);
  if (!sel.band.empty()) where += " AND c.band = " + param(sel.band);
  return where;
}

}  // namespace jurnal
