// Duplicate check and add of ADIF records.
#include "core/adifadder.h"

#include <sqlite3.h>

#include "core/fixedtext.h"
#include "core/jurnalfile.h"
#include "core/win1251.h"

namespace jurnal {
namespace {

// Contacts of one callsign and date, with the kept mode and band: the callsign key's expression
// and condition, so that its index serves, or the date key's when only that one is there.
constexpr const char* kByCallSql =
    "SELECT j.uts, j.band, m.value, b.value FROM jurnal j"
    " LEFT JOIN jurnal_extra m ON m.contact = j.id AND m.name = 'MODE'"
    " LEFT JOIN jurnal_extra b ON b.contact = j.id AND b.name = 'BAND'"
    " WHERE coalesce(j.radio_u, j.radio) = ?1 AND j.radio <> '' AND j.date = ?2";
// Contacts without a callsign on one date (the date key serves): with nothing naming the other
// station, the same date, band, minute and mode make the repeat.
constexpr const char* kNoCallSql =
    "SELECT j.uts, j.band, m.value, b.value FROM jurnal j"
    " LEFT JOIN jurnal_extra m ON m.contact = j.id AND m.name = 'MODE'"
    " LEFT JOIN jurnal_extra b ON b.contact = j.id AND b.name = 'BAND'"
    " WHERE j.radio = '' AND j.date = ?1";

// Minute of a time number; -1 for no time.
int minuteOf(std::int32_t uts) {
  return uts > 0 ? (uts - 1) / 6000 : -1;
}

bool sameMatch(const AdifContact& c, std::int32_t uts, double band, std::string_view mode,
               std::string_view keptBand) {
  if (minuteOf(uts) != minuteOf(c.rec.uts)) return false;
  JurnalRecord other{};
  other.band = band;
  if (contactBand(other, keptBand) != c.band) return false;
  if (!mode.empty() && !c.mode.empty() && adifName(mode) != c.mode) return false;
  return true;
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

bool AdifAdder::prepare(std::string& why) {
  if (m_prepared) return true;
  if (!m_file.isOpen()) {
    why = "журнал не открыт";
    return false;
  }
  if (const Status s = m_file.extras().ensure(); !s) {
    why = s.text;
    return false;
  }
  sqlite3* db = m_file.connection();
  // In an empty log every kept field is left over from contacts removed by other programs.
  if (m_emptyLog &&
      sqlite3_exec(db, "DELETE FROM jurnal_extra", nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    return false;
  }
  m_byCall = SqliteStatement(db, kByCallSql);
  m_noCall = SqliteStatement(db, kNoCallSql);
  m_prepared = m_byCall.valid() && m_noCall.valid();
  if (!m_prepared) why = sqlite3_errmsg(db);
  return m_prepared;
}

bool AdifAdder::isDuplicate(const AdifContact& c) {
  if (m_emptyLog && !seenBefore(c.rec, false)) return false;
  const bool noCall = fieldText(c.rec.radio).empty();
  SqliteStatement& st = noCall ? m_noCall : m_byCall;
  st.reset();
  if (noCall) {
    st.bind(1, std::int64_t{c.rec.date});
  } else {
    cp1251ToUtf8(upperCp1251(fieldText(c.rec.radio)), m_call);
    st.bindStatic(1, m_call);
    st.bind(2, std::int64_t{c.rec.date});
  }
  bool found = false;
  while (!found && st.step() == SQLITE_ROW)
    found =
        sameMatch(c, static_cast<std::int32_t>(st.int64(0)), st.real(1), st.text(2), st.text(3));
  st.reset();
  return found;
}

AdifAdder::Outcome AdifAdder::add(const AdifRecord& record, std::string& why, std::int64_t* newId) {
  why.clear();
  if (!prepare(why)) return Outcome::Failed;
  if (!adifToContact(record, m_contact, why)) return Outcome::Failed;
  if (isDuplicate(m_contact)) return Outcome::Duplicate;
  std::int64_t id = 0;
  if (const Status s = m_file.insert(m_contact.rec, &id); !s) {
    why = s.text;
    return Outcome::StoreFailed;
  }
  for (const AdifField& f : m_contact.kept) {
    if (const Status s = m_file.extras().set(id, f.name, f.value); !s) {
      why = s.text;
      // The contact without its kept fields would lose them silently: take it back.
      m_file.extras().removeAll(id);
      m_file.remove(id);
      return Outcome::StoreFailed;
    }
  }
  if (m_emptyLog) seenBefore(m_contact.rec, true);
  if (newId) *newId = id;
  return Outcome::Added;
}

AdifAddResult addAdifRecords(JurnalFile& file, const std::vector<AdifRecord>& records) {
  AdifAddResult result;
  const bool own = !file.inTransaction();
  if (own) {
    if (const Status s = file.begin(); !s) {
      result.failed = records.size();
      result.firstFailedRecord = records.empty() ? 0 : 1;
      result.firstFailure = s.text;
      return result;
    }
  }
  AdifAdder adder(file);
  std::string why;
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
    if (const Status s = file.commit(); !s) {
      // Nothing of the batch stayed.
      result.failed += result.added;
      result.added = 0;
      if (result.firstFailedRecord == 0) {
        result.firstFailedRecord = 1;
        result.firstFailure = s.text;
      }
    }
  }
  return result;
}

}  // namespace jurnal
