// The resolution pass: contacts read in row id order, a slice per transaction.
#include "core/files/countryresolution.h"

#include <sqlite3.h>

#include "core/adif/adifbands.h"
#include "core/adif/adifplace.h"
#include "core/adif/adifrecord.h"
#include "core/confirm/confirmrule.h"
#include "core/files/jurnalfile.h"
#include "core/knowledge/countrybook.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

constexpr const char* kReadSql =
    "SELECT j.id, coalesce(j.radio_u, j.radio), j.band, j.qsl_res, c.contact IS NOT NULL,"
    " c.dxcc, c.cqz, c.ituz, c.cont, c.pfx, c.mode, c.from_file, c.band, c.qsl"
    " FROM jurnal j LEFT JOIN jurnal_country c ON c.contact = j.id WHERE j.id > ?1";

// The fields a log made before kept beside a contact that its place takes.
constexpr const char* kKeptSql =
    "SELECT name, value FROM jurnal_extra WHERE contact = ?1 AND name IN ('MODE', 'BAND',"
    " 'DXCC', 'CQZ', 'ITUZ', 'CONT', 'PFX', 'LOTW_QSL_RCVD', 'EQSL_QSL_RCVD')";

// The LoTW and eQSL confirmations kept fields say (Y, or V: verified).
unsigned keptConfirmations(const AdifRecord& fields) {
  return (isReceivedStatus(fields.get("LOTW_QSL_RCVD")) ? ConfirmRule::kLotw : 0U) |
         (isReceivedStatus(fields.get("EQSL_QSL_RCVD")) ? ConfirmRule::kEqsl : 0U);
}

}  // namespace

CountryResolution::CountryResolution(JurnalFile& file, Scope scope)
    : m_file(file), m_scope(scope) {}

CountryResolution::~CountryResolution() {
  buildIndexes();
}

void CountryResolution::buildIndexes() {
  if (!m_deferred || !m_file.isOpen()) return;
  m_deferred = false;
  if (Result r = m_file.countries().deferIndexes(false); !r && m_failure.ok()) m_failure = r;
}

bool CountryResolution::needed(JurnalFile& file) {
  if (!file.isOpen()) return false;
  sqlite3* db = file.connection();
  SqliteStatement contacts(db, "SELECT count(*) FROM jurnal");
  if (contacts.step() != SQLITE_ROW) return false;
  const std::int64_t count = contacts.int64(0);
  file.countries().refresh();
  if (!file.countries().exists()) return count > 0;
  SqliteStatement places(db, "SELECT count(*) FROM jurnal_country");
  return places.step() == SQLITE_ROW && places.int64(0) != count;
}

Result CountryResolution::start() {
  buildIndexes();
  m_last = m_done = m_resolved = m_total = 0;
  m_finished = false;
  m_failure = {};
  m_read = SqliteStatement();
  if (!m_file.isOpen()) return m_failure = MessageCode::LogNotOpen;
  if (m_file.countries().book().empty()) return m_failure = MessageCode::ResolveNoCountryData;
  ContactCountries& places = m_file.countries();
  if (Result r = places.ensure(); !r) return m_failure = r;
  sqlite3* db = m_file.connection();
  // Places of contacts that older versions removed would count for entities never worked.
  if (sqlite3_exec(db, "DELETE FROM jurnal_country WHERE contact NOT IN (SELECT id FROM jurnal)",
                   nullptr, nullptr, nullptr) != SQLITE_OK)
    return m_failure = foreignFailure(sqlite3_errmsg(db));
  m_file.extras().refresh();
  m_extras = m_file.extras().exists();
  SqliteStatement count(db, m_scope == Scope::All ? "SELECT count(*) FROM jurnal"
                                                  : "SELECT (SELECT count(*) FROM jurnal) -"
                                                    " (SELECT count(*) FROM jurnal_country)");
  if (count.step() != SQLITE_ROW) return m_failure = foreignFailure(sqlite3_errmsg(db));
  m_total = count.int64(0);
  count.reset();
  // Many places into an empty table: its keys are built once at the end (or when the pass is
  // dropped, cancelled), a sort instead of a tree insert per contact.
  bool empty = false;
  {
    SqliteStatement any(db, "SELECT 1 FROM jurnal_country LIMIT 1");
    empty = any.step() == SQLITE_DONE;
  }
  if (m_total >= kDeferFrom && empty) {
    if (Result r = places.deferIndexes(true); !r) return m_failure = r;
    m_deferred = true;
  }
  std::string sql = kReadSql;
  if (m_scope == Scope::Missing) sql += " AND c.contact IS NULL";
  sql += " ORDER BY j.id LIMIT ?2";
  m_read = SqliteStatement(db, sql);
  if (!m_read.valid()) return m_failure = foreignFailure(sqlite3_errmsg(db));
  return {};
}

