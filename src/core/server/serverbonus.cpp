// The diploma totals on the server: read in key order, written each in a transaction of its own.
#include "core/server/serverbonus.h"

#include "core/server/pgconnection.h"
#include "core/server/pgresult.h"
#include "core/server/serverfeed.h"
#include "core/server/serverjurnal.h"
#include "core/server/serverschema.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// What a unique key's refusal is called on the server.
constexpr const char* kUniqueViolation = "23505";

// This one expression both orders readAll() and matches find(), so lookups and listing follow the
// same key.
std::string keyOrder() {
  return ServerSchema::upperKey("diplom_name");
}

// The record of a row (name, sum).
BonusRecord recordOf(const PgResult& rows, int row, int first) {
  // The name is in column `first` and the sum in `first + 1`. The name is converted from the
  // server's UTF-8 to cp1251, and a sum that does not parse becomes 0 through integer()'s
  // fallback.
  BonusRecord rec;
  rec.clear();
  setField(rec.diplomName, utf8ToCp1251(rows.text(row, first)));
  rec.summa.set(static_cast<std::int32_t>(rows.integer(row, first + 1)));
  return rec;
}

// A write the server refused: a case variant of a stored name is the key's refusal.
Result writeFailure(const PgConnection& db, const PgResult& answer) {
  // Only SQLSTATE 23505 is renamed to StoreDuplicateKey, and it keeps the arguments of the general
  // failure. Every other refusal passes through unchanged.
  Result failure = db.failureOf(answer);
  if (answer.sqlState() == kUniqueViolation)
    return Result(MessageCode::StoreDuplicateKey, failure.args());
  return failure;
}

std::string nameOf(const BonusRecord& rec) {
  return cp1251ToUtf8(fieldText(rec.diplomName));
}

}  // namespace

// A failure overwrites m_readError, but a success leaves an earlier error in place, so
// lastReadError() tells the latest failed read, not the latest read.
bool ServerBonus::answered(const PgResult& answer) {
  if (answer.ok()) return true;
  m_readError = m_db.failureOf(answer);
  return false;
}

// heardVersion() fills `failure` when the link is lost; that is kept as the read error. The
// version is still returned, and a loss bumps it so windows read again.
std::int64_t ServerBonus::dataVersion() {
  Result failure;
  const std::int64_t version = heardVersion(ServerFeed::kTotalsChannel, failure);
  if (!failure) m_readError = std::move(failure);
  return version;
}

// A closed store gives an empty list without noting an error. Ties on the key are broken by id, so
// the order is stable.
std::vector<BonusRow> ServerBonus::readAll() {
  std::vector<BonusRow> out;
  if (!isOpen()) return out;
  const PgResult rows = m_db.exec(
      "SELECT id, diplom_name, summa FROM jurnal.bonus"
      " WHERE diplom_name <> '' ORDER BY " +
      keyOrder() + ", id");
  if (!answered(rows)) return out;
  out.reserve(static_cast<std::size_t>(rows.rows()));
  for (int row = 0; row < rows.rows(); ++row)
    out.push_back({rows.integer(row, 0), recordOf(rows, row, 1)});
  return out;
}

// The name gets the same treatment the key has: right-trimmed, upper-cased in cp1251, then sent as
// UTF-8. A blank name is never queried. Among several matches, the lowest id wins.
std::optional<BonusRow> ServerBonus::find(std::string_view cp1251Name) {
  const std::string key = cp1251ToUtf8(upperCp1251(trimRight(cp1251Name)));
  if (!isOpen() || key.empty()) return std::nullopt;
  const PgResult rows =
      m_db.exec("SELECT id, diplom_name, summa FROM jurnal.bonus WHERE diplom_name <> '' AND " +
                    keyOrder() + " = $1 ORDER BY id LIMIT 1",
                {key});
  if (!answered(rows) || rows.rows() == 0) return std::nullopt;
  return BonusRow{rows.integer(0, 0), recordOf(rows, 0, 1)};
}

// Columns start at 0 here because id is not selected.
std::optional<BonusRecord> ServerBonus::fetch(std::int64_t id) {
  if (!isOpen()) return std::nullopt;
  const PgResult rows =
      m_db.exec("SELECT diplom_name, summa FROM jurnal.bonus WHERE id = $1", {std::to_string(id)});
  if (!answered(rows) || rows.rows() == 0) return std::nullopt;
  return recordOf(rows, 0, 0);
}

// This counts every row, blank names included, so it can exceed readAll().size().
std::int64_t ServerBonus::count() {
  std::int64_t n = 0;
  if (!isOpen()) return 0;
  if (Result r = m_db.queryInteger("SELECT count(*) FROM jurnal.bonus", n); !r) {
    m_readError = std::move(r);
    return 0;
  }
  return n;
}

