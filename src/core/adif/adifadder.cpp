// Duplicate check and add of ADIF records.
#include "core/adif/adifadder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

#include "core/adif/adifplace.h"
#include "core/files/jurnalfile.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// What a match is judged by: the start, the band and the kept mode and band of a contact.
constexpr const char* kMatchSql =
    "SELECT j.uts, j.band, m.value, b.value FROM jurnal j"
    " LEFT JOIN jurnal_extra m ON m.contact = j.id AND m.name = 'MODE'"
    " LEFT JOIN jurnal_extra b ON b.contact = j.id AND b.name = 'BAND'";
// Contacts of one callsign and date: the callsign key's expression and condition, so that its
// index serves, or the date key's when only that one is there.
constexpr const char* kByCallWhere =
    " WHERE coalesce(j.radio_u, j.radio) = ?1 AND j.radio <> '' AND j.date = ?2";
// Contacts without a callsign on one date (the date key serves): with nothing naming the other
// station, the same date, band, minute and mode make the repeat.
constexpr const char* kNoCallWhere = " WHERE j.radio = '' AND j.date = ?1";
// The same for one contact by row id.
constexpr const char* kByIdWhere = " AND j.id = ?3";
// The contacts of one date, by the date key: row id, callsign key's value, start. Only
// candidates: which of them match is for the conditions above to say.
constexpr const char* kDaySql =
    "SELECT id, coalesce(radio_u, radio), uts FROM jurnal WHERE date = ?1";
// Contacts of the dates read kept at most (16 bytes each); the dates used longest ago go first.
constexpr std::size_t kMaxDayContacts = std::size_t{2} << 20;
// Contacts this adder wrote to a date that are looked through one by one before they are merged.
constexpr std::size_t kAddedRun = 256;

std::uint32_t callHash(std::string_view key) {
  const std::size_t h = std::hash<std::string_view>{}(key);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Minute of a time number; -1 for no time.
int minuteOf(std::int32_t uts) {
  return uts > 0 ? (uts - 1) / 6000 : -1;
}

bool sameMatch(const AdifContact& c, std::int32_t uts, double band, std::string_view mode,
               std::string_view keptBandName) {
  if (minuteOf(uts) != minuteOf(c.rec.uts)) return false;
  JurnalRecord other{};
  other.band = band;
  if (contactBandName(other, keptBandName) != c.bandName) return false;
  if (!mode.empty() && !c.mode.empty() && adifName(mode) != c.mode) return false;
  return true;
}

// Whether any contact the bound statement reads (start, band, kept mode and band) matches `c`.
bool anyMatch(SqliteStatement& st, const AdifContact& c) {
  bool found = false;
  while (!found && st.step() == SQLITE_ROW)
    found =
        sameMatch(c, static_cast<std::int32_t>(st.int64(0)), st.real(1), st.text(2), st.text(3));
  st.reset();
  return found;
}

}  // namespace

AdifAdder::AdifAdder(JurnalFile& file) : m_file(file) {}

AdifAdder::~AdifAdder() = default;

void AdifAdder::setLoadingEmptyLog(bool on) {
  m_emptyLog = on;
  m_prepared = false;
}

const char* AdifAdder::loadKey() {
  return jurKeyStorage(JurKey::Index).index;
}

bool AdifAdder::seenBefore(const JurnalRecord& rec, bool remember) {
  constexpr std::size_t kWords = (std::size_t{16} << 20) / sizeof(std::uint64_t);  // 16 MiB
  if (m_filter.empty()) m_filter.assign(kWords, 0);
  // FNV-1a over the upper-case callsign and the date; three bits of one word (one cache line
  // per look-up), the word and the bits from different parts of the hash.
  std::uint64_t h = 1469598103934665603ull;
  for (char c : fieldText(rec.radio)) {
    h ^= static_cast<unsigned char>(upperCp1251(c));
    h *= 1099511628211ull;
  }
  for (int i = 0; i < 4; ++i) {
    h ^= (static_cast<std::uint32_t>(rec.date) >> (8 * i)) & 0xFF;
    h *= 1099511628211ull;
  }
  std::uint64_t& word = m_filter[(h >> 18) % kWords];
  const std::uint64_t mask = (std::uint64_t{1} << (h & 63)) |
                             (std::uint64_t{1} << ((h >> 6) & 63)) |
                             (std::uint64_t{1} << ((h >> 12) & 63));
  const bool all = (word & mask) == mask;
  if (remember) word |= mask;
  return all;
}

