// The server log's tables, keys and version, its check and its creation.
#include "core/server/serverschema.h"

#include "core/files/jurnalkeys.h"
#include "core/server/pgconnection.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// Every table of ours; a schema jurnal that lacks one of them is not a log of this version.
constexpr const char* kTables[] = {"version", "contacts", "extras",  "places",
                                   "seen",    "bonus",    "removed", "log"};

constexpr const char* kCreateSql[] = {
    "CREATE TABLE jurnal.version(version integer NOT NULL)",
    "CREATE SEQUENCE jurnal.versions",
    "CREATE TABLE jurnal.contacts(\n"
    "  id bigserial PRIMARY KEY,\n"
    "  uid text NOT NULL UNIQUE,\n"
    "  date integer NOT NULL,\n"
    "  uts integer NOT NULL,\n"
    "  band double precision NOT NULL,\n"
    "  radio text NOT NULL,\n"
    "  rss text NOT NULL,\n"
    "  rsr text NOT NULL,\n"
    "  qth text NOT NULL,\n"
    "  operator text NOT NULL,\n"
    "  diplom text NOT NULL,\n"
    "  bonus integer NOT NULL,\n"
    "  remarks text NOT NULL,\n"
    "  qsl_res text NOT NULL,\n"
    "  qls_send text NOT NULL,\n"
    "  seq bigint NOT NULL DEFAULT nextval('jurnal.versions'))",
    "CREATE TABLE jurnal.extras(\n"
    "  contact bigint NOT NULL,\n"
    "  name text NOT NULL,\n"
    "  value text NOT NULL,\n"
    "  PRIMARY KEY(contact, name))",
    "CREATE TABLE jurnal.places(\n"
    "  contact bigint PRIMARY KEY,\n"
    "  dxcc integer NOT NULL,\n"
    "  cqz integer NOT NULL,\n"
    "  ituz integer NOT NULL,\n"
    "  cont text NOT NULL,\n"
    "  pfx text NOT NULL,\n"
    "  band text NOT NULL,\n"
    "  mode text NOT NULL,\n"
    "  qsl integer NOT NULL,\n"
    "  from_file integer NOT NULL)",
    "CREATE TABLE jurnal.seen(\n"
    "  dxcc integer NOT NULL,\n"
    "  band text NOT NULL,\n"
    "  mode text NOT NULL,\n"
    "  qsl integer NOT NULL,\n"
    "  contacts bigint NOT NULL,\n"
    "  PRIMARY KEY(dxcc, band, mode, qsl))",
    "CREATE TABLE jurnal.bonus(\n"
    "  id bigserial PRIMARY KEY,\n"
    "  diplom_name text NOT NULL,\n"
    "  summa integer NOT NULL)",
    // The summary follows the places a statement at a time: a row means such a contact exists.
    "CREATE FUNCTION jurnal.seen_follow() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF TG_OP <> 'INSERT' THEN\n"
    "    UPDATE jurnal.seen s SET contacts = s.contacts - g.n\n"
    "      FROM (SELECT dxcc, band, mode, qsl, count(*) AS n FROM removed GROUP BY 1, 2, 3, 4) g\n"
    "      WHERE s.dxcc = g.dxcc AND s.band = g.band AND s.mode = g.mode AND s.qsl = g.qsl;\n"
    "    DELETE FROM jurnal.seen WHERE contacts <= 0;\n"
    "  END IF;\n"
    "  IF TG_OP <> 'DELETE' THEN\n"
    "    INSERT INTO jurnal.seen AS s(dxcc, band, mode, qsl, contacts)\n"
    "      SELECT dxcc, band, mode, qsl, count(*) FROM added GROUP BY 1, 2, 3, 4\n"
    "      ON CONFLICT (dxcc, band, mode, qsl) DO UPDATE SET contacts = s.contacts + "
    "excluded.contacts;\n"
    "  END IF;\n"
    "  RETURN NULL;\n"
    "END $$",
    "CREATE TRIGGER seen_add AFTER INSERT ON jurnal.places REFERENCING NEW TABLE AS added"
    " FOR EACH STATEMENT EXECUTE FUNCTION jurnal.seen_follow()",
    "CREATE TRIGGER seen_remove AFTER DELETE ON jurnal.places REFERENCING OLD TABLE AS removed"
    " FOR EACH STATEMENT EXECUTE FUNCTION jurnal.seen_follow()",
    "CREATE TRIGGER seen_change AFTER UPDATE ON jurnal.places"
    " REFERENCING OLD TABLE AS removed NEW TABLE AS added"
    " FOR EACH STATEMENT EXECUTE FUNCTION jurnal.seen_follow()",
};

