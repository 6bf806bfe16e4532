// The awards' counts: one pass over the contacts' places, then contact by contact.
#include "core/awards/awardtally.h"

#include <algorithm>
#include <iterator>

#include "core/adif/adifbands.h"
#include "core/adif/modegroup.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

constexpr int kGroups = 4;  // ModeGroup: Unknown, Cw, Phone, Data

constexpr const char* kContinentLetters[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

bool groupCounts(ModeFilter filter, int group) {
  switch (filter) {
    case ModeFilter::All:
      return true;
    case ModeFilter::Cw:
      return group == static_cast<int>(ModeGroup::Cw);
    case ModeFilter::Phone:
      return group == static_cast<int>(ModeGroup::Phone);
    case ModeFilter::Data:
      return group == static_cast<int>(ModeGroup::Data);
  }
  return false;
}

}  // namespace

AwardTally::AwardTally(ConfirmRule rule, unsigned awards)
    : m_rule(rule), m_awards(awards), m_bandSlots(adifBandCount() + 1) {
  for (std::size_t i = 0; i < std::size(kContinentLetters); ++i)
    m_wacItems[i] = static_cast<std::int8_t>(
        fixedItemOf(Award::Wac, 1, 0, 0, kContinentLetters[i]));  // any entity: only the letters
  clear();
}

AwardTally::~AwardTally() = default;
AwardTally::AwardTally(AwardTally&&) noexcept = default;
AwardTally& AwardTally::operator=(AwardTally&&) noexcept = default;

void AwardTally::clear() {
  m_ids.clear();
  m_rows.clear();
  m_prefixes.clear();
  m_prefixItems.clear();
  for (const Award a : kAllAwards) {
    auto& cells = m_cells[static_cast<std::size_t>(a)];
    cells.assign(static_cast<std::size_t>(fixedItemCount(a)) *
                     static_cast<std::size_t>(m_bandSlots * kGroups),
                 Cell{});
  }
}

AwardTally::Row AwardTally::rowOf(const JurnalStore::PlaceRow& place) {
  Row r;
  const int dxcc = place.place.dxcc;
  r.dxcc = static_cast<std::int16_t>(dxcc > 0 && dxcc < 10000 ? dxcc : 0);
  const int cq = place.place.cqZone, itu = place.place.ituZone;
  r.cqZone = static_cast<std::uint8_t>(cq > 0 && cq <= 40 ? cq : 0);
  r.ituZone = static_cast<std::uint8_t>(itu > 0 && itu <= 90 ? itu : 0);
  if (const std::string& cont = place.place.continent; cont.size() == 2) {
    const char a = upperAscii(cont[0]), b = upperAscii(cont[1]);
    for (std::size_t i = 0; i < std::size(kContinentLetters); ++i)
      if (a == kContinentLetters[i][0] && b == kContinentLetters[i][1])
        r.continent = static_cast<std::uint8_t>(i + 1);
  }
  // A prefix is one item whatever case a file wrote it in; a contact without an entity names
  // no item at all, so its prefix is not listed either.
  if (!counts(Award::Wpx) || r.dxcc <= 0) {
    // nothing to list
  } else if (const std::string pfx = upperAscii(trimBlanks(place.place.wpx)); !pfx.empty()) {
    auto [at, added] =
        m_prefixItems.try_emplace(pfx, static_cast<std::uint32_t>(m_prefixes.size()));
    if (added) {
      m_prefixes.push_back(pfx);
      m_cells[static_cast<std::size_t>(Award::Wpx)].resize(
          m_prefixes.size() * static_cast<std::size_t>(m_bandSlots * kGroups));
    }
    r.prefix = at->second + 1;
  }
  const std::string& band = place.band;
  auto b = m_bandOf.find(band);
  if (b == m_bandOf.end()) {
    const int index = adifBandIndexOf(band);
    b = m_bandOf.emplace(band, static_cast<std::uint8_t>(index < 0 ? m_bandSlots - 1 : index))
            .first;
  }
  r.band = b->second;
  const std::string& mode = place.mode;
  auto g = m_groupOf.find(mode);
  if (g == m_groupOf.end())
    g = m_groupOf.emplace(mode, static_cast<std::uint8_t>(modeGroupOf(mode))).first;
  r.group = g->second;
  r.confirmed = (place.qsl & m_rule.mask()) != 0 ? 1 : 0;
  return r;
}

int AwardTally::itemOf(Award award, const Row& row) const {
  if (row.dxcc <= 0) return -1;
  switch (award) {
    case Award::Wpx:
      return row.prefix > 0 ? static_cast<int>(row.prefix) - 1 : -1;
    case Award::Wac:
      // The continent's WAC item, looked up once per continent rather than per contact.
      return row.continent > 0 ? m_wacItems[row.continent - 1] : -1;
    default:
      return fixedItemOf(award, row.dxcc, row.cqZone, row.ituZone, {});
  }
}
AwardTally::Cell& AwardTally::cell(Award award, int item, int band, int group) {
  const std::size_t index =
      (static_cast<std::size_t>(item) * static_cast<std::size_t>(m_bandSlots) +
       static_cast<std::size_t>(band)) *
          kGroups +
      static_cast<std::size_t>(group);
  return m_cells[static_cast<std::size_t>(award)][index];
}

