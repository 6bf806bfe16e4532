// The contact log kept in JURNAL.db: schema, record conversion, reads and writes.
#include "core/files/jurnalfile.h"

#include <sqlite3.h>

#include <algorithm>

#include "core/files/bonustotals.h"
#include "core/files/jurnalfilescan.h"
#include "core/files/linkedcopy.h"
#include "core/files/workedsummary.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// Upper-case copies are NULL when the field is upper case already: most callsigns and
// diplomas are, and the keys read coalesce(copy, field).
constexpr const char* kTableSql =
    "CREATE TABLE jurnal(\n"
    "  id INTEGER PRIMARY KEY,\n"
    "  date INTEGER NOT NULL,\n"
    "  uts INTEGER NOT NULL,\n"
    "  band REAL NOT NULL,\n"
    "  radio TEXT NOT NULL,\n"
    "  rss TEXT NOT NULL,\n"
    "  rsr TEXT NOT NULL,\n"
    "  qth TEXT NOT NULL,\n"
    "  operator TEXT NOT NULL,\n"
    "  diplom TEXT NOT NULL,\n"
    "  bonus INTEGER NOT NULL,\n"
    "  remarks TEXT NOT NULL,\n"
    "  qsl_res TEXT NOT NULL,\n"
    "  qls_send TEXT NOT NULL,\n"
    "  radio_u TEXT,\n"
    "  qth_u TEXT,\n"
    "  diplom_u TEXT)";

// Every field and key of the record: label, type, offset and width in the 127-byte buffer,
// column, and the stored name where the field or key has one.
constexpr const char* kLayoutRows =
    "INSERT INTO layout VALUES\n"
    " ('JUR:DATE','field','date',0,4,'date',NULL,NULL),\n"
    " ('JUR:UTS','field','time',4,4,'uts',NULL,NULL),\n"
    " ('JUR:BAND','field','real',8,8,'band',NULL,NULL),\n"
    " ('JUR:RADIO','field','string',16,12,'radio',NULL,NULL),\n"
    " ('JUR:RSS','field','string',28,5,'rss','RSS=N(2.0)',NULL),\n"
    " ('JUR:RSR','field','string',33,5,'rsr','RSR=N(2.0)',NULL),\n"
    " ('JUR:QTH','field','string',38,15,'qth',NULL,NULL),\n"
    " ('JUR:OPERATOR','field','string',53,20,'operator',NULL,NULL),\n"
    " ('JUR:DIPLOM','field','string',73,20,'diplom',NULL,NULL),\n"
    " ('JUR:BONUS','field','short',93,2,'bonus','BONUS=N(4.0)',NULL),\n"
    " ('JUR:REMARKS','field','string',95,30,'remarks',NULL,NULL),\n"
    " ('JUR:QSL_RES','field','string',125,1,'qsl_res',NULL,NULL),\n"
    " ('JUR:QLS_SEND','field','string',126,1,'qls_send',NULL,NULL),\n"
    " ('JUR:INDEX','key','date',NULL,NULL,'jur_index','INDEX=D[DATE]','По дате'),\n"
    " ('JUR:BAND_KEY','key','real',NULL,NULL,'jur_band_key',NULL,'По BAND'),\n"
    " ('JUR:RADIO_KEY','key','string',NULL,NULL,'jur_radio_key',NULL,'По RADIO'),\n"
    " ('JUR:QTH_KEY','key','string',NULL,NULL,'jur_qth_key',NULL,'По QTH'),\n"
    " ('JUR:DIPLOM_KEY','key','string',NULL,NULL,'jur_diplom_key',NULL,'По диплому'),\n"
    " ('JUR:BONUS_KEY','key','short',NULL,NULL,'jur_bonus_key',NULL,'По очкам')";

SqliteSchema jurnalSchema() {
  SqliteSchema s = keyedFileSchema(JurnalFile::kFileName, "jurnal", kTableSql, kLayoutRows);
  for (int k = 0; k < kJurKeyCount; ++k) {
    const JurKeyStorage& st = jurKeyStorage(static_cast<JurKey>(k));
    std::string sql = std::string("CREATE INDEX ") + st.index + " ON jurnal(" + st.expr + ")";
    if (*st.where) sql += std::string(" WHERE ") + st.where;
    s.indexes.emplace_back(st.index, sql);
  }
  s.triggers = WorkedSummary::triggers();
  // A copy of the club's server log queues its writes for the server by triggers of its own.
  for (auto& trigger : LinkedCopy::triggers()) s.triggers.push_back(std::move(trigger));
  return s;
}