// What version 2 added beside the versions of the contacts: the removals' versions, their
// index and the contacts', and the log's identity.
constexpr const char* kVersion2Sql[] = {
    ServerSchema::kVersionKeySql,
    "CREATE TABLE jurnal.removed(uid text PRIMARY KEY, seq bigint NOT NULL)",
    "CREATE INDEX removed_seq ON jurnal.removed(seq)",
    "CREATE TABLE jurnal.log(id text NOT NULL)",
    "INSERT INTO jurnal.log(id) VALUES(replace(gen_random_uuid()::text, '-', ''))",
};

// A log of version 1 gets the versions: its contacts numbered in their order of insertion, the
// sequence going on after them.
constexpr const char* kUpgrade1Sql[] = {
    "CREATE SEQUENCE jurnal.versions",
    "ALTER TABLE jurnal.contacts ADD COLUMN seq bigint",
    "UPDATE jurnal.contacts c SET seq = o.n FROM"
    " (SELECT id, row_number() OVER (ORDER BY id) AS n FROM jurnal.contacts) o WHERE c.id = o.id",
    "SELECT setval('jurnal.versions', coalesce((SELECT max(seq) FROM jurnal.contacts), 0) + 1,"
    " false)",
    "ALTER TABLE jurnal.contacts ALTER COLUMN seq SET DEFAULT nextval('jurnal.versions'),"
    " ALTER COLUMN seq SET NOT NULL",
};

// server-init of two positions at once: the second waits and then finds the log made.
constexpr const char* kInitLockKey = "7599093450630241";

// The letters beyond ASCII that upperCp1251 changes and what it makes of them, in UTF-8:
// translate()'s two lists. ASCII letters are upper-cased by upper() under the C collation,
// which changes a-z alone, as upperCp1251 does.
const std::pair<std::string, std::string>& upperLetters() {
  static const std::pair<std::string, std::string> kLetters = [] {
    std::pair<std::string, std::string> lists;
    for (int b = 128; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const char u = upperCp1251(c);
      if (u == c) continue;
      lists.first += cp1251ToUtf8(std::string_view(&c, 1));
      lists.second += cp1251ToUtf8(std::string_view(&u, 1));
    }
    return lists;
  }();
  return kLetters;
}

}  // namespace

std::string ServerSchema::upperKey(std::string_view column) {
  const auto& [lower, upper] = upperLetters();
  const std::string c(column);
  const std::string ascii = "upper(" + c + " COLLATE \"C\")";
  // Most texts (callsigns) are ASCII: translate(), which looks up every character in its list,
  // runs only for the others.
  return "((CASE WHEN octet_length(" + c + ") = char_length(" + c + ") THEN " + ascii +
         " ELSE translate(" + ascii + ", '" + lower + "', '" + upper + "') END) COLLATE \"C\")";
}

std::string ServerSchema::diplomaTotalsSql() {
  // One pass grouped by the key's expression; the name from the group's first contact (ties of
  // the key go by id, as the key orders them).
  const JurKeyStorage& key = jurKeyStorage(JurKey::Diplom);
  return "SELECT c.diplom, greatest(-99999, least(99999, t.total)) FROM (SELECT " +
         upperKey("diplom") + " AS k, sum(bonus) AS total, min(id) AS first" +
         " FROM jurnal.contacts WHERE " + key.where +
         " GROUP BY 1) t JOIN jurnal.contacts c ON c.id = t.first ORDER BY t.k";
}

std::vector<std::pair<std::string, std::string>> ServerSchema::contactKeys() {
  static constexpr const char* kColumns[kJurKeyCount] = {"date", "band",   "radio",
                                                         "qth",  "diplom", "bonus"};
  std::vector<std::pair<std::string, std::string>> keys;
  for (int k = 0; k < kJurKeyCount; ++k) {
    const JurKeyStorage& st = jurKeyStorage(static_cast<JurKey>(k));
    const std::string column = kColumns[k];
    const std::string expr = st.text ? upperKey(column) : column;
    std::string sql =
        std::string("CREATE INDEX ") + st.index + " ON jurnal.contacts(" + expr + ", id)";
    if (*st.where) sql += std::string(" WHERE ") + st.where;
    keys.emplace_back(st.index, sql);
  }
  return keys;
}