bool AdifAdder::prepare(Result& why) {
  if (m_prepared) return true;
  if (!m_file.isOpen()) {
    why = MessageCode::LogNotOpen;
    return false;
  }
  if (const Result s = m_file.extras().ensure(); !s) {
    why = s;
    return false;
  }
  sqlite3* db = m_file.connection();
  // In an empty log every kept field is left over from contacts removed by other programs.
  if (m_emptyLog &&
      sqlite3_exec(db, "DELETE FROM jurnal_extra", nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = foreignFailure(sqlite3_errmsg(db));
    return false;
  }
  const std::string byCall = std::string(kMatchSql) + kByCallWhere;
  m_byCall = SqliteStatement(db, byCall);
  m_byId = SqliteStatement(db, byCall + kByIdWhere);
  m_dayContacts = SqliteStatement(db, kDaySql);
  m_dataVersion = SqliteStatement(db, "PRAGMA data_version");
  m_noCall = SqliteStatement(db, std::string(kMatchSql) + kNoCallWhere);
  m_prepared = m_byCall.valid() && m_byId.valid() && m_dayContacts.valid() &&
               m_dataVersion.valid() && m_noCall.valid();
  if (!m_prepared) why = foreignFailure(sqlite3_errmsg(db));
  forgetDays();
  noteOwnWrites();
  return m_prepared;
}

void AdifAdder::noteOwnWrites() {
  m_ownChanges = sqlite3_total_changes64(m_file.connection());
}

void AdifAdder::forgetDays() {
  m_days.clear();
  m_dayContactCount = 0;
}

AdifAdder::Day* AdifAdder::day(std::int32_t date) {
  auto it = m_days.find(date);
  if (it == m_days.end()) {
    Day fresh;
    m_dayContacts.reset();
    m_dayContacts.bind(1, std::int64_t{date});
    int rc = SQLITE_ROW;
    while ((rc = m_dayContacts.step()) == SQLITE_ROW)
      fresh.contacts.push_back({callHash(m_dayContacts.text(1)),
                                minuteOf(static_cast<std::int32_t>(m_dayContacts.int64(2))),
                                m_dayContacts.int64(0)});
    m_dayContacts.reset();
    if (rc != SQLITE_DONE) return nullptr;
    std::sort(fresh.contacts.begin(), fresh.contacts.end());
    m_dayContactCount += fresh.contacts.size();
    it = m_days.emplace(date, std::move(fresh)).first;
    if (m_dayContactCount > kMaxDayContacts) {
      // Let the dates used longest ago go until a quarter is free.
      std::vector<std::pair<std::uint64_t, std::int32_t>> byUse;
      byUse.reserve(m_days.size());
      for (const auto& [d, kept] : m_days)
        if (d != date) byUse.emplace_back(kept.lastUse, d);
      std::sort(byUse.begin(), byUse.end());
      for (const auto& [use, d] : byUse) {
        if (m_dayContactCount <= kMaxDayContacts / 4 * 3) break;
        const auto gone = m_days.find(d);
        m_dayContactCount -= gone->second.contacts.size() + gone->second.added.size();
        m_days.erase(gone);
      }
    }
  }
  it->second.lastUse = ++m_uses;
  return &it->second;
}

void AdifAdder::rememberAdded(const AdifContact& c, std::int64_t id) {
  const auto it = m_days.find(c.rec.date);
  if (it == m_days.end()) return;  // read from the log when its date is next asked for
  Day& d = it->second;
  d.added.push_back({callHash(m_call), minuteOf(c.rec.uts), id});
  ++m_dayContactCount;
  // Merged in runs, so that many adds to one date do not move its contacts every time.
  if (d.added.size() < kAddedRun) return;
  std::sort(d.added.begin(), d.added.end());
  const auto middle = static_cast<std::ptrdiff_t>(d.contacts.size());
  d.contacts.insert(d.contacts.end(), d.added.begin(), d.added.end());
  std::inplace_merge(d.contacts.begin(), d.contacts.begin() + middle, d.contacts.end());
  d.added.clear();
}

bool AdifAdder::isDuplicateByDay(const AdifContact& c) {
  // Another connection's commit or a write through this one by anyone but this adder: what was
  // read of the dates may be stale.
  m_dataVersion.reset();
  const std::int64_t version = m_dataVersion.step() == SQLITE_ROW ? m_dataVersion.int64(0) : -1;
  m_dataVersion.reset();
  if (version != m_version || version < 0 ||
      sqlite3_total_changes64(m_file.connection()) != m_ownChanges) {
    forgetDays();
    m_version = version;
    noteOwnWrites();
  }
  const Day* d = day(c.rec.date);
  if (!d) return isDuplicateByCall(c);
  const DayContact key{callHash(m_call), minuteOf(c.rec.uts), 0};
  const auto matches = [&](std::int64_t id) {
    m_byId.reset();
    m_byId.bindStatic(1, m_call);
    m_byId.bind(2, std::int64_t{c.rec.date});
    m_byId.bind(3, id);
    const bool found =
        m_byId.step() == SQLITE_ROW && sameMatch(c, static_cast<std::int32_t>(m_byId.int64(0)),
                                                 m_byId.real(1), m_byId.text(2), m_byId.text(3));
    m_byId.reset();
    return found;
  };
  const auto [from, to] = std::equal_range(d->contacts.begin(), d->contacts.end(), key);
  for (auto it = from; it != to; ++it)
    if (matches(it->id)) return true;
  for (const DayContact& a : d->added)
    if (!(a < key) && !(key < a) && matches(a.id)) return true;
  return false;
}

bool AdifAdder::isDuplicate(const AdifContact& c) {
  if (m_emptyLog && !seenBefore(c.rec, false)) return false;
  if (fieldText(c.rec.radio).empty()) {
    m_noCall.reset();
    m_noCall.bind(1, std::int64_t{c.rec.date});
    return anyMatch(m_noCall, c);
  }
  cp1251ToUtf8(upperCp1251(fieldText(c.rec.radio)), m_call);
  return m_emptyLog ? isDuplicateByCall(c) : isDuplicateByDay(c);
}

bool AdifAdder::isDuplicateByCall(const AdifContact& c) {
  m_byCall.reset();
  m_byCall.bindStatic(1, m_call);
  m_byCall.bind(2, std::int64_t{c.rec.date});
  return anyMatch(m_byCall, c);
}

AdifAdder::Outcome AdifAdder::add(const AdifRecord& record, Result& why, std::int64_t* newId) {
  why = {};
  if (!prepare(why)) return Outcome::Failed;
  if (!adifToContact(record, m_contact, why)) return Outcome::Failed;
  if (isDuplicate(m_contact)) return Outcome::Duplicate;
  std::int64_t id = 0;
  // The file's place fields go to the contact's stored place, not among its kept fields.
  const ContactPlace given = takeAdifPlace(m_contact.kept);
  if (const Result s = m_file.insert(m_contact.rec, &id, &given); !s) {
    why = s;
    noteOwnWrites();
    return Outcome::StoreFailed;
  }
  for (const AdifField& f : m_contact.kept) {
    if (const Result s = m_file.extras().set(id, f.name, f.value); !s) {
      why = s;
      // The contact without its kept fields would lose them silently: take it back.
      m_file.extras().removeAll(id);
      m_file.remove(id);
      noteOwnWrites();
      return Outcome::StoreFailed;
    }
  }
  if (m_emptyLog)
    seenBefore(m_contact.rec, true);
  else
    rememberAdded(m_contact, id);
  noteOwnWrites();
  if (newId) *newId = id;
  return Outcome::Added;
}

AdifAddResult addAdifRecords(JurnalFile& file, const std::vector<AdifRecord>& records) {
  AdifAddResult result;
  const bool own = !file.inTransaction();
  if (own) {
    if (const Result s = file.begin(); !s) {
      result.failed = records.size();
      result.firstFailedRecord = records.empty() ? 0 : 1;
      result.firstFailure = s;
      return result;
    }
  }
  AdifAdder adder(file);
  Result why;
  std::uint64_t number = 0;
  for (const AdifRecord& r : records) {
    ++number;
    switch (adder.add(r, why)) {
      case AdifAdder::Outcome::Added:
        ++result.added;
        break;
      case AdifAdder::Outcome::Duplicate:
        ++result.duplicates;
        break;
      case AdifAdder::Outcome::Failed:
      case AdifAdder::Outcome::StoreFailed:
        if (result.failed++ == 0) {
          result.firstFailedRecord = number;
          result.firstFailure = why;
        }
        break;
    }
  }
  if (own) {
    if (const Result s = file.commit(); !s) {
      // Nothing of the batch stayed.
      result.failed += result.added;
      result.added = 0;
      if (result.firstFailedRecord == 0) {
        result.firstFailedRecord = 1;
        result.firstFailure = s;
      }
    }
  }
  return result;
}

}  // namespace jurnal