constexpr const char* kInsertSql =
    "INSERT INTO jurnal(date, uts, band, radio, rss, rsr, qth, operator, diplom, bonus, remarks,"
    " qsl_res, qls_send, radio_u, qth_u, diplom_u)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
constexpr const char* kUpdateSql =
    "UPDATE jurnal SET date = ?1, uts = ?2, band = ?3, radio = ?4, rss = ?5, rsr = ?6, qth = ?7,"
    " operator = ?8, diplom = ?9, bonus = ?10, remarks = ?11, qsl_res = ?12, qls_send = ?13,"
    " radio_u = ?14, qth_u = ?15, diplom_u = ?16 WHERE id = ?17";

template <std::size_t N>
void loadText(char (&field)[N], std::string_view utf8) {
  setField(field, utf8ToCp1251(utf8));
}

}  // namespace

const char* const JurnalFile::kColumns =
    "id, date, uts, band, radio, rss, rsr, qth, operator, diplom, bonus, remarks, qsl_res, "
    "qls_send";

JurnalFile::JurnalFile(std::string folder) : SqliteKeyedFile(std::move(folder), jurnalSchema()) {}

JurnalFile::~JurnalFile() {
  close();
}

void JurnalFile::opened() {
  m_insert = SqliteStatement(m_db.handle(), kInsertSql);
  m_update = SqliteStatement(m_db.handle(), kUpdateSql);
  m_remove = SqliteStatement(m_db.handle(), "DELETE FROM jurnal WHERE id = ?1");
  m_fetch = SqliteStatement(m_db.handle(),
                            std::string("SELECT ") + kColumns + " FROM jurnal WHERE id = ?1");
  m_extras.attach(m_db.handle(), m_db.readOnly());
  m_countries.attach(m_db.handle(), m_db.readOnly());
  m_extras.setCountries(&m_countries);
  if (!m_db.readOnly()) m_changes.attach(m_db.handle());
  // A contact written to a club position's copy runs the outbox's triggers, and SQLite keeps an
  // undo record of each such statement inside the transaction (for a statement that fails
  // halfway). On disk that record went to a temporary file at every contact, most of an import's
  // time; in memory it is a few pages a contact, dropped at the statement's end.
  if (!m_db.readOnly() && LinkedCopy::isLinked(m_db.handle()))
    m_db.exec("PRAGMA temp_store = MEMORY;");
}

bool JurnalFile::bulkLoadBegins() {
  return m_countries.deferIndexes(true).ok();
}

bool JurnalFile::bulkLoadEnds() {
  return m_countries.deferIndexes(false).ok();
}

bool JurnalFile::bulkLoadRemoved() {
  return m_countries.removeAll().ok();
}

void JurnalFile::closing() {
  m_changes.detach();
  m_extras.setCountries(nullptr);
  m_extras.detach();
  m_countries.detach();
  m_seen = SqliteStatement();
  m_callsWorked = SqliteStatement();
  m_insert = SqliteStatement();
  m_update = SqliteStatement();
  m_remove = SqliteStatement();
  m_fetch = SqliteStatement();
}

void JurnalFile::rowFromColumns(const SqliteStatement& st, JurnalRow& row) {
  row.id = st.int64(0);
  JurnalRecord& r = row.rec;
  r.date = static_cast<std::int32_t>(st.int64(1));
  r.uts = static_cast<std::int32_t>(st.int64(2));
  r.band = st.real(3);
  loadText(r.radio, st.text(4));
  loadText(r.rss, st.text(5));
  loadText(r.rsr, st.text(6));
  loadText(r.qth, st.text(7));
  loadText(r.operatorName, st.text(8));
  loadText(r.diplom, st.text(9));
  r.bonus = static_cast<std::int16_t>(std::clamp<std::int64_t>(st.int64(10), -32768, 32767));
  loadText(r.remarks, st.text(11));
  loadText(r.qslRes, st.text(12));
  loadText(r.qlsSend, st.text(13));
}

