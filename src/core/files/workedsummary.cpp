// The summary of jurnal_country by entity, band, mode and confirmations, and its triggers.
#include "core/files/workedsummary.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/sqlite/sqlitestatement.h"

namespace jurnal {
namespace {

constexpr const char* kTableSql =
    "CREATE TABLE IF NOT EXISTS jurnal_seen(\n"
    "  dxcc INTEGER NOT NULL,\n"      // as jurnal_country keeps it
    "  band TEXT NOT NULL,\n"         // ADIF band name, '' = none
    "  mode TEXT NOT NULL,\n"         // upper case, '' = none
    "  qsl INTEGER NOT NULL,\n"       // the confirmation bits, as jurnal_country keeps them
    "  contacts INTEGER NOT NULL,\n"  // rows of jurnal_country with these values, never 0
    "  PRIMARY KEY(dxcc, band, mode, qsl)) WITHOUT ROWID";

// A count that reaches 0 goes: a row means "there is such a contact".
constexpr const char* kAdd =
    "INSERT INTO jurnal_seen(dxcc, band, mode, qsl, contacts)"
    " VALUES(new.dxcc, new.band, new.mode, new.qsl, 1)"
    " ON CONFLICT DO UPDATE SET contacts = contacts + 1;";
constexpr const char* kRemove =
    "UPDATE jurnal_seen SET contacts = contacts - 1"
    " WHERE dxcc = old.dxcc AND band = old.band AND mode = old.mode AND qsl = old.qsl;"
    " DELETE FROM jurnal_seen"
    " WHERE dxcc = old.dxcc AND band = old.band AND mode = old.mode AND qsl = old.qsl"
    " AND contacts <= 0;";

// Made without IF NOT EXISTS (the old ones are dropped first), so that SQLite keeps each text
// exactly as written and the opening check can compare it.
constexpr const char* kTriggerNames[] = {"jurnal_seen_add", "jurnal_seen_remove",
                                         "jurnal_seen_change"};

std::vector<std::string> triggerTexts() {
  return {
      std::string("CREATE TRIGGER jurnal_seen_add AFTER INSERT ON jurnal_country BEGIN ") + kAdd +
          " END",
      std::string("CREATE TRIGGER jurnal_seen_remove AFTER DELETE ON jurnal_country BEGIN ") +
          kRemove + " END",
      std::string("CREATE TRIGGER jurnal_seen_change AFTER UPDATE OF dxcc, band, mode, qsl ON"
                  " jurnal_country WHEN old.dxcc <> new.dxcc OR old.band <> new.band"
                  " OR old.mode <> new.mode OR old.qsl <> new.qsl BEGIN ") +
          kRemove + " " + kAdd + " END",
  };
}

Result failureOf(sqlite3* db) {
  return foreignFailure(sqlite3_errmsg(db));
}

bool exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Every row of jurnal_country counted in memory (a walk of small rows, no sort) and written.
Result recountAll(sqlite3* db) {
  if (!exec(db, "DELETE FROM jurnal_seen")) return failureOf(db);
  SqliteStatement read(db, "SELECT dxcc, band, mode, qsl FROM jurnal_country");
  if (!read.valid()) return failureOf(db);
  std::unordered_map<std::string, std::int64_t> counts;
  std::string key;
  int rc = SQLITE_ROW;
  while ((rc = read.step()) == SQLITE_ROW) {
    // dxcc and qsl as text with the band and mode between: '\n' is in none of them.
    key.clear();
    key += std::to_string(read.int64(0));
    key += '\n';
    key += read.text(1);
    key += '\n';
    key += read.text(2);
    key += '\n';
    key += std::to_string(read.int64(3));
    ++counts[key];
  }
  if (rc != SQLITE_DONE) return failureOf(db);
  SqliteStatement write(db,
                        "INSERT INTO jurnal_seen(dxcc, band, mode, qsl, contacts)"
                        " VALUES(?1, ?2, ?3, ?4, ?5)");
  if (!write.valid()) return failureOf(db);
  for (const auto& [text, count] : counts) {
    const std::string_view k(text);
    const std::size_t a = k.find('\n');
    const std::size_t b = k.find('\n', a + 1);
    const std::size_t c = k.find('\n', b + 1);
    write.bind(1, static_cast<std::int64_t>(std::stoll(std::string(k.substr(0, a)))));
    write.bind(2, k.substr(a + 1, b - a - 1));
    write.bind(3, k.substr(b + 1, c - b - 1));
    write.bind(4, static_cast<std::int64_t>(std::stoll(std::string(k.substr(c + 1)))));
    write.bind(5, count);
    const int done = write.step();
    write.reset();
    if (done != SQLITE_DONE) return failureOf(db);
  }
  return {};
}

}  // namespace

bool WorkedSummary::installed(sqlite3* db) {
  SqliteStatement probe(db,
                        "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name ="
                        " 'jurnal_seen') OR (type = 'trigger' AND name IN (?1, ?2, ?3))");
  for (int i = 0; i < 3; ++i) probe.bindStatic(i + 1, kTriggerNames[i]);
  return probe.valid() && probe.step() == SQLITE_ROW && probe.int64(0) == 4;
}

Result WorkedSummary::resume(sqlite3* db, bool recount) {
  if (!recount && installed(db)) return {};
  if (!exec(db, kTableSql)) return failureOf(db);
  if (Result r = suspend(db); !r) return r;
  if (Result r = recountAll(db); !r) return r;
  for (const std::string& sql : triggerTexts())
    if (!exec(db, sql)) return failureOf(db);
  return {};
}

std::vector<std::pair<std::string, std::string>> WorkedSummary::triggers() {
  std::vector<std::pair<std::string, std::string>> out;
  const std::vector<std::string> texts = triggerTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) out.emplace_back(kTriggerNames[i], texts[i]);
  return out;
}

Result WorkedSummary::suspend(sqlite3* db) {
  std::string sql;
  for (const char* name : kTriggerNames) sql += std::string("DROP TRIGGER IF EXISTS ") + name + ";";
  return exec(db, sql) ? Result() : failureOf(db);
}

}  // namespace jurnal
