// The contacts of one cell of an award's matrix.
#include "core/awards/awardcontacts.h"

#include "core/adif/adifbands.h"
#include "core/adif/modegroup.h"
#include "core/files/jurnalstore.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

// The places that may belong to the item (false: none can); the exact rule is applied to each
// row read.
bool itemSelection(Award award, int item, std::string_view prefix,
                   JurnalStore::PlaceSelection& sel) {
  switch (award) {
    case Award::Dxcc:
    case Award::R15r:
      sel.dxcc = fixedItemEntities(award, item);
      return !sel.dxcc.empty();
    case Award::Waz:
      sel.cqZone = item + 1;
      return true;
    case Award::Itu:
      sel.ituZone = item + 1;
      return true;
    case Award::Wac:
      sel.continent = fixedItemKey(award, item);
      return !sel.continent.empty();
    case Award::Wpx:
      sel.prefix = upperAscii(trimBlanks(prefix));
      return !sel.prefix.empty();
  }
  return false;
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

Result awardContacts(JurnalStore& log, Award award, int item, std::string_view prefix, int band,
                     ModeFilter filter, std::vector<AwardContact>& out, std::size_t limit) {
  out.clear();
  if (!log.isOpen()) return MessageCode::StoreNotOpen;
  JurnalStore::PlaceSelection sel;
  if (!itemSelection(award, item, prefix, sel)) return {};
  if (band >= 0) {
    sel.band = std::string(adifBandNameAt(band));
    if (sel.band.empty()) return {};
  }
  return log.placedContacts(sel, [&](const JurnalStore::PlacedContact& c) {
    if (out.size() >= limit) return false;
    const JurnalStore::PlaceRow& row = c.row;
    if (!inGroup(filter, row.mode)) return true;
    if (award != Award::Wpx && fixedItemOf(award, row.place.dxcc, row.place.cqZone,
                                           row.place.ituZone, row.place.continent) != item)
      return true;
    AwardContact contact;
    contact.id = row.contact;
    contact.date = c.date;
    contact.uts = c.uts;
    contact.call = c.call;
    contact.band = row.band;
    contact.mode = row.mode;
    contact.qsl = row.qsl;
    out.push_back(std::move(contact));
    return true;
  });
}

}  // namespace jurnal
