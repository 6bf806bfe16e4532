// The stored place of every contact: statements over jurnal_country and the resolution of a
// contact's callsign with the country book.
#include "core/files/contactcountries.h"

#include <sqlite3.h>

#include "core/adif/adifbands.h"
#include "core/adif/adifrecord.h"
#include "core/confirm/confirmrule.h"
#include "core/files/workedsummary.h"
#include "core/knowledge/countrybook.h"
#include "core/text/asciitext.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

constexpr const char* kPutSql =
    "INSERT INTO jurnal_country(contact, dxcc, cqz, ituz, cont, pfx, band, mode, qsl, from_file)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(contact) DO UPDATE SET"
    " dxcc = excluded.dxcc, cqz = excluded.cqz, ituz = excluded.ituz, cont = excluded.cont,"
    " pfx = excluded.pfx, band = excluded.band, mode = excluded.mode, qsl = excluded.qsl,"
    " from_file = excluded.from_file";

// Empty text as text, not NULL (a view of nothing has no address).
std::string_view nonNull(std::string_view text) {
  return text.data() ? text : std::string_view("");
}

// The contact and its place as the first six values of a write: ?1 the contact, ?2 to ?6 its
// entity, CQ and ITU zones, continent and prefix.
void bindPlace(SqliteStatement& write, std::int64_t contact, const ContactPlace& place) {
  write.bind(1, contact);
  write.bind(2, std::int64_t{place.dxcc});
  write.bind(3, std::int64_t{place.cqZone});
  write.bind(4, std::int64_t{place.ituZone});
  write.bindStatic(5, nonNull(place.continent));
  write.bindStatic(6, nonNull(place.wpx));
}

unsigned paperBit(const JurnalRecord& rec) {
  return rec.qslRes[0] == '#' ? ConfirmRule::kPaper : 0U;
}

// The bit a kept field stands for: LOTW_QSL_RCVD or EQSL_QSL_RCVD (0: another field).
unsigned confirmationBit(std::string_view name) {
  if (sameAdifName(name, "LOTW_QSL_RCVD")) return ConfirmRule::kLotw;
  if (sameAdifName(name, "EQSL_QSL_RCVD")) return ConfirmRule::kEqsl;
  return 0;
}

// The confirmations the kept fields of contacts say, as ConfirmRule bits (SQL over jurnal_extra
// for one contact, ?1).
constexpr const char* kKeptBitsSql =
    "SELECT coalesce(sum(CASE name WHEN 'LOTW_QSL_RCVD' THEN 2 ELSE 4 END), 0)"
    " FROM jurnal_extra WHERE contact = ?1 AND name IN ('LOTW_QSL_RCVD', 'EQSL_QSL_RCVD')"
    " AND upper(trim(value)) IN ('Y', 'V')";

// The same for every row of a log that kept only the paper card.
constexpr const char* kFillSql =
    "UPDATE jurnal_country SET qsl = (qsl & 1) | coalesce((SELECT sum(CASE e.name"
    " WHEN 'LOTW_QSL_RCVD' THEN 2 ELSE 4 END) FROM jurnal_extra e"
    " WHERE e.contact = jurnal_country.contact AND e.name IN ('LOTW_QSL_RCVD', 'EQSL_QSL_RCVD')"
    " AND upper(trim(e.value)) IN ('Y', 'V')), 0)"
    " WHERE contact IN (SELECT contact FROM jurnal_extra"
    " WHERE name IN ('LOTW_QSL_RCVD', 'EQSL_QSL_RCVD'))";

}  // namespace

std::string placeCallOf(const JurnalRecord& rec) {
  std::string call = upperCp1251(fieldText(rec.radio));
  const auto from = call.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return call.substr(from, call.find_last_not_of(' ') - from + 1);
}

namespace {

// The entity of the file with this ADIF number that is not a starred part of another.
const CountryEntity* entityByDxcc(const CountryBook& book, int dxcc) {
  for (const CountryEntity& e : book.entities())
    if (e.dxcc == dxcc && !e.starred) return &e;
  return nullptr;
}

}  // namespace

bool isReceivedStatus(std::string_view status) {
  status = trimBlanks(status);
  return status.size() == 1 &&
         (status[0] == 'Y' || status[0] == 'y' || status[0] == 'V' || status[0] == 'v');
}

std::string bandOfContact(const JurnalRecord& rec) {
  return std::string(adifBandNameOf(rec.band));
}

ContactCountries::ContactCountries() = default;
ContactCountries::~ContactCountries() = default;

void ContactCountries::attach(sqlite3* db, bool readOnly) {
  detach();
  m_db = db;
  m_readOnly = readOnly;
  refresh();
  if (m_exists && !m_readOnly) upgrade();
}