void JurnalFile::bindRecord(SqliteStatement& st, const JurnalRecord& r) {
  // Texts are converted into buffers the file keeps, so that a batch of inserts allocates
  // nothing per contact; the statement reads them in place until it is reset.
  std::size_t next = 0;
  const auto text = [&](int index, std::string_view cp1251) {
    std::string& buffer = m_bindBuffers[next++];
    cp1251ToUtf8(cp1251, buffer);
    st.bindStatic(index, buffer);
  };
  const auto upper = [&](int index, std::string_view cp1251) {
    std::string& scratch = m_bindBuffers[next++];
    scratch.assign(cp1251);
    bool differs = false;
    for (char& c : scratch) {
      const char u = upperCp1251(c);
      differs = differs || u != c;
      c = u;
    }
    // The upper-case copy is NULL when it equals the field.
    if (!differs) {
      st.bindNull(index);
      return;
    }
    std::string& buffer = m_bindBuffers[next++];
    cp1251ToUtf8(scratch, buffer);
    st.bindStatic(index, buffer);
  };
  st.bind(1, std::int64_t{r.date});
  st.bind(2, std::int64_t{r.uts});
  st.bind(3, +r.band);
  text(4, fieldText(r.radio));
  text(5, fieldText(r.rss));
  text(6, fieldText(r.rsr));
  text(7, fieldText(r.qth));
  text(8, fieldText(r.operatorName));
  text(9, fieldText(r.diplom));
  st.bind(10, std::int64_t{r.bonus});
  text(11, fieldText(r.remarks));
  text(12, fieldText(r.qslRes));
  text(13, fieldText(r.qlsSend));
  upper(14, fieldText(r.radio));
  upper(15, fieldText(r.qth));
  upper(16, fieldText(r.diplom));
}

Result JurnalFile::notOpen() const {
  return Result(MessageCode::StoreNotOpen);
}

Result JurnalFile::insert(const JurnalRecord& rec, std::int64_t* newId, const ContactPlace* given) {
  if (!isOpen() || !m_insert.valid()) return notOpen();
  // Every parameter is bound anew for each contact: rewound, not cleared.
  m_insert.rewind();
  bindRecord(m_insert, rec);
  if (Result s = stepWrite(m_insert); !s) return s;
  m_insert.rewind();
  noteWrite();
  const std::int64_t id = sqlite3_last_insert_rowid(m_db.handle());
  // Every way a contact comes in passes here, so none can forget its place. A contact whose
  // place cannot be written is taken back rather than left unresolved behind a success.
  if (Result r = m_countries.added(id, rec, given); !r) {
    m_remove.reset();
    m_remove.bind(1, id);
    m_remove.step();
    m_remove.reset();
    return r;
  }
  if (newId) *newId = id;
  // The row id of a contact removed by another program may come round again: fields kept for
  // that one must not pass to the new contact.
  // (A load into an empty log has cleared them all beforehand.)
  if (m_extras.exists() && !inBulkLoad()) m_extras.removeAll(id);
  return Result();
}

Result JurnalFile::update(std::int64_t id, const JurnalRecord& rec) {
  if (!isOpen() || !m_update.valid()) return notOpen();
  const std::optional<JurnalRecord> before = fetch(id);
  m_update.reset();
  bindRecord(m_update, rec);
  m_update.bind(17, id);
  if (Result s = stepWrite(m_update); !s) return s;
  m_update.reset();
  // A contact deleted meanwhile by another window must not be reported as changed.
  if (m_db.changes() == 0) return Result(MessageCode::StoreRecordNotFound);
  noteWrite();
  // The contact stays changed even when its place cannot follow: the next resolution mends it.
  if (before) m_countries.changed(id, *before, rec);
  return Result();
}

Result JurnalFile::remove(std::int64_t id) {
  if (!isOpen() || !m_remove.valid()) return notOpen();
  // The contact and its kept fields go together or not at all.
  m_extras.refresh();
  m_countries.refresh();
  const bool withExtras = m_extras.exists() || m_countries.exists();
  if (withExtras && !m_db.exec("SAVEPOINT remove_contact;")) return failure(m_db.errorCode());
  const auto undo = [&](Result s) {
    if (withExtras) m_db.exec("ROLLBACK TO remove_contact; RELEASE remove_contact;");
    return s;
  };
  m_remove.reset();
  m_remove.bind(1, id);
  if (Result s = stepWrite(m_remove); !s) return undo(s);
  m_remove.reset();
  if (m_db.changes() == 0) return undo(Result(MessageCode::StoreRecordNotFound));
  if (withExtras) {
    if (Result s = m_extras.removeAll(id); !s) return undo(s);
    if (Result r = m_countries.removed(id); !r) return undo(r);
    if (!m_db.exec("RELEASE remove_contact;")) return undo(failure(m_db.errorCode()));
  }
  noteWrite();
  return Result();
}