bool CountryResolution::resolveRow() {
  ContactCountries& places = m_file.countries();
  const std::int64_t id = m_read.int64(0);
  m_call = std::string(trimBlanks(m_read.text(1)));
  const double mhz = m_read.real(2);
  unsigned qsl = m_read.text(3) == "#" ? ConfirmRule::kPaper : 0U;
  const bool placed = m_read.int64(4) != 0;
  unsigned oldQsl = 0;
  ContactPlace old;
  m_mode.clear();
  m_band.assign(adifBandNameOf(mhz));
  std::string oldBand;
  if (placed) {
    old.dxcc = static_cast<int>(m_read.int64(5));
    old.cqZone = static_cast<int>(m_read.int64(6));
    old.ituZone = static_cast<int>(m_read.int64(7));
    old.continent.assign(m_read.text(8));
    old.wpx.assign(m_read.text(9));
    m_mode.assign(m_read.text(10));
    old.fromFile = static_cast<unsigned>(m_read.int64(11));
    oldBand.assign(m_read.text(12));
    oldQsl = static_cast<unsigned>(m_read.int64(13));
    qsl |= oldQsl & ~ConfirmRule::kPaper;
    if (m_band.empty()) m_band = oldBand;
  } else if (m_extras) {
    // A contact of a log made before: its kept fields say mode, band and the file's place.
    SqliteStatement kept(m_file.connection(), kKeptSql);
    kept.bind(1, id);
    AdifRecord fields;
    while (kept.step() == SQLITE_ROW) fields.set(kept.text(0), kept.text(1));
    for (const char c : fields.get("MODE"))
      m_mode += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    if (m_band.empty()) {
      std::string band(fields.get("BAND"));
      for (char& c : band)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (isAdifBandName(band)) m_band = band;
    }
    qsl |= keptConfirmations(fields);
    old = takeAdifPlace(fields);
  }
  ContactPlace place;
  places.placeOfCall(m_call, &old, place);
  if (place.fromFile != ContactPlace::kAll) ++m_resolved;
  if (placed && place == old && m_band == oldBand && qsl == oldQsl) return true;
  if (Result r = places.put(id, place, m_band, m_mode, qsl); !r) {
    m_failure = r;
    return false;
  }
  return true;
}

bool CountryResolution::step(int count) {
  if (m_finished || !m_failure.ok() || !m_read.valid()) return false;
  const bool own = !m_file.inTransaction();
  if (own) {
    if (Result s = m_file.begin(); !s) {
      m_failure = s;
      return false;
    }
  }
  m_read.reset();
  m_read.bind(1, m_last);
  m_read.bind(2, std::int64_t{count});
  int rows = 0;
  int rc = SQLITE_ROW;
  while ((rc = m_read.step()) == SQLITE_ROW) {
    ++rows;
    m_last = m_read.int64(0);
    if (!resolveRow()) break;
    ++m_done;
  }
  if (m_failure.ok() && rc != SQLITE_DONE)
    m_failure = foreignFailure(sqlite3_errmsg(m_file.connection()));
  m_read.reset();
  if (own) {
    if (!m_failure.ok()) {
      m_file.rollback();
      return false;
    }
    if (Result s = m_file.commit(); !s) {
      m_failure = s;
      return false;
    }
  }
  if (!m_failure.ok()) return false;
  m_finished = rows < count;
  if (m_finished) buildIndexes();
  return !m_finished;
}

}  // namespace jurnal
