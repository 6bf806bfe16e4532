// The linked copy's tables and the temporary triggers that fill its outbox.
#include "core/files/linkedcopy.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/files/contactextras.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {
namespace {

constexpr const char* kOutboxSql =
    "CREATE TABLE jurnal_outbox(n INTEGER PRIMARY KEY, contact INTEGER, uid TEXT NOT NULL,"
    " op TEXT NOT NULL, base INTEGER, edits INTEGER NOT NULL DEFAULT 0, gone TEXT)";
constexpr const char* kTablesSql[] = {
    "CREATE TABLE jurnal_link(log TEXT NOT NULL, seq INTEGER NOT NULL)",
    "CREATE TABLE jurnal_uid(contact INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, seq INTEGER)",
    kOutboxSql,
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

// Only a contact still in the log: the kept fields of a removed contact go with it.
std::string extraTrigger(const char* name, const char* event, const char* row) {
  const std::string x = std::string(row) + ".contact";
  return std::string("CREATE TEMP TRIGGER IF NOT EXISTS ") + name + " AFTER " + event +
         " ON main.jurnal_extra WHEN EXISTS (SELECT 1 FROM main.jurnal WHERE id = " + x +
         ")\nBEGIN\n  " + changeBody(x) + "END";
}

std::vector<std::string> triggerSql() {
  std::vector<std::string> sql;
  sql.emplace_back(
      "CREATE TEMP TRIGGER IF NOT EXISTS jurnal_link_insert AFTER INSERT ON main.jurnal\n"
      "BEGIN\n"
      "  DELETE FROM jurnal_outbox WHERE contact = NEW.id;\n"
      "  INSERT OR REPLACE INTO jurnal_uid(contact, uid, seq)\n"
      "    VALUES(NEW.id, lower(hex(randomblob(16))), NULL);\n"
      "  INSERT INTO jurnal_outbox(contact, uid, op, base)\n"
      "    SELECT contact, uid, 'insert', NULL FROM jurnal_uid WHERE contact = NEW.id;\n"
      "END");
  // A save that changes nothing sends nothing.
  sql.emplace_back(
      "CREATE TEMP TRIGGER IF NOT EXISTS jurnal_link_update AFTER UPDATE ON main.jurnal\n"
      "  WHEN OLD.date IS NOT NEW.date OR OLD.uts IS NOT NEW.uts OR OLD.band IS NOT NEW.band\n"
      "    OR OLD.radio IS NOT NEW.radio OR OLD.rss IS NOT NEW.rss OR OLD.rsr IS NOT NEW.rsr\n"
      "    OR OLD.qth IS NOT NEW.qth OR OLD.operator IS NOT NEW.operator\n"
      "    OR OLD.diplom IS NOT NEW.diplom OR OLD.bonus IS NOT NEW.bonus\n"
      "    OR OLD.remarks IS NOT NEW.remarks OR OLD.qsl_res IS NOT NEW.qsl_res\n"
      "    OR OLD.qls_send IS NOT NEW.qls_send OR OLD.id IS NOT NEW.id\n"
      "BEGIN\n  " +
      changeBody("NEW.id") + "END");
  sql.emplace_back(
      "CREATE TEMP TRIGGER IF NOT EXISTS jurnal_link_delete AFTER DELETE ON main.jurnal\n"
      "BEGIN\n"
      "  INSERT INTO jurnal_outbox(contact, uid, op, base, gone)\n"
      "    SELECT NULL, uid, 'remove', seq,\n"
      "      json_array(OLD.date, OLD.uts, OLD.band, OLD.radio, OLD.rss, OLD.rsr, OLD.qth,\n"
      "        OLD.operator, OLD.diplom, OLD.bonus, OLD.remarks, OLD.qsl_res, OLD.qls_send)\n"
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
  // Every connection's triggers watch the kept fields from the start, so their table is made now
  // rather than by the first write of some connection whose triggers would miss it.
  if (!hasTable(db, ContactExtras::kTableName) &&
      sqlite3_exec(db, ContactExtras::kTableSql, nullptr, nullptr, nullptr) != SQLITE_OK)
    return failure(db);
  for (const char* sql : kTablesSql)
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return failure(db);
  return {};
}

Result LinkedCopy::attachTriggers(sqlite3* db) {
  // The kept fields' table is made on the first write: the triggers on it come with it.
  const bool extras = hasTable(db, "jurnal_extra");
  for (const std::string& sql : triggerSql()) {
    if (!extras && sql.find("main.jurnal_extra") != std::string::npos) continue;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return failure(db);
  }
  return {};
}

std::int64_t LinkedCopy::pending(sqlite3* db) {
  if (!db || !hasTable(db, kOutboxTable)) return 0;
  SqliteStatement count(db, "SELECT count(*) FROM jurnal_outbox");
  return count.valid() && count.step() == SQLITE_ROW ? count.int64(0) : 0;
}

}  // namespace jurnal
