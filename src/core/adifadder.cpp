// Duplicate check and add of ADIF records.
#include "core/adifadder.h"

#include <sqlite3.h>

#include "core/fixedtext.h"
#include "core/jurnalfile.h"
#include "core/win1251.h"

namespace jurnal {
namespace {

// Contacts of one callsign and date, with the kept mode and band: the callsign key's expression
// and condition, so that its index serves.
constexpr const char* kByCallSql =
    "SELECT j.uts, j.band, m.value, b.value FROM jurnal j"
    " LEFT JOIN jurnal_extra m ON m.contact = j.id AND m.name = 'MODE'"
    " LEFT JOIN jurnal_extra b ON b.contact = j.id AND b.name = 'BAND'"
    " WHERE coalesce(j.radio_u, j.radio) = ?1 AND j.radio <> '' AND j.date = ?2";
constexpr const char* kByIdSql =
    "SELECT j.uts, j.band, m.value, b.value, j.radio, j.date FROM jurnal j"
    " LEFT JOIN jurnal_extra m ON m.contact = j.id AND m.name = 'MODE'"
    " LEFT JOIN jurnal_extra b ON b.contact = j.id AND b.name = 'BAND'"
    " WHERE j.id = ?1";

// Minute of a time number; -1 for no time.
int minuteOf(std::int32_t uts) { return uts > 0 ? (uts - 1) / 6000 : -1; }

bool sameMatch(const AdifContact& c, std::int32_t uts, double band, std::string_view mode, std::string_view keptBand) {
  if (minuteOf(uts) != minuteOf(c.rec.uts)) return false;
  JurnalRecord other{};
  other.band = band;
  if (contactBand(other, keptBand) != c.band) return false;
  if (!mode.empty() && !c.mode.empty() && adifName(mode) != c.mode) return false;
  return true;
}

}  // namespace

AdifAdder::AdifAdder(JurnalFile& file) : m_file(file) {}

AdifAdder::~AdifAdder() {
  m_seen = SqliteStatement();
  m_remember = SqliteStatement();
  if (m_withoutKeys && m_prepared && m_file.isOpen())
    sqlite3_exec(m_file.connection(), "DROP TABLE IF EXISTS temp.adif_seen", nullptr, nullptr, nullptr);
}

void AdifAdder::setWithoutKeys(bool on) {
  m_withoutKeys = on;
  m_prepared = false;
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
  m_byCall = SqliteStatement(db, kByCallSql);
  m_byId = SqliteStatement(db, kByIdSql);
  if (m_withoutKeys) {
    // A temporary table of this connection: fingerprint of callsign and date -> contact.
    // Kept on disk with a small cache, so that memory stays flat however large the file.
    sqlite3_exec(db, "PRAGMA temp_store=FILE; PRAGMA temp.cache_size=-8192;", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db,
                     "CREATE TEMP TABLE IF NOT EXISTS adif_seen(fp INTEGER NOT NULL, id INTEGER NOT NULL,"
                     " PRIMARY KEY(fp, id)) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
      why = sqlite3_errmsg(db);
      return false;
    }
    m_seen = SqliteStatement(db, "SELECT id FROM temp.adif_seen WHERE fp = ?1");
    m_remember = SqliteStatement(db, "INSERT OR IGNORE INTO temp.adif_seen(fp, id) VALUES(?1, ?2)");
  }
  m_prepared = m_byCall.valid() && m_byId.valid() && (!m_withoutKeys || (m_seen.valid() && m_remember.valid()));
  if (!m_prepared) why = sqlite3_errmsg(db);
  return m_prepared;
}

std::int64_t AdifAdder::fingerprint(const JurnalRecord& rec) {
  // FNV-1a over the upper-case callsign and the date.
  std::uint64_t h = 1469598103934665603ull;
  for (char c : fieldText(rec.radio)) {
    h ^= static_cast<unsigned char>(upperCp1251(c));
    h *= 1099511628211ull;
  }
  for (int i = 0; i < 4; ++i) {
    h ^= static_cast<std::uint32_t>(rec.date) >> (8 * i) & 0xFF;
    h *= 1099511628211ull;
  }
  return static_cast<std::int64_t>(h);
}

bool AdifAdder::isDuplicate(const AdifContact& c, std::string& why) {
  (void)why;
  if (m_withoutKeys) {
    m_seen.reset();
    m_seen.bind(1, fingerprint(c.rec));
    const std::string call = upperCp1251(fieldText(c.rec.radio));
    bool found = false;
    while (!found && m_seen.step() == SQLITE_ROW) {
      m_byId.reset();
      m_byId.bind(1, m_seen.int64(0));
      if (m_byId.step() == SQLITE_ROW && m_byId.int64(5) == c.rec.date &&
          upperCp1251(utf8ToCp1251(m_byId.text(4))) == call)
        found = sameMatch(c, static_cast<std::int32_t>(m_byId.int64(0)), m_byId.real(1), m_byId.text(2), m_byId.text(3));
      m_byId.reset();
    }
    m_seen.reset();
    return found;
  }
  cp1251ToUtf8(upperCp1251(fieldText(c.rec.radio)), m_call);
  m_byCall.reset();
  m_byCall.bindStatic(1, m_call);
  m_byCall.bind(2, std::int64_t{c.rec.date});
  bool found = false;
  while (!found && m_byCall.step() == SQLITE_ROW)
    found = sameMatch(c, static_cast<std::int32_t>(m_byCall.int64(0)), m_byCall.real(1), m_byCall.text(2), m_byCall.text(3));
  m_byCall.reset();
  return found;
}

AdifAdder::Outcome AdifAdder::add(const AdifRecord& record, std::string& why, std::int64_t* newId) {
  why.clear();
  if (!prepare(why)) return Outcome::Failed;
  if (!adifToContact(record, m_contact, why)) return Outcome::Failed;
  if (isDuplicate(m_contact, why)) return Outcome::Duplicate;
  std::int64_t id = 0;
  if (const Status s = m_file.insert(m_contact.rec, &id); !s) {
    why = s.text;
    return Outcome::Failed;
  }
  for (const AdifField& f : m_contact.kept) {
    if (const Status s = m_file.extras().set(id, f.name, f.value); !s) {
      why = s.text;
      // The contact without its kept fields would lose them silently: take it back.
      m_file.extras().removeAll(id);
      m_file.remove(id);
      return Outcome::Failed;
    }
  }
  if (m_withoutKeys) {
    m_remember.reset();
    m_remember.bind(1, fingerprint(m_contact.rec));
    m_remember.bind(2, id);
    m_remember.step();
    m_remember.reset();
  }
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
      case AdifAdder::Outcome::Added: ++result.added; break;
      case AdifAdder::Outcome::Duplicate: ++result.duplicates; break;
      case AdifAdder::Outcome::Failed:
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