void ContactCountries::upgrade() {
  // The keys the previous version kept go: the summary answers their questions.
  for (const char* name : kOldIndexNames)
    sqlite3_exec(m_db, (std::string("DROP INDEX IF EXISTS ") + name).c_str(), nullptr, nullptr,
                 nullptr);
  if (WorkedSummary::installed(m_db)) return;
  // No summary: a log of an earlier version, whose rows kept only the paper card, or a load that
  // never ended. The LoTW and eQSL bits are filled from the kept fields (a second fill changes
  // nothing), then every row is counted.
  bool extras = false;
  {
    SqliteStatement st(m_db, "SELECT 1 FROM sqlite_master WHERE name = 'jurnal_extra'");
    extras = st.step() == SQLITE_ROW;
  }
  sqlite3_exec(m_db, "SAVEPOINT confirmations", nullptr, nullptr, nullptr);
  const bool done =
      WorkedSummary::suspend(m_db).ok() &&
      (!extras || sqlite3_exec(m_db, kFillSql, nullptr, nullptr, nullptr) == SQLITE_OK) &&
      WorkedSummary::resume(m_db, true).ok();
  // A log another program holds busy is filled the next time.
  if (!done) sqlite3_exec(m_db, "ROLLBACK TO confirmations", nullptr, nullptr, nullptr);
  sqlite3_exec(m_db, "RELEASE confirmations", nullptr, nullptr, nullptr);
}

void ContactCountries::detach() {
  m_put = SqliteStatement();
  m_get = SqliteStatement();
  m_remove = SqliteStatement();
  m_follow = SqliteStatement();
  m_mode = SqliteStatement();
  m_band = SqliteStatement();
  m_confirm = SqliteStatement();
  m_place = SqliteStatement();
  m_prepared = false;
  m_exists = false;
  m_db = nullptr;
}

void ContactCountries::setBook(std::shared_ptr<const CountryBook> book) {
  m_book = std::move(book);
}

const CountryBook& ContactCountries::book() {
  if (!m_book) m_book = sharedCountryBook();
  return *m_book;
}

void ContactCountries::refresh() {
  if (!m_db || m_exists) return;
  SqliteStatement probe(m_db,
                        "SELECT 1 FROM sqlite_master WHERE type='table' AND name='jurnal_country'");
  m_exists = probe.valid() && probe.step() == SQLITE_ROW;
}

Result ContactCountries::failure() const {
  return foreignFailure(m_db ? sqlite3_errmsg(m_db) : "file is not open");
}

Result ContactCountries::ensure() {
  if (!m_db) return failure();
  refresh();
  if (m_exists) return {};
  if (m_readOnly) return foreignFailure("attempt to write a readonly database");
  const std::string sql = std::string(kTableSql).insert(13, "IF NOT EXISTS ");
  if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return failure();
  m_exists = true;
  return m_deferIndexes ? Result() : WorkedSummary::resume(m_db);
}

Result ContactCountries::deferIndexes(bool on) {
  m_deferIndexes = on;
  refresh();
  if (!m_db || !m_exists) return {};
  // Statements prepared over the old schema are prepared again.
  if (m_prepared) {
    const bool readOnly = m_readOnly;
    sqlite3* db = m_db;
    detach();
    m_db = db;
    m_readOnly = readOnly;
    m_deferIndexes = on;
    m_exists = true;
  }
  return on ? WorkedSummary::suspend(m_db) : WorkedSummary::resume(m_db, true);
}

Result ContactCountries::removeAll() {
  refresh();
  if (!m_db || !m_exists) return {};
  return sqlite3_exec(m_db, "DELETE FROM jurnal_country", nullptr, nullptr, nullptr) == SQLITE_OK
             ? Result()
             : failure();
}

bool ContactCountries::prepare() {
  if (m_prepared) return true;
  if (!m_db || !m_exists) return false;
  m_put = SqliteStatement(m_db, kPutSql);
  m_get = SqliteStatement(
      m_db, "SELECT dxcc, cqz, ituz, cont, pfx, from_file FROM jurnal_country WHERE contact = ?1");
  m_remove = SqliteStatement(m_db, "DELETE FROM jurnal_country WHERE contact = ?1");
  m_follow = SqliteStatement(
      m_db, "UPDATE jurnal_country SET band = ?2, qsl = (qsl & ~1) | ?3 WHERE contact = ?1");
  m_mode = SqliteStatement(m_db, "UPDATE jurnal_country SET mode = ?2 WHERE contact = ?1");
  m_band = SqliteStatement(
      m_db, "UPDATE jurnal_country SET band = ?2 WHERE contact = ?1 AND (band = '' OR ?3)");
  m_confirm =
      SqliteStatement(m_db, "UPDATE jurnal_country SET qsl = (qsl & ~?2) | ?3 WHERE contact = ?1");
  m_place = SqliteStatement(m_db,
                            "UPDATE jurnal_country SET dxcc = ?2, cqz = ?3, ituz = ?4, cont = ?5,"
                            " pfx = ?6, from_file = ?7 WHERE contact = ?1");
  m_prepared = m_put.valid() && m_get.valid() && m_remove.valid() && m_follow.valid() &&
               m_mode.valid() && m_band.valid() && m_confirm.valid() && m_place.valid();
  return m_prepared;
}