Result JurnalFile::diplomaTotals(std::vector<BonusRecord>& totals) {
  return computeBonusTotals(*this, totals);
}

namespace {

// `st` prepared as `sql` unless it is already; false while it cannot be (its table not there).
bool prepared(SqliteStatement& st, sqlite3* db, const char* sql) {
  if (!st.valid()) st = SqliteStatement(db, sql);
  return st.valid();
}

}  // namespace

std::vector<JurnalStore::SeenRow> JurnalFile::seenOf(int dxcc) {
  std::vector<SeenRow> rows;
  if (!isOpen() || !prepared(m_seen, connection(),
                             "SELECT band, mode, qsl, contacts FROM jurnal_seen WHERE dxcc = ?1"))
    return rows;
  m_seen.bind(1, std::int64_t{dxcc});
  while (m_seen.step() == SQLITE_ROW)
    rows.push_back({std::string(m_seen.text(0)), std::string(m_seen.text(1)),
                    static_cast<unsigned>(m_seen.int64(2)), m_seen.int64(3)});
  m_seen.reset();
  return rows;
}

std::int64_t JurnalFile::callsWorked(std::string_view call, std::int64_t excluded) {
  // The partial condition of the callsign key is repeated so that its index answers.
  if (!isOpen() || !prepared(m_callsWorked, connection(),
                             "SELECT count(*) FROM jurnal WHERE coalesce(radio_u, radio) = ?1"
                             " AND radio <> '' AND id <> ?2"))
    return 0;
  m_callsWorked.bind(1, call);
  m_callsWorked.bind(2, excluded);
  const std::int64_t n = m_callsWorked.step() == SQLITE_ROW ? m_callsWorked.int64(0) : 0;
  m_callsWorked.reset();
  return n;
}

namespace {

// A place row's columns from `first` on: dxcc, cqz, ituz, cont, pfx, band, mode, qsl.
void placeRowFrom(const SqliteStatement& st, int first, JurnalStore::PlaceRow& row) {
  row.place.dxcc = static_cast<int>(st.int64(first));
  row.place.cqZone = static_cast<int>(st.int64(first + 1));
  row.place.ituZone = static_cast<int>(st.int64(first + 2));
  row.place.continent.assign(st.text(first + 3));
  row.place.wpx.assign(st.text(first + 4));
  row.band.assign(st.text(first + 5));
  row.mode.assign(st.text(first + 6));
  row.qsl = static_cast<unsigned>(st.int64(first + 7));
}

}  // namespace

Result JurnalFile::eachPlace(const std::function<bool(const PlaceRow&)>& take) {
  if (!isOpen()) return Result(MessageCode::StoreNotOpen);
  m_countries.refresh();
  if (!m_countries.exists()) return {};  // no place stored yet
  SqliteStatement st(connection(), std::string("SELECT ") + kPlaceColumns +
                                       " FROM jurnal_country c ORDER BY c.contact");
  if (!st.valid()) return foreignFailure(sqlite3_errmsg(connection()));
  PlaceRow row;
  int rc = SQLITE_ROW;
  while ((rc = st.step()) == SQLITE_ROW) {
    row.contact = st.int64(0);
    placeRowFrom(st, 1, row);
    if (!take(row)) return {};
  }
  if (rc != SQLITE_DONE) return foreignFailure(sqlite3_errmsg(connection()));
  return {};
}

