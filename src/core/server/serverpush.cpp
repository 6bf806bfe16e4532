// Copying a data folder's log into an empty server log.
#include "core/server/serverpush.h"

#include <sqlite3.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/files/bonusfile.h"
#include "core/files/jurnalfile.h"
#include "core/server/copytext.h"
#include "core/server/pgconnection.h"
#include "core/server/serverfeed.h"
#include "core/server/serverschema.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {
namespace {

// One table's copy: the SQLite rows (`kinds` says each column's type: i integer, r real,
// t text) and the COPY that takes them.
struct TableCopy {
  const char* select;
  const char* kinds;
  const char* copy;
  const char* sqliteTable;  // a log of an older version may lack it ("" for the contacts)
};

constexpr TableCopy kContacts = {
    "SELECT id, printf('%s-%012d', ?1, id), date, uts, band, radio, rss, rsr, qth, operator, "
    "diplom, bonus,"
    " remarks, qsl_res, qls_send FROM jurnal ORDER BY id",
    "itiirttttttittt",
    "COPY jurnal.contacts(id, uid, date, uts, band, radio, rss, rsr, qth, operator, diplom, bonus,"
    " remarks, qsl_res, qls_send) FROM STDIN",
    ""};
constexpr TableCopy kExtras = {
    "SELECT contact, name, value FROM jurnal_extra WHERE contact IN (SELECT id FROM jurnal)"
    " ORDER BY contact, name",
    "itt", "COPY jurnal.extras(contact, name, value) FROM STDIN", "jurnal_extra"};
constexpr TableCopy kPlaces = {
    "SELECT contact, dxcc, cqz, ituz, cont, pfx, band, mode, qsl, from_file FROM jurnal_country"
    " WHERE contact IN (SELECT id FROM jurnal) ORDER BY contact",
    "iiiittttii",
    "COPY jurnal.places(contact, dxcc, cqz, ituz, cont, pfx, band, mode, qsl, from_file)"
    " FROM STDIN",
    "jurnal_country"};
constexpr TableCopy kTotals = {"SELECT id, diplom_name, summa FROM bonus ORDER BY id", "iti",
                               "COPY jurnal.bonus(id, diplom_name, summa) FROM STDIN", ""};

// Rows handed to the server per call of the producer: progress moves between them.
constexpr int kRowsPerCall = 2000;

bool hasTable(sqlite3* db, const char* name) {
  if (!*name) return true;
  SqliteStatement probe(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  probe.bind(1, std::string_view(name));
  return probe.step() == SQLITE_ROW;
}

std::int64_t rowCount(sqlite3* db, const char* table) {
  if (!hasTable(db, table)) return 0;
  SqliteStatement st(db, std::string("SELECT count(*) FROM ") + table);
  return st.step() == SQLITE_ROW ? st.int64(0) : 0;
}

// A random tag: the uids of two pushes never meet.
std::string pushTag() {
  std::random_device device;
  std::mt19937_64 gen((static_cast<std::uint64_t>(device()) << 32) ^ device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag;
  std::uint64_t bits = gen();
  for (int i = 0; i < 16; ++i, bits >>= 4) tag += kHex[bits & 15];
  return tag;
}

void appendRow(std::string& out, const SqliteStatement& st, std::string_view kinds) {
  for (std::size_t c = 0; c < kinds.size(); ++c) {
    if (c) out += '\t';
    const int column = static_cast<int>(c);
    if (kinds[c] == 'i') appendCopyNumber(out, st.int64(column));
    if (kinds[c] == 'r') appendCopyReal(out, st.real(column));
    if (kinds[c] == 't') appendCopyText(out, st.text(column));
  }
  out += '\n';
}

class Pusher {
 public:
  Pusher(PgConnection& db, const ServerPush::Progress& progress) : m_db(db), m_progress(progress) {}

  void expect(std::int64_t rows) { m_total += rows; }

  Result copy(sqlite3* source, const TableCopy& table, std::int64_t& counted,
              const std::string& tag = {}) {
    if (!hasTable(source, table.sqliteTable)) return {};
    SqliteStatement st(source, table.select);
    if (!st.valid()) return foreignFailure(sqlite3_errmsg(source));
    if (!tag.empty()) st.bind(1, std::string_view(tag));
    return m_db.copyIn(table.copy, [&](std::string& out, bool& done) -> Result {
      for (int n = 0; n < kRowsPerCall; ++n) {
        const int rc = st.step();
        if (rc == SQLITE_DONE) {
          done = true;
          break;
        }
        if (rc != SQLITE_ROW) return foreignFailure(sqlite3_errmsg(source));
        appendRow(out, st, table.kinds);
        ++counted;
        ++m_done;
      }
      if (m_progress && m_total > 0) m_progress(static_cast<int>(m_done * 100 / m_total));
      return {};
    });
  }

 private:
  PgConnection& m_db;
  const ServerPush::Progress& m_progress;
  std::int64_t m_total = 0;
  std::int64_t m_done = 0;
};

// Inside the transaction: the server log checked empty, then every table copied.
Result copyAll(PgConnection& db, JurnalFile& jurnal, BonusFile* bonus, ServerCopyCounts& counts,
               const ServerPush::Progress& progress) {
  // Writers wait until the copy is done; readers see the empty log until it commits. Every
  // contact draws its version as it comes in (the column's default), in the order of the copy.
  if (Result r = db.run("SELECT pg_advisory_xact_lock($1::bigint)", {ServerSchema::kWriteLockKey});
      !r)
    return r;
  if (Result r = db.run("LOCK TABLE jurnal.contacts, jurnal.extras, jurnal.places, jurnal.bonus"
                        " IN EXCLUSIVE MODE");
      !r)
    return r;
  const PgResult held = db.exec("SELECT count(*) FROM jurnal.contacts");
  if (!held.ok()) return db.failureOf(held);
  if (held.integer(0, 0) != 0)
    return Result(MessageCode::ServerLogNotEmpty, {std::string(held.text(0, 0))});
  // Totals, fields or places left without contacts say nothing: they go.
  for (const char* table : {"jurnal.extras", "jurnal.places", "jurnal.bonus"})
    if (Result r = db.run(std::string("DELETE FROM ") + table); !r) return r;

  // Into an empty log the keys are built once at the end, a sort each, rather than kept up row
  // by row (readers wait for the commit meanwhile).
  std::vector<std::pair<std::string, std::string>> keys = ServerSchema::contactKeys();
  keys.emplace_back(ServerSchema::kVersionKey, ServerSchema::kVersionKeySql);
  for (const auto& key : keys)
    if (Result r = db.run("DROP INDEX jurnal." + key.first); !r) return r;

  sqlite3* source = jurnal.connection();
  Pusher pusher(db, progress);
  pusher.expect(rowCount(source, "jurnal") + rowCount(source, "jurnal_extra") +
                rowCount(source, "jurnal_country"));
  if (Result r = pusher.copy(source, kContacts, counts.contacts, pushTag()); !r) return r;
  if (Result r = pusher.copy(source, kExtras, counts.extras); !r) return r;
  if (Result r = pusher.copy(source, kPlaces, counts.places); !r) return r;
  if (bonus && bonus->connection())
    if (Result r = pusher.copy(bonus->connection(), kTotals, counts.totals); !r) return r;
  if (Result r = db.run("SET LOCAL maintenance_work_mem = '256MB'"); !r) return r;
  for (const auto& key : keys)
    if (Result r = db.run(key.second); !r) return r;
  // Positions linked to the log hear of the copy when it commits.
  if (Result r = db.run("SELECT pg_notify($1, '')", {ServerFeed::kChannel}); !r) return r;
  // New rows of the server go on after the copied ones.
  for (const char* table : {"jurnal.contacts", "jurnal.bonus"}) {
    const std::string sql = std::string("SELECT setval(pg_get_serial_sequence('") + table +
                            "', 'id'), coalesce(max(id), 0) + 1, false) FROM " + table;
    if (Result r = db.run(sql); !r) return r;
  }
  return {};
}

}  // namespace

Result ServerPush::run(PgConnection& db, JurnalFile& jurnal, BonusFile* bonus,
                       ServerCopyCounts& counts, const Progress& progress) {
  counts = ServerCopyCounts();
  if (!jurnal.isOpen()) return Result(MessageCode::StoreNotOpen);
  if (Result r = db.run("BEGIN"); !r) return r;
  Result r = copyAll(db, jurnal, bonus, counts, progress);
  if (r) r = db.run("COMMIT");
  if (r) return r;
  db.run("ROLLBACK");
  counts = ServerCopyCounts();
  if (r.code() == MessageCode::ServerLogNotEmpty) return r;
  return Result(MessageCode::ServerPushFailed, {r.text()});
}

}  // namespace jurnal
