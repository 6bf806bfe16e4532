// Reading the log into the statistics' memory, following changed contacts, and the totals of a
// period.
#include "core/stats/statslog.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>

#include "core/adif/adifbands.h"
#include "core/daytime.h"
#include "core/knowledge/countrybook.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {
namespace {

constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
constexpr int kNoMonth = std::numeric_limits<int>::max();
// A contact without a place row (not resolved yet) takes its band from the frequency: one by
// one up to this many, above it by one read of the frequency key.
constexpr std::size_t kFetchOneByOne = 1000;

Result readFailure(sqlite3* db) {
  return foreignFailure(sqlite3_errmsg(db));
}

bool tableExists(sqlite3* db, const char* name) {
  SqliteStatement st(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  st.bind(1, std::string_view(name));
  return st.step() == SQLITE_ROW;
}

std::uint8_t bandIndexOf(std::string_view band) {
  const int i = adifBandIndexOf(band);
  return i < 0 ? 0xFF : static_cast<std::uint8_t>(i);
}

std::string monthKey(int month) {
  const int year = month / 12;
  const int m = month % 12 + 1;
  return std::to_string(year) + (m < 10 ? "-0" : "-") + std::to_string(m);
}

}  // namespace

StatsLog::Contact& StatsLog::slot(std::int64_t id) {
  if (id >= static_cast<std::int64_t>(m_contacts.size()))
    m_contacts.resize(static_cast<std::size_t>(id) + 1);
  return m_contacts[static_cast<std::size_t>(id)];
}

void StatsLog::setDate(Contact& c, std::int32_t date) const {
  if (date != m_lastDate) {
    m_lastDate = date;
    m_lastMonth = 0;
    if (const auto cal = calendarFromDate(date)) m_lastMonth = cal->year * 12 + cal->month - 1;
  }
  c.date = m_lastMonth == 0 ? 0 : date;
  c.month = m_lastMonth;
}

std::uint16_t StatsLog::modeIndex(std::string_view mode) {
  if (mode.empty()) return 0;
  const auto it = m_modeIndex.find(mode);
  if (it != m_modeIndex.end()) return it->second;
  // More modes than a 16-bit index holds cannot come from ADIF's list; the rest count as none.
  if (m_modes.size() > std::numeric_limits<std::uint16_t>::max()) return 0;
  const auto index = static_cast<std::uint16_t>(m_modes.size());
  m_modes.emplace_back(mode);
  m_modeIndex.emplace(std::string(mode), index);
  return index;
}

std::uint8_t StatsLog::bandIndex(std::string_view band) {
  const auto it = m_bandIndex.find(band);
  if (it != m_bandIndex.end()) return it->second;
  const std::uint8_t index = bandIndexOf(band);
  // Stored bands are ADIF's few names; anything else is looked up each time, not kept.
  if (index != kNone) m_bandIndex.emplace(std::string(band), index);
  return index;
}

void StatsLog::setPlace(Contact& c, std::string_view band, std::string_view mode,
                        std::string_view cont, std::int64_t dxcc, std::int64_t qsl) {
  c.band = bandIndex(band);
  c.mode = modeIndex(mode);
  c.continent = kNone;
  for (std::size_t i = 0; i < kContinents.size(); ++i)
    if (cont == kContinents[i]) c.continent = static_cast<std::uint8_t>(i);
  c.dxcc = dxcc > 0 && dxcc <= std::numeric_limits<std::uint16_t>::max()
               ? static_cast<std::uint16_t>(dxcc)
               : 0;
  c.qsl = static_cast<std::uint8_t>(qsl & 0xFF);
}

Result StatsLog::load(sqlite3* db) {
  m_contacts.clear();
  m_count = 0;
  // Dates by the date key (row id and date, nothing else read), in any order.
  SqliteStatement dates(db, "SELECT id, date FROM jurnal");
  if (!dates.valid()) return readFailure(db);
  int rc = SQLITE_ROW;
  while ((rc = dates.step()) == SQLITE_ROW) {
    const std::int64_t id = dates.int64(0);
    if (id < 0) continue;
    Contact& c = slot(id);
    setDate(c, static_cast<std::int32_t>(dates.int64(1)));
    ++m_count;
  }
  if (rc != SQLITE_DONE) return readFailure(db);

  std::vector<std::int64_t> unresolved;
  std::vector<bool> placed(m_contacts.size(), false);
  if (tableExists(db, "jurnal_country")) {
    SqliteStatement places(db, "SELECT contact, band, mode, cont, dxcc, qsl FROM jurnal_country");
    if (!places.valid()) return readFailure(db);
    while ((rc = places.step()) == SQLITE_ROW) {
      const std::int64_t id = places.int64(0);
      if (id < 0 || id >= static_cast<std::int64_t>(m_contacts.size())) continue;
      Contact& c = m_contacts[static_cast<std::size_t>(id)];
      if (c.date < 0) continue;  // a row left from a contact gone
      setPlace(c, places.text(1), places.text(2), places.text(3), places.int64(4), places.int64(5));
      placed[static_cast<std::size_t>(id)] = true;
    }
    if (rc != SQLITE_DONE) return readFailure(db);
  }
  for (std::size_t id = 0; id < m_contacts.size(); ++id)
    if (m_contacts[id].date >= 0 && !placed[id])
      unresolved.push_back(static_cast<std::int64_t>(id));
  if (unresolved.empty()) return Result();
  if (unresolved.size() <= kFetchOneByOne) return refresh(db, unresolved);
  SqliteStatement bands(db, "SELECT id, band FROM jurnal WHERE band <> 0");
  if (!bands.valid()) return readFailure(db);
  while ((rc = bands.step()) == SQLITE_ROW) {
    const auto id = static_cast<std::size_t>(bands.int64(0));
    if (id < placed.size() && !placed[id])
      m_contacts[id].band = bandIndexOf(adifBandNameOf(bands.real(1)));
  }
  return rc == SQLITE_DONE ? Result() : readFailure(db);
}

Result StatsLog::refresh(sqlite3* db, const std::vector<std::int64_t>& ids) {
  const bool places = tableExists(db, "jurnal_country");
  SqliteStatement st(
      db, places ? "SELECT j.date, j.band, c.band, c.mode, c.cont, c.dxcc, c.qsl, c.contact"
                   " FROM jurnal j LEFT JOIN jurnal_country c ON c.contact = j.id WHERE j.id = ?1"
                 : "SELECT date, band FROM jurnal WHERE id = ?1");
  if (!st.valid()) return readFailure(db);
  for (const std::int64_t id : ids) {
    if (id < 0) continue;
    st.reset();
    st.bind(1, id);
    const int rc = st.step();
    if (rc == SQLITE_DONE) {
      if (id < static_cast<std::int64_t>(m_contacts.size()) &&
          m_contacts[static_cast<std::size_t>(id)].date >= 0) {
        m_contacts[static_cast<std::size_t>(id)] = Contact{};
        --m_count;
      }
      continue;
    }
    if (rc != SQLITE_ROW) return readFailure(db);
    Contact& c = slot(id);
    if (c.date < 0) ++m_count;
    setDate(c, static_cast<std::int32_t>(st.int64(0)));
    if (places && !st.isNull(7)) {
      setPlace(c, st.text(2), st.text(3), st.text(4), st.int64(5), st.int64(6));
    } else {
      setPlace(c, adifBandNameOf(st.real(1)), {}, {}, 0, 0);
    }
  }
  st.reset();
  return Result();
}

StatsTotals StatsLog::totals(const StatsFilter& filter) const {
  StatsTotals t;
  const bool period = filter.from > 0 || filter.to > 0;
  const int bandCount = adifBandCount();
  std::vector<StatsCount> bands(static_cast<std::size_t>(bandCount) + 1);
  std::vector<std::int64_t> modes(m_modes.size(), 0);
  std::array<std::int64_t, kContinents.size() + 1> continents{};
  std::vector<std::int64_t> perMonth;
  int firstMonth = kNoMonth, lastMonth = 0;
  // Per entity the first month worked and confirmed; 0: only without a date.
  std::vector<int> worked(std::numeric_limits<std::uint16_t>::max() + 1, kNoMonth);
  std::vector<int> confirmed(worked.size(), kNoMonth);
  for (const Contact& c : m_contacts) {
    if (c.date < 0) continue;
    if (period && (c.date == 0 || (filter.from > 0 && c.date < filter.from) ||
                   (filter.to > 0 && c.date > filter.to)))
      continue;
    const bool conf = filter.rule.confirmed(c.qsl);
    ++t.contacts;
    t.confirmed += conf ? 1 : 0;
    StatsCount& band = bands[c.band == kNone ? bandCount : c.band];
    ++band.contacts;
    band.confirmed += conf ? 1 : 0;
    ++modes[c.mode];
    ++continents[c.continent == kNone ? kContinents.size() : c.continent];
    if (c.month > 0) {
      if (perMonth.empty()) perMonth.assign(std::size_t{10000} * 12, 0);
      ++perMonth[static_cast<std::size_t>(c.month)];
      firstMonth = std::min(firstMonth, c.month);
      lastMonth = std::max(lastMonth, c.month);
    }
    if (c.dxcc > 0) {
      worked[c.dxcc] = std::min(worked[c.dxcc], c.month);
      if (conf) confirmed[c.dxcc] = std::min(confirmed[c.dxcc], c.month);
    }
  }

  for (int i = 0; i < bandCount; ++i) {
    StatsCount& b = bands[static_cast<std::size_t>(i)];
    if (b.contacts == 0) continue;
    b.key = adifBandNameAt(i);
    t.bands.push_back(b);
  }
  if (bands.back().contacts > 0) t.bands.push_back(bands.back());

  std::vector<std::size_t> modeOrder;
  for (std::size_t i = 1; i < modes.size(); ++i)
    if (modes[i] > 0) modeOrder.push_back(i);
  std::sort(modeOrder.begin(), modeOrder.end(),
            [&](std::size_t a, std::size_t b) { return m_modes[a] < m_modes[b]; });
  for (const std::size_t i : modeOrder) t.modes.push_back({m_modes[i], modes[i], 0});
  if (modes[0] > 0) t.modes.push_back({"", modes[0], 0});

  for (std::size_t i = 0; i < kContinents.size(); ++i)
    t.continents.push_back({std::string(kContinents[i]), continents[i], 0});
  if (continents.back() > 0) t.continents.push_back({"", continents.back(), 0});

  if (firstMonth != kNoMonth) {
    for (int year = firstMonth / 12; year <= lastMonth / 12; ++year) {
      StatsCount y{std::to_string(year), 0, 0};
      for (int m = year * 12; m < year * 12 + 12; ++m)
        y.contacts += perMonth[static_cast<std::size_t>(m)];
      t.years.push_back(y);
    }
    for (int m = firstMonth; m <= lastMonth; ++m)
      t.months.push_back({monthKey(m), perMonth[static_cast<std::size_t>(m)], 0});
  }

  // The DXCC line: entities counted in the month they were first worked (confirmed).
  std::vector<int> workedIn, confirmedIn;
  for (std::size_t dxcc = 1; dxcc < worked.size(); ++dxcc) {
    if (worked[dxcc] == kNoMonth || !entityNameRussian(static_cast<int>(dxcc))) continue;
    ++t.dxccWorked;
    workedIn.push_back(worked[dxcc]);
    if (confirmed[dxcc] != kNoMonth) {
      ++t.dxccConfirmed;
      confirmedIn.push_back(confirmed[dxcc]);
    }
  }
  std::sort(workedIn.begin(), workedIn.end());
  std::sort(confirmedIn.begin(), confirmedIn.end());
  if (firstMonth != kNoMonth) {
    auto w = workedIn.begin(), c = confirmedIn.begin();
    int nw = 0, nc = 0;
    for (int m = firstMonth; m <= lastMonth; ++m) {
      while (w != workedIn.end() && *w <= m) ++nw, ++w;
      while (c != confirmedIn.end() && *c <= m) ++nc, ++c;
      t.dxcc.push_back({m / 12, m % 12 + 1, nw, nc});
    }
  }
  return t;
}

}  // namespace jurnal