bool ContactCountries::placeOf(const JurnalRecord& rec, const ContactPlace* given,
                               ContactPlace& out) {
  return placeOfCall(placeCallOf(rec), given, out);
}

bool ContactCountries::placeOfCall(std::string_view call, const ContactPlace* given,
                                   ContactPlace& out) {
  return resolvePlace(book(), call, given, out);
}

bool resolvePlace(const CountryBook& countries, std::string_view call, const ContactPlace* given,
                  ContactPlace& out) {
  out = ContactPlace();
  const unsigned fromFile = given ? given->fromFile & ContactPlace::kAll : 0;
  if (countries.empty() && fromFile == 0) return false;
  if (!countries.empty()) {
    const CallInfo info = countries.resolve(call);
    out.dxcc = info.dxcc;
    out.cqZone = info.cqZone;
    out.ituZone = info.ituZone;
    out.continent = info.continent;
    out.wpx = info.wpx;
    // A file that names another entity than the callsign gives: what the file does not say
    // comes from that entity, not from the callsign's.
    if ((fromFile & ContactPlace::kDxcc) && given->dxcc != out.dxcc) {
      const CountryEntity* e = entityByDxcc(countries, given->dxcc);
      out.cqZone = e ? e->cqZone : 0;
      out.ituZone = e ? e->ituZone : 0;
      out.continent = e ? e->continent : std::string();
    }
  }
  if (fromFile & ContactPlace::kDxcc) out.dxcc = given->dxcc;
  if (fromFile & ContactPlace::kCqZone) out.cqZone = given->cqZone;
  if (fromFile & ContactPlace::kItuZone) out.ituZone = given->ituZone;
  if (fromFile & ContactPlace::kContinent) out.continent = given->continent;
  if (fromFile & ContactPlace::kWpx) out.wpx = given->wpx;
  out.fromFile = fromFile;
  return true;
}

Result ContactCountries::put(std::int64_t contact, const ContactPlace& place, std::string_view band,
                             std::string_view mode, unsigned qsl) {
  if (Result r = ensure(); !r) return r;
  if (!prepare()) return failure();
  if (Result r = putOnce(contact, place, band, mode, qsl); r.ok() || !tableLost()) return r;
  // The table was made inside a transaction that was rolled back: made again.
  if (Result r = ensure(); !r) return r;
  if (!prepare()) return failure();
  return putOnce(contact, place, band, mode, qsl);
}

bool ContactCountries::tableLost() {
  SqliteStatement probe(m_db,
                        "SELECT 1 FROM sqlite_master WHERE type='table' AND name='jurnal_country'");
  if (probe.valid() && probe.step() == SQLITE_ROW) return false;
  const bool readOnly = m_readOnly;
  sqlite3* db = m_db;
  detach();
  m_db = db;
  m_readOnly = readOnly;
  return true;
}

Result ContactCountries::putOnce(std::int64_t contact, const ContactPlace& place,
                                 std::string_view band, std::string_view mode, unsigned qsl) {
  m_put.rewind();
  bindPlace(m_put, contact, place);
  m_put.bindStatic(7, nonNull(band));
  m_put.bindStatic(8, nonNull(mode));
  m_put.bind(9, std::int64_t{qsl});
  m_put.bind(10, std::int64_t{place.fromFile});
  const int rc = m_put.step();
  m_put.rewind();
  return rc == SQLITE_DONE ? Result() : failure();
}

Result ContactCountries::write(std::int64_t contact, const JurnalRecord& rec,
                               const ContactPlace* given, std::string_view mode, unsigned kept) {
  ContactPlace place;
  if (!placeOf(rec, given, place)) return removed(contact);
  m_bandBuffer.assign(adifBandNameOf(rec.band));
  return put(contact, place, m_bandBuffer, mode, paperBit(rec) | kept);
}

Result ContactCountries::added(std::int64_t contact, const JurnalRecord& rec,
                               const ContactPlace* given) {
  // A new contact has no kept fields yet: its LoTW and eQSL bits come with them.
  return write(contact, rec, given, {}, 0);
}

Result ContactCountries::replacePlace(std::int64_t contact, const ContactPlace& place) {
  refresh();
  if (!prepare()) return failure();
  m_place.reset();
  bindPlace(m_place, contact, place);
  m_place.bind(7, std::int64_t{place.fromFile});
  const int rc = m_place.step();
  m_place.reset();
  return rc == SQLITE_DONE ? Result() : failure();
}

