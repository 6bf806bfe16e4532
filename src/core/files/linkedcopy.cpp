// The linked copy's tables and the triggers that fill its outbox.
#include "core/files/linkedcopy.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/contactextras.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {
namespace {

constexpr const char* kOutboxSql =
    "CREATE TABLE jurnal_outbox(n INTEGER PRIMARY KEY, contact INTEGER, uid TEXT NOT NULL,"
    " op TEXT NOT NULL, base INTEGER, edits INTEGER NOT NULL DEFAULT 0,"
    " gone_date INTEGER, gone_uts INTEGER, gone_band REAL, gone_radio TEXT, gone_rss TEXT,"
    " gone_rsr TEXT, gone_qth TEXT, gone_operator TEXT, gone_diplom TEXT, gone_bonus INTEGER,"
    " gone_remarks TEXT, gone_qsl_res TEXT, gone_qls_send TEXT)";
constexpr const char* kTablesSql[] = {
    "CREATE TABLE jurnal_link(log TEXT NOT NULL, seq INTEGER NOT NULL)",
    "CREATE TABLE jurnal_uid(contact INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, seq INTEGER)",
    kOutboxSql,
    // A row here only inside a transaction of the link's own connection: what it applies came
    // from the server, and the triggers leave it alone.
    "CREATE TABLE jurnal_applying(since INTEGER)",
    // The triggers look a contact's waiting entry up at every write.
    "CREATE INDEX jurnal_outbox_contact ON jurnal_outbox(contact)",
    "CREATE INDEX jurnal_outbox_uid ON jurnal_outbox(uid)",
};

// A change of contact X: counted in its waiting insert or change, else queued on the version
// the copy shows. `X` is spliced in as NEW.id, NEW.contact or OLD.contact.
std::string changeBody(const std::string& x) {
  return "UPDATE jurnal_outbox SET edits = edits + 1 WHERE contact = " + x +
         " AND op IN ('insert', 'update');\n"
         "  INSERT INTO jurnal_outbox(contact, uid, op, base)\n"
         "    SELECT contact, uid, 'update', seq FROM jurnal_uid WHERE contact = " +
         x +
         "\n"
         "      AND NOT EXISTS (SELECT 1 FROM jurnal_outbox WHERE contact = " +
         x + " AND op IN ('insert', 'update'));\n";
}

// Every trigger's condition: not a write of the link applying the server's changes.
constexpr const char* kNotApplying = "NOT EXISTS (SELECT 1 FROM jurnal_applying)";

// Only a contact still in the log: the kept fields of a removed contact go with it.
std::string extraTrigger(const char* name, const char* event, const char* row) {
  const std::string x = std::string(row) + ".contact";
  return std::string("CREATE TRIGGER ") + name + " AFTER " + event + " ON jurnal_extra WHEN " +
         kNotApplying + " AND EXISTS (SELECT 1 FROM jurnal WHERE id = " + x + ")\nBEGIN\n  " +
         changeBody(x) + "END";
}

// The insert's trigger making its uid with `uid` (an SQL expression).
std::string insertTrigger(const std::string& uid) {
  return std::string("CREATE TRIGGER jurnal_link_insert AFTER INSERT ON jurnal WHEN ") +
         kNotApplying +
         "\n"
         "BEGIN\n"
         "  DELETE FROM jurnal_outbox WHERE contact = NEW.id;\n"
         "  INSERT OR REPLACE INTO jurnal_uid(contact, uid, seq)\n"
         "    VALUES(NEW.id, " +
         uid +
         ", NULL);\n"
         "  INSERT INTO jurnal_outbox(contact, uid, op, base)\n"
         "    SELECT contact, uid, 'insert', NULL FROM jurnal_uid WHERE contact = NEW.id;\n"
         "END";
}

// Copies linked before uids were made in time order hold this insert trigger until their link
// next connects and replaces it.
const std::string& earlierInsertTrigger() {
  static const std::string kSql = insertTrigger("lower(hex(randomblob(16)))");
  return kSql;
}

std::vector<std::string> triggerSql() {
  std::vector<std::string> sql;
  sql.push_back(insertTrigger(LinkedCopy::kNewUidSql));
  // A save that changes nothing sends nothing.
  sql.emplace_back(
      std::string("CREATE TRIGGER jurnal_link_update AFTER UPDATE ON jurnal WHEN ") + kNotApplying +
      "\n"
      "  AND (OLD.date IS NOT NEW.date OR OLD.uts IS NOT NEW.uts OR OLD.band IS NOT NEW.band\n"
      "    OR OLD.radio IS NOT NEW.radio OR OLD.rss IS NOT NEW.rss OR OLD.rsr IS NOT NEW.rsr\n"
      "    OR OLD.qth IS NOT NEW.qth OR OLD.operator IS NOT NEW.operator\n"
      "    OR OLD.diplom IS NOT NEW.diplom OR OLD.bonus IS NOT NEW.bonus\n"
      "    OR OLD.remarks IS NOT NEW.remarks OR OLD.qsl_res IS NOT NEW.qsl_res\n"
      "    OR OLD.qls_send IS NOT NEW.qls_send OR OLD.id IS NOT NEW.id)\n"
      "BEGIN\n  " +
      changeBody("NEW.id") + "END");
  sql.emplace_back(
      std::string("CREATE TRIGGER jurnal_link_delete AFTER DELETE ON jurnal WHEN ") + kNotApplying +
      "\n"
      "BEGIN\n"
      "  INSERT INTO jurnal_outbox(contact, uid, op, base, " +
      std::string(LinkedCopy::kGoneColumns) +
      ")\n"
      "    SELECT NULL, uid, 'remove', seq, OLD.date, OLD.uts, OLD.band, OLD.radio, OLD.rss,\n"
      "      OLD.rsr, OLD.qth, OLD.operator, OLD.diplom, OLD.bonus, OLD.remarks, OLD.qsl_res,\n"
      "      OLD.qls_send\n"
      "    FROM jurnal_uid WHERE contact = OLD.id AND NOT EXISTS\n"
      "      (SELECT 1 FROM jurnal_outbox WHERE contact = OLD.id AND op = 'insert');\n"
      "  DELETE FROM jurnal_outbox WHERE contact = OLD.id;\n"
      "  DELETE FROM jurnal_uid WHERE contact = OLD.id;\n"
      "END");
  sql.push_back(extraTrigger("jurnal_link_extra_insert", "INSERT", "NEW"));
  sql.push_back(extraTrigger("jurnal_link_extra_update", "UPDATE", "NEW"));
  sql.push_back(extraTrigger("jurnal_link_extra_delete", "DELETE", "OLD"));
  return sql;
}

Result failure(sqlite3* db) {
  return foreignFailure(sqlite3_errmsg(db));
}

bool hasTable(sqlite3* db, const char* name) {
  SqliteStatement probe(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1");
  probe.bind(1, std::string_view(name));
  return probe.valid() && probe.step() == SQLITE_ROW;
}

}  // namespace

bool LinkedCopy::isLinked(sqlite3* db) {
  return db && hasTable(db, kLinkTable);
}

Result LinkedCopy::createTables(sqlite3* db) {
  // The triggers watch the kept fields from the start, so their table is made now rather than
  // by the first write of some connection.
  if (!hasTable(db, ContactExtras::kTableName) &&
      sqlite3_exec(db, ContactExtras::kTableSql, nullptr, nullptr, nullptr) != SQLITE_OK)
    return failure(db);
  for (const char* sql : kTablesSql)
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return failure(db);
  for (const std::string& sql : triggerSql())
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return failure(db);
  return {};
}

std::vector<std::pair<std::string, std::string>> LinkedCopy::triggers() {
  std::vector<std::pair<std::string, std::string>> out;
  constexpr std::string_view kCreate = "CREATE TRIGGER ";
  std::vector<std::string> all = triggerSql();
  all.push_back(earlierInsertTrigger());
  for (std::string& sql : all) {
    const std::size_t end = sql.find(' ', kCreate.size());
    out.emplace_back(sql.substr(kCreate.size(), end - kCreate.size()), std::move(sql));
  }
  return out;
}

Result LinkedCopy::upgradeTriggers(sqlite3* db) {
  SqliteStatement stored(
      db,
      "SELECT sql FROM main.sqlite_master WHERE type = 'trigger' AND name = 'jurnal_link_insert'");
  if (!stored.valid() || stored.step() != SQLITE_ROW || stored.text(0) != earlierInsertTrigger())
    return {};
  stored.reset();
  // Both or neither: a copy without its insert trigger would not queue what is logged.
  const std::string sql = "SAVEPOINT jurnal_link_upgrade;\nDROP TRIGGER jurnal_link_insert;\n" +
                          triggerSql().front() + ";\nRELEASE jurnal_link_upgrade";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return {};
  Result r = failure(db);
  sqlite3_exec(db, "ROLLBACK TO jurnal_link_upgrade; RELEASE jurnal_link_upgrade", nullptr, nullptr,
               nullptr);
  return r;
}

Result LinkedCopy::beginApplying(sqlite3* db) {
  if (!hasTable(db, "jurnal_applying")) return {};
  return sqlite3_exec(db, "INSERT INTO jurnal_applying VALUES(1)", nullptr, nullptr, nullptr) ==
                 SQLITE_OK
             ? Result()
             : failure(db);
}

Result LinkedCopy::endApplying(sqlite3* db) {
  if (!hasTable(db, "jurnal_applying")) return {};
  return sqlite3_exec(db, "DELETE FROM jurnal_applying", nullptr, nullptr, nullptr) == SQLITE_OK
             ? Result()
             : failure(db);
}

std::int64_t LinkedCopy::pending(sqlite3* db) {
  if (!db || !hasTable(db, kOutboxTable)) return 0;
  SqliteStatement count(db, "SELECT count(*) FROM jurnal_outbox");
  return count.valid() && count.step() == SQLITE_ROW ? count.int64(0) : 0;
}

}  // namespace jurnal