Result ServerSchema::inspect(PgConnection& db, Finding& out) {
  out = Finding();
  const PgResult schema = db.exec(
      "SELECT (SELECT count(*) FROM pg_namespace WHERE nspname = $1),"
      " (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
      "   WHERE n.nspname = $1),"
      " to_regclass($1 || '.version') IS NOT NULL",
      {kSchemaName});
  if (!schema.ok()) return db.failureOf(schema);
  if (schema.integer(0, 0) == 0) return {};
  if (schema.text(0, 2) != "t") {
    // An empty schema of that name is taken; one holding anything else is someone else's.
    if (schema.integer(0, 1) != 0) {
      out.state = State::Foreign;
      out.what = "schema jurnal holds other tables and no jurnal.version";
    }
    return {};
  }
  const PgResult version = db.exec("SELECT max(version), count(*) FROM jurnal.version");
  if (!version.ok()) return db.failureOf(version);
  if (version.isNull(0, 0)) {
    out.state = State::Foreign;
    out.what = "jurnal.version holds no version";
    return {};
  }
  out.version = static_cast<int>(version.integer(0, 0));
  if (out.version != kVersion) {
    out.state = State::OtherVersion;
    return {};
  }
  std::string names = "{";
  for (const char* t : kTables) names += std::string(names.size() > 1 ? "," : "") + t;
  names += "}";
  const PgResult tables = db.exec(
      "SELECT t FROM unnest($1::text[]) AS t"
      " WHERE to_regclass('jurnal.' || t) IS NULL ORDER BY t LIMIT 1",
      {names});
  if (!tables.ok()) return db.failureOf(tables);
  if (tables.rows() > 0) {
    out.state = State::Foreign;
    out.what = "table jurnal." + std::string(tables.text(0, 0)) + " is missing";
    return {};
  }
  out.state = State::Ready;
  return {};
}

Result ServerSchema::verdict(const Finding& finding) {
  switch (finding.state) {
    case State::Ready:
      return {};
    case State::NoLog:
      return Result(MessageCode::ServerNoLog);
    case State::OtherVersion:
      return Result(MessageCode::ServerOtherVersion,
                    {std::to_string(finding.version), std::to_string(kVersion)});
    case State::Foreign:
      return Result(MessageCode::ServerForeignDatabase, {finding.what});
  }
  return {};
}

Result ServerSchema::create(PgConnection& db, bool& created) {
  Made made = Made::Nothing;
  Result r = create(db, made);
  created = made != Made::Nothing;
  return r;
}

Result ServerSchema::create(PgConnection& db, Made& made) {
  made = Made::Nothing;
  if (Result r = db.run("BEGIN"); !r) return r;
  const auto undo = [&db](Result r) {
    db.run("ROLLBACK");
    return r;
  };
  if (Result r = db.run("SELECT pg_advisory_xact_lock($1::bigint)", {kInitLockKey}); !r)
    return undo(r);
  Finding finding;
  if (Result r = inspect(db, finding); !r) return undo(r);
  const bool upgrade = finding.state == State::OtherVersion && finding.version == 1;
  if (finding.state != State::NoLog && !upgrade) {
    // Ready: nothing to do. Another version or someone else's schema: refused untouched.
    return undo(verdict(finding));
  }
  if (upgrade) {
    // Writers wait; the log is ours, so its contacts are kept as they are.
    if (Result r = db.run("SELECT pg_advisory_xact_lock($1::bigint)", {kWriteLockKey}); !r)
      return undo(r);
    if (Result r = db.run("LOCK TABLE jurnal.contacts IN EXCLUSIVE MODE"); !r) return undo(r);
    for (const char* sql : kUpgrade1Sql)
      if (Result r = db.run(sql); !r) return undo(r);
  } else {
    if (Result r = db.run("CREATE SCHEMA IF NOT EXISTS jurnal"); !r) return undo(r);
    for (const char* sql : kCreateSql)
      if (Result r = db.run(sql); !r) return undo(r);
    for (const auto& key : contactKeys())
      if (Result r = db.run(key.second); !r) return undo(r);
    const std::string bonusKey = "CREATE UNIQUE INDEX bon_keydiplom_name ON jurnal.bonus(" +
                                 upperKey("diplom_name") + ") WHERE diplom_name <> ''";
    if (Result r = db.run(bonusKey); !r) return undo(r);
  }
  for (const char* sql : kVersion2Sql)
    if (Result r = db.run(sql); !r) return undo(r);
  if (Result r = db.run("DELETE FROM jurnal.version"); !r) return undo(r);
  if (Result r = db.run("INSERT INTO jurnal.version(version) VALUES($1::integer)",
                        {std::to_string(kVersion)});
      !r)
    return undo(r);
  if (Result r = db.run("COMMIT"); !r) return undo(r);
  made = upgrade ? Made::Upgraded : Made::Created;
  return {};
}

}  // namespace jurnal