unsigned ContactCountries::keptConfirmations(std::int64_t contact) {
  if (!m_db) return 0;
  SqliteStatement bits(m_db, kKeptBitsSql);  // fails to prepare without jurnal_extra
  if (!bits.valid()) return 0;
  bits.bind(1, contact);
  return bits.step() == SQLITE_ROW ? static_cast<unsigned>(bits.int64(0)) : 0U;
}

Result ContactCountries::changed(std::int64_t contact, const JurnalRecord& before,
                                 const JurnalRecord& after) {
  refresh();
  const bool sameCall = placeCallOf(before) == placeCallOf(after);
  if (m_exists && sameCall) {
    if (!prepare()) return failure();
    m_bandBuffer.assign(adifBandNameOf(after.band));
    m_follow.reset();
    m_follow.bind(1, contact);
    m_follow.bindStatic(2, nonNull(m_bandBuffer));
    m_follow.bind(3, std::int64_t{paperBit(after)});
    const int rc = m_follow.step();
    m_follow.reset();
    if (rc != SQLITE_DONE) {
      if (!tableLost()) return failure();
    } else if (sqlite3_changes(m_db) > 0) {
      return {};
    }
  }
  // A new callsign, or a contact not resolved yet: resolved now, keeping its mode and its LoTW
  // and eQSL confirmations.
  m_modeBuffer.clear();
  unsigned kept = 0;
  bool placed = false;
  if (m_exists && prepare()) {
    SqliteStatement row(m_db, "SELECT mode, qsl FROM jurnal_country WHERE contact = ?1");
    row.bind(1, contact);
    if (row.step() == SQLITE_ROW) {
      placed = true;
      m_modeBuffer.assign(row.text(0));
      kept = static_cast<unsigned>(row.int64(1)) & ~ConfirmRule::kPaper;
    }
  }
  if (!placed) kept = keptConfirmations(contact);
  std::optional<ContactPlace> old = sameCall ? get(contact) : std::nullopt;
  return write(contact, after, old ? &*old : nullptr, m_modeBuffer, kept);
}

Result ContactCountries::removed(std::int64_t contact) {
  refresh();
  if (!m_exists) return {};
  if (!prepare()) return failure();
  m_remove.reset();
  m_remove.bind(1, contact);
  const int rc = m_remove.step();
  m_remove.reset();
  return rc == SQLITE_DONE || tableLost() ? Result() : failure();
}

Result ContactCountries::kept(std::int64_t contact, std::string_view name, std::string_view value) {
  const unsigned bit = confirmationBit(name);
  const bool mode = sameAdifName(name, "MODE");
  if (!mode && bit == 0 && !sameAdifName(name, "BAND")) return {};
  refresh();
  if (!m_exists) return {};
  if (!prepare()) return failure();
  if (bit != 0) {
    m_confirm.reset();
    m_confirm.bind(1, contact);
    m_confirm.bind(2, std::int64_t{bit});
    m_confirm.bind(3, std::int64_t{isReceivedStatus(value) ? bit : 0U});
    const int rc = m_confirm.step();
    m_confirm.reset();
    return rc == SQLITE_DONE || tableLost() ? Result() : failure();
  }
  SqliteStatement& st = mode ? m_mode : m_band;
  m_modeBuffer = mode ? upperAscii(value) : std::string(value);
  if (!mode) {
    // A kept band stands only for a contact whose frequency names none.
    for (char& c : m_modeBuffer)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!isAdifBandName(m_modeBuffer)) m_modeBuffer.clear();
  }
  st.reset();
  st.bind(1, contact);
  st.bindStatic(2, nonNull(m_modeBuffer));
  if (!mode) st.bind(3, std::int64_t{0});
  const int rc = st.step();
  st.reset();
  return rc == SQLITE_DONE || tableLost() ? Result() : failure();
}

std::optional<ContactPlace> ContactCountries::get(std::int64_t contact) {
  refresh();
  if (!prepare()) return std::nullopt;
  m_get.reset();
  m_get.bind(1, contact);
  std::optional<ContactPlace> out;
  if (m_get.step() == SQLITE_ROW) {
    ContactPlace p;
    p.dxcc = static_cast<int>(m_get.int64(0));
    p.cqZone = static_cast<int>(m_get.int64(1));
    p.ituZone = static_cast<int>(m_get.int64(2));
    p.continent.assign(m_get.text(3));
    p.wpx.assign(m_get.text(4));
    p.fromFile = static_cast<unsigned>(m_get.int64(5));
    out = std::move(p);
  }
  m_get.reset();
  return out;
}

}  // namespace jurnal