// The order is BEGIN, write, notify, COMMIT; the notification reaches listeners only when the
// commit succeeds. Any failure rolls back, ignores the rollback's own result and returns the first
// failure. noteOwnWrite() runs only after COMMIT, because takeNotifications() ignores this
// connection's own notifications.
Result ServerBonus::inTransaction(const std::function<Result()>& write) {
  if (!isOpen()) return Result(MessageCode::StoreNotOpen);
  if (Result r = m_db.run("BEGIN"); !r) return r;
  Result r = write();
  if (r) r = m_db.run("SELECT pg_notify($1, '')", {ServerFeed::kTotalsChannel});
  if (r) r = m_db.run("COMMIT");
  if (r) {
    noteOwnWrite();
    return r;
  }
  m_db.run("ROLLBACK");
  return r;
}

// `newId` may be null. It is set from RETURNING only when the insert succeeded.
Result ServerBonus::insert(const BonusRecord& rec, std::int64_t* newId) {
  return inTransaction([&]() -> Result {
    const PgResult added =
        m_db.exec("INSERT INTO jurnal.bonus(diplom_name, summa) VALUES($1, $2) RETURNING id",
                  {nameOf(rec), std::to_string(rec.summa.get())});
    if (!added.ok()) return writeFailure(m_db, added);
    if (newId) *newId = added.integer(0, 0);
    return {};
  });
}

// No returned row means no row had that id, which is reported as StoreRecordNotFound. A duplicate
// name is reported as StoreDuplicateKey through writeFailure().
Result ServerBonus::update(std::int64_t id, const BonusRecord& rec) {
  return inTransaction([&]() -> Result {
    const PgResult changed =
        m_db.exec("UPDATE jurnal.bonus SET diplom_name = $2, summa = $3 WHERE id = $1 RETURNING id",
                  {std::to_string(id), nameOf(rec), std::to_string(rec.summa.get())});
    if (!changed.ok()) return writeFailure(m_db, changed);
    return changed.rows() == 0 ? Result(MessageCode::StoreRecordNotFound) : Result();
  });
}

// A delete cannot break the unique key, so failures are not passed through writeFailure().
Result ServerBonus::remove(std::int64_t id) {
  return inTransaction([&]() -> Result {
    const PgResult gone =
        m_db.exec("DELETE FROM jurnal.bonus WHERE id = $1 RETURNING id", {std::to_string(id)});
    if (!gone.ok()) return m_db.failureOf(gone);
    return gone.rows() == 0 ? Result(MessageCode::StoreRecordNotFound) : Result();
  });
}

namespace {

// Two rebuilds or replacements take it in turn; readers go on reading the totals committed.
constexpr const char* kLockTotals = "LOCK TABLE jurnal.bonus IN SHARE ROW EXCLUSIVE MODE";

}  // namespace

// The lock is taken first, so a concurrent replace or rebuild waits for this commit. If any insert
// fails (a duplicate name, for instance), the whole transaction rolls back and the old totals
// stay. Failures here are not renamed to StoreDuplicateKey.
Result ServerBonus::replaceAll(const std::vector<BonusRecord>& records) {
  return inTransaction([&]() -> Result {
    if (Result r = m_db.run(kLockTotals); !r) return r;
    if (Result r = m_db.run("DELETE FROM jurnal.bonus"); !r) return r;
    for (const BonusRecord& rec : records) {
      if (Result r = m_db.run("INSERT INTO jurnal.bonus(diplom_name, summa) VALUES($1, $2)",
                              {nameOf(rec), std::to_string(rec.summa.get())});
          !r)
        return r;
    }
    return {};
  });
}

// Only a ServerJurnal is rebuilt on the server; any other store goes through BonusStore's rebuild.
// kRebuild is built once, on first use.
Result ServerBonus::rebuildFrom(JurnalStore& jurnal) {
  if (!dynamic_cast<ServerJurnal*>(&jurnal)) return BonusStore::rebuildFrom(jurnal);
  // The statement reads the contacts in one snapshot taken once the lock is held, so it counts
  // every contact committed before it.
  static const std::string kRebuild =
      "INSERT INTO jurnal.bonus(diplom_name, summa) " + ServerSchema::diplomaTotalsSql();
  return inTransaction([&]() -> Result {
    if (Result r = m_db.run(kLockTotals); !r) return r;
    if (Result r = m_db.run("DELETE FROM jurnal.bonus"); !r) return r;
    return m_db.run(kRebuild);
  });
}

}  // namespace jurnal