void AwardTally::count(const Row& row, int delta) {
  for (const Award a : kAllAwards) {
    if (!counts(a)) continue;
    const int item = itemOf(a, row);
    if (item < 0) continue;
    Cell& c = cell(a, item, row.band, row.group);
    c.contacts += delta;
    if (row.confirmed) c.confirmed += delta;
  }
}

Result AwardTally::load(JurnalStore& log, const std::atomic<bool>* stop) {
  clear();
  if (!log.isOpen()) return MessageCode::StoreNotOpen;
  std::int64_t read = 0;
  bool stopped = false;
  Result r = log.eachPlace([&](const JurnalStore::PlaceRow& place) {
    // Asked now and then: an atomic read per row would cost more than the rest of the row.
    if (stop && (++read & 0xFFF) == 0 && stop->load(std::memory_order_relaxed)) {
      stopped = true;
      return false;
    }
    const Row row = rowOf(place);
    m_ids.push_back(place.contact);
    m_rows.push_back(row);
    count(row, +1);
    return true;
  });
  if (!r || stopped) clear();
  return r;
}

Result AwardTally::update(JurnalStore& log, const std::vector<std::int64_t>& contacts) {
  if (!log.isOpen()) return MessageCode::StoreNotOpen;
  std::vector<std::int64_t> ids = contacts;
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // The contacts' places as they are now (none: removed, or not placed).
  std::vector<std::pair<std::int64_t, Row>> now;
  if (Result r = log.placesOf(ids,
                              [&](const JurnalStore::PlaceRow& place) {
                                now.emplace_back(place.contact, rowOf(place));
                              });
      !r)
    return r;
  auto fresh = now.begin();
  for (const std::int64_t id : ids) {
    const auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    const auto index = at - m_ids.begin();
    const bool had = at != m_ids.end() && *at == id;
    if (had) count(m_rows[static_cast<std::size_t>(index)], -1);
    while (fresh != now.end() && fresh->first < id) ++fresh;
    if (fresh != now.end() && fresh->first == id) {
      const Row& row = fresh->second;
      count(row, +1);
      if (had) {
        m_rows[static_cast<std::size_t>(index)] = row;
      } else {
        m_ids.insert(at, id);
        m_rows.insert(m_rows.begin() + index, row);
      }
    } else if (had) {
      m_ids.erase(at);
      m_rows.erase(m_rows.begin() + index);
    }
  }
  return {};
}

int AwardTally::itemCount(Award award) const {
  return award == Award::Wpx ? static_cast<int>(m_prefixes.size()) : fixedItemCount(award);
}

std::string AwardTally::itemKey(Award award, int item) const {
  if (award != Award::Wpx) return fixedItemKey(award, item);
  return item >= 0 && item < itemCount(award) ? m_prefixes[static_cast<std::size_t>(item)]
                                              : std::string();
}

AwardMatrix AwardTally::matrix(Award award, ModeFilter filter) const {
  AwardMatrix m;
  m.items = itemCount(award);
  const int bands = m_bandSlots - 1;
  m.columns = bands + 1;
  m.marks.assign(static_cast<std::size_t>(m.items) * static_cast<std::size_t>(m.columns),
                 AwardMark::None);
  m.workedTotals.assign(static_cast<std::size_t>(m.columns), 0);
  m.confirmedTotals.assign(static_cast<std::size_t>(m.columns), 0);
  const std::vector<Cell>& cells = m_cells[static_cast<std::size_t>(award)];
  for (int item = 0; item < m.items; ++item) {
    AwardMark any = AwardMark::None;
    for (int band = 0; band < m_bandSlots; ++band) {
      bool worked = false, confirmed = false;
      for (int g = 0; g < kGroups; ++g) {
        if (!groupCounts(filter, g)) continue;
        const Cell& c = cells[(static_cast<std::size_t>(item) * m_bandSlots + band) * kGroups + g];
        worked = worked || c.contacts > 0;
        confirmed = confirmed || c.confirmed > 0;
      }
      const AwardMark mark = confirmed ? AwardMark::Confirmed
                             : worked  ? AwardMark::Worked
                                       : AwardMark::None;
      any = std::max(any, mark);
      // The slot of no band counts in the any-band column only.
      if (band < bands && mark != AwardMark::None) {
        m.marks[static_cast<std::size_t>(item) * m.columns + band] = mark;
        ++m.workedTotals[static_cast<std::size_t>(band)];
        if (mark == AwardMark::Confirmed) ++m.confirmedTotals[static_cast<std::size_t>(band)];
      }
    }
    if (any != AwardMark::None) {
      m.marks[static_cast<std::size_t>(item) * m.columns + bands] = any;
      ++m.workedTotals[static_cast<std::size_t>(bands)];
      if (any == AwardMark::Confirmed) ++m.confirmedTotals[static_cast<std::size_t>(bands)];
    }
  }
  return m;
}

ChallengePoints AwardTally::challenge(ModeFilter filter) const {
  ChallengePoints out;
  const AwardMatrix m = matrix(Award::Dxcc, filter);
  for (int band = 0; band < m.anyColumn(); ++band) {
    if (!isChallengeBand(adifBandNameAt(band))) continue;
    out.bands.push_back({band, m.worked(band), m.confirmed(band)});
    out.worked += m.worked(band);
    out.confirmed += m.confirmed(band);
  }
  return out;
}

}  // namespace jurnal