Result JurnalFile::placesOf(const std::vector<std::int64_t>& ids,
                            const std::function<void(const PlaceRow&)>& take) {
  if (!isOpen()) return Result(MessageCode::StoreNotOpen);
  m_countries.refresh();
  if (!m_countries.exists()) return {};
  SqliteStatement st(connection(), std::string("SELECT ") + kPlaceColumns +
                                       " FROM jurnal_country c WHERE c.contact = ?1");
  if (!st.valid()) return foreignFailure(sqlite3_errmsg(connection()));
  PlaceRow row;
  for (const std::int64_t id : ids) {
    st.bind(1, id);
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
      row.contact = st.int64(0);
      placeRowFrom(st, 1, row);
      take(row);
    }
    st.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return foreignFailure(sqlite3_errmsg(connection()));
  }
  return {};
}

Result JurnalFile::placedContacts(const PlaceSelection& sel,
                                  const std::function<bool(const PlacedContact&)>& take) {
  if (!isOpen()) return Result(MessageCode::StoreNotOpen);
  m_countries.refresh();
  if (!m_countries.exists()) return {};
  std::vector<std::string> values;
  const std::string where = placeConditions(sel, [&values](std::string value) {
    values.push_back(std::move(value));
    return "?" + std::to_string(values.size());
  });
  SqliteStatement st(connection(), std::string("SELECT ") + kPlaceColumns +
                                       ", j.date, j.uts, j.radio FROM jurnal_country c"
                                       " JOIN jurnal j ON j.id = c.contact WHERE " +
                                       where + " ORDER BY j.date, j.uts, j.id");
  if (!st.valid()) return foreignFailure(sqlite3_errmsg(connection()));
  for (std::size_t i = 0; i < values.size(); ++i)
    st.bind(static_cast<int>(i + 1), std::string_view(values[i]));
  PlacedContact contact;
  int rc = SQLITE_ROW;
  while ((rc = st.step()) == SQLITE_ROW) {
    contact.row.contact = st.int64(0);
    placeRowFrom(st, 1, contact.row);
    contact.date = static_cast<std::int32_t>(st.int64(9));
    contact.uts = static_cast<std::int32_t>(st.int64(10));
    contact.call.assign(st.text(11));
    if (!take(contact)) return {};
  }
  if (rc != SQLITE_DONE) return foreignFailure(sqlite3_errmsg(connection()));
  return {};
}

bool JurnalFile::keepsFields() {
  m_extras.refresh();
  return m_extras.exists();
}

std::string JurnalFile::keptField(std::int64_t id, std::string_view name) {
  m_extras.refresh();
  return m_extras.get(id, name);
}

bool JurnalFile::keptFields(std::int64_t id, AdifRecord& out) {
  m_extras.refresh();
  return m_extras.getAll(id, out);
}

Result JurnalFile::keep(std::int64_t id, const KeptFields& fields) {
  if (!isOpen()) return notOpen();
  if (!fetch(id)) return Result(MessageCode::StoreRecordNotFound);
  // The fields go together or not at all.
  if (!m_db.exec("SAVEPOINT keep_fields;")) return failure(m_db.errorCode());
  for (const auto& [name, value] : fields) {
    if (Result s = m_extras.set(id, name, value); !s) {
      m_db.exec("ROLLBACK TO keep_fields; RELEASE keep_fields;");
      return s;
    }
  }
  if (!m_db.exec("RELEASE keep_fields;")) return failure(m_db.errorCode());
  noteWrite();
  return Result();
}

std::optional<JurnalRecord> JurnalFile::fetch(std::int64_t id) {
  if (!isOpen() || !m_fetch.valid()) return std::nullopt;
  m_fetch.reset();
  m_fetch.bind(1, id);
  std::optional<JurnalRecord> out;
  const int rc = m_fetch.step();
  if (rc == SQLITE_ROW) {
    JurnalRow row;
    rowFromColumns(m_fetch, row);
    out = row.rec;
  } else if (rc != SQLITE_DONE) {
    noteReadError(rc);
  }
  m_fetch.reset();
  return out;
}

std::int64_t JurnalFile::count() {
  return isOpen() ? m_db.queryInt("SELECT count(*) FROM jurnal", 0) : 0;
}

void JurnalFile::noteReadError(int code) {
  m_db.captureError(code);
  noteReadFailure(m_db.lastError());
}

std::unique_ptr<JurnalScan> JurnalFile::scanFrom(const JurSelection& sel,
                                                 const std::optional<JurPosition>& from,
                                                 bool inclusive, bool forward) {
  return std::make_unique<JurnalFileScan>(*this, sel, from, inclusive, forward);
}

}  // namespace jurnal
