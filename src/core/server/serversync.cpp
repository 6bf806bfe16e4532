// A position's link to the club's server log: linking the copy, sending its outbox and applying
// the server's changes to it.
#include "core/server/serversync.h"

#include <sqlite3.h>

#include <algorithm>
#include <libpq-fe.h>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "core/adif/adifrecord.h"
#include "core/confirm/confirmrule.h"
#include "core/files/jurnalfile.h"
#include "core/files/linkedcopy.h"
#include "core/server/pgconnection.h"
#include "core/server/serverfeed.h"
#include "core/server/serverlog.h"
#include "core/sqlite/sqlitestatement.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// Outbox entries per statement of the server (a few MB of contacts at most).
constexpr int kSendBatch = 5000;
// Contacts per answer of the server and per transaction of the copy.
constexpr int kReceiveBatch = 5000;

// A removed contact's fields, kept in the outbox in JurnalFile's column order.
constexpr const char* kGoneColumns = LinkedCopy::kGoneColumns;

// One waiting change as read for a send.
struct OutboxEntry {
  std::int64_t n = 0;
  std::int64_t contact = 0;
  std::int64_t edits = 0;
  bool present = true;  // false: its contact is gone (the entry is dropped, nothing sent)
  FeedChange change;
};

template <std::size_t N>
void textField(char (&field)[N], std::string_view utf8) {
  setField(field, utf8ToCp1251(utf8));
}

// A removed contact's fields as the outbox keeps them, from column `c` on.
JurnalRecord goneRecord(const SqliteStatement& st, int c) {
  JurnalRecord r;
  r.clear();
  r.date = static_cast<std::int32_t>(st.int64(c));
  r.uts = static_cast<std::int32_t>(st.int64(c + 1));
  r.band = st.real(c + 2);
  textField(r.radio, st.text(c + 3));
  textField(r.rss, st.text(c + 4));
  textField(r.rsr, st.text(c + 5));
  textField(r.qth, st.text(c + 6));
  textField(r.operatorName, st.text(c + 7));
  textField(r.diplom, st.text(c + 8));
  r.bonus = static_cast<std::int16_t>(std::clamp<std::int64_t>(st.int64(c + 9), -32768, 32767));
  textField(r.remarks, st.text(c + 10));
  textField(r.qslRes, st.text(c + 11));
  textField(r.qlsSend, st.text(c + 12));
  return r;
}

FeedOp opOf(std::string_view op) {
  if (op == "insert") return FeedOp::Insert;
  return op == "update" ? FeedOp::Update : FeedOp::Remove;
}

Result sqliteFailure(sqlite3* db) {
  return foreignFailure(sqlite3_errmsg(db));
}

// The statements of the copy a send or a receive runs per contact, prepared once.
class StatementCache {
 public:
  // The statement of `sql`, reset and without bindings.
  SqliteStatement& get(sqlite3* db, std::string_view sql) {
    auto at = m_statements.find(sql);
    if (at == m_statements.end())
      at = m_statements.emplace(std::string(sql), SqliteStatement(db, sql)).first;
    at->second.reset();
    return at->second;
  }
  // Every statement done with (before a commit: no reading statement stays open).
  void resetAll() {
    for (auto& [sql, statement] : m_statements) statement.reset();
  }
  void clear() { m_statements.clear(); }

 private:
  std::map<std::string, SqliteStatement, std::less<>> m_statements;
};

// Runs statements of the copy with integer and text parameters; ok or the engine's words.
class CopyStatements {
 public:
  CopyStatements(sqlite3* db, StatementCache& cache) : m_db(db), m_cache(cache) {}

  SqliteStatement& get(std::string_view sql) { return m_cache.get(m_db, sql); }
  Result run(std::string_view sql, std::initializer_list<std::int64_t> numbers,
             std::string_view text = {}) {
    SqliteStatement& st = get(sql);
    if (!st.valid()) return sqliteFailure(m_db);
    int i = 1;
    for (const std::int64_t v : numbers) st.bind(i++, v);
    if (!text.empty()) st.bind(i, text);
    const int rc = st.step();
    st.reset();
    return rc == SQLITE_DONE ? Result() : sqliteFailure(m_db);
  }
  int changes() const { return sqlite3_changes(m_db); }

 private:
  sqlite3* m_db;
  StatementCache& m_cache;
};

}  // namespace

struct ServerSync::State {
  std::string folder;
  std::string uri;
  std::string password;
  PgConnection db;
  JurnalFile jurnal;
  StatementCache cache;  // of jurnal's connection; goes before it
  std::vector<SyncConflict> conflicts;

  explicit State(std::string dataFolder) : folder(std::move(dataFolder)), jurnal(folder) {}

  Result openCopy();
  Result linkCopy(const std::string& logId);
  std::int64_t linkedVersion();

  Result readOutbox(std::vector<OutboxEntry>& entries);
  Result settle(const std::vector<OutboxEntry>& entries, const std::vector<FeedResult>& results,
                SyncCounts& counts);
  Result settleStored(const OutboxEntry& e, const FeedResult& result);
  Result requeueRemoval(const OutboxEntry& e, std::int64_t seq);

  Result applyChange(const ServerContact& c, SyncCounts& counts);
  Result applyRemoval(const std::string& uid, SyncCounts& counts);
  Result writeContact(std::int64_t id, const ServerContact& c);
  void conflict(bool removed, const std::optional<JurnalRecord>& mine) {
    if (mine) conflicts.push_back({removed, *mine});
  }
};

Result ServerSync::State::openCopy() {
  if (jurnal.isOpen()) return {};
  OpenOutcome outcome = jurnal.open(OpenMode::ReadWrite);
  if (outcome == OpenOutcome::NotFound) {
    if (Result r = jurnal.create(); !r) return r;
    outcome = jurnal.open(OpenMode::ReadWrite);
  }
  if (outcome == OpenOutcome::KeysDamaged) {
    if (Result r = jurnal.rebuildKeys(); !r) return r;
    outcome = OpenOutcome::Ok;
  }
  if (outcome != OpenOutcome::Ok) return jurnal.lastError();
  // What the link writes needs no flush of its own: a power cut that loses its last
  // transactions loses the server's answers and changes with the version they were recorded
  // under, and the next round asks for them again (a contact sent twice is stored once).
  // The operator's own saves keep their flush on their own connections.
  sqlite3_exec(jurnal.connection(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (jurnal.readOnly()) {
    jurnal.close();
    return Result(MessageCode::LinkSingleStation);
  }
  return {};
}

std::int64_t ServerSync::State::linkedVersion() {
  SqliteStatement st(jurnal.connection(), "SELECT seq FROM jurnal_link");
  return st.valid() && st.step() == SQLITE_ROW ? st.int64(0) : 0;
}

// The first link of a folder: an empty copy takes the server log (receive), a copy holding
// contacts queues every one of them for an empty server log (sendPending).
Result ServerSync::State::linkCopy(const std::string& logId) {
  sqlite3* c = jurnal.connection();
  if (LinkedCopy::isLinked(c)) {
    SqliteStatement st(c, "SELECT log FROM jurnal_link");
    const bool same = st.valid() && st.step() == SQLITE_ROW && st.text(0) == logId;
    if (!same) return Result(MessageCode::LinkOtherLog);
    return LinkedCopy::upgradeTriggers(c);
  }
  const PgResult held = db.exec("SELECT count(*) FROM jurnal.contacts");
  if (!held.ok()) return db.failureOf(held);
  const std::int64_t local = jurnal.count();
  if (local > 0 && held.integer(0, 0) > 0)
    return Result(MessageCode::LinkBothHold, {std::to_string(local), std::string(held.text(0, 0))});
  if (Result r = jurnal.begin(); !r) return r;
  CopyStatements sql(c, cache);
  Result r = LinkedCopy::createTables(c);
  if (r) r = sql.run("INSERT INTO jurnal_link(log, seq) VALUES(?1, 0)", {}, logId);
  if (r)
    r = sql.run(std::string("INSERT INTO jurnal_uid(contact, uid, seq) SELECT id, ") +
                    LinkedCopy::kNewUidSql + ", NULL FROM jurnal ORDER BY id",
                {});
  if (r)
    r = sql.run(
        "INSERT INTO jurnal_outbox(contact, uid, op, base)"
        " SELECT contact, uid, 'insert', NULL FROM jurnal_uid ORDER BY contact",
        {});
  if (r) return jurnal.commit();
  jurnal.rollback();
  return r;
}

Result ServerSync::State::readOutbox(std::vector<OutboxEntry>& entries) {
  entries.clear();
  SqliteStatement st(jurnal.connection(), std::string("SELECT n, contact, uid, op, base, edits, ") +
                                              kGoneColumns +
                                              " FROM jurnal_outbox ORDER BY n LIMIT ?1");
  if (!st.valid()) return sqliteFailure(jurnal.connection());
  st.bind(1, std::int64_t{kSendBatch});
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
    OutboxEntry e;
    e.n = st.int64(0);
    e.contact = st.int64(1);
    e.change.contact.uid = std::string(st.text(2));
    e.change.op = opOf(st.text(3));
    e.change.base = st.int64(4);
    e.edits = st.int64(5);
    entries.push_back(std::move(e));
    if (entries.back().change.op == FeedOp::Remove)
      entries.back().change.contact.record = goneRecord(st, 6);
  }
  if (rc != SQLITE_DONE) return sqliteFailure(jurnal.connection());
  // The contacts as they stand now, with their kept fields and places (whose tables may have
  // been made since this connection opened).
  jurnal.extras().refresh();
  jurnal.countries().refresh();
  AdifRecord fields;
  for (OutboxEntry& e : entries) {
    if (e.change.op == FeedOp::Remove) continue;
    ServerContact& c = e.change.contact;
    const std::optional<JurnalRecord> rec = jurnal.fetch(e.contact);
    e.present = rec.has_value();
    if (!rec) continue;
    c.record = *rec;
    jurnal.extras().getAll(e.contact, fields);
    for (const AdifField& f : fields) c.extras.emplace_back(f.name, f.value);
    c.place = jurnal.countries().get(e.contact);
  }
  return {};
}

// The server took the change: the copy shows its version, and the entry goes unless the contact
// changed again meanwhile (then it waits, as a change of the version just stored).
Result ServerSync::State::settleStored(const OutboxEntry& e, const FeedResult& result) {
  CopyStatements sql(jurnal.connection(), cache);
  const FeedOp op = e.change.op;
  if (op != FeedOp::Remove)
    if (Result r = sql.run("UPDATE jurnal_uid SET seq = ?1 WHERE uid = ?2", {result.seq},
                           e.change.contact.uid);
        !r)
      return r;
  SqliteStatement& now = sql.get("SELECT edits FROM jurnal_outbox WHERE n = ?1");
  now.bind(1, e.n);
  if (now.step() != SQLITE_ROW) {
    // Removed here while it was on its way: the removal goes on the version just stored.
    return op == FeedOp::Remove ? Result() : requeueRemoval(e, result.seq);
  }
  // An insert the server had already (its answer was lost on the way) may have missed a change
  // made here since: it goes again as a change.
  const bool again = now.int64(0) != e.edits ||
                     (op == FeedOp::Insert && result.outcome == FeedOutcome::AlreadyStored);
  if (!again) return sql.run("DELETE FROM jurnal_outbox WHERE n = ?1", {e.n});
  return sql.run("UPDATE jurnal_outbox SET op = 'update', base = ?1, edits = 0 WHERE n = ?2",
                 {result.seq, e.n});
}

Result ServerSync::State::requeueRemoval(const OutboxEntry& e, std::int64_t seq) {
  CopyStatements sql(jurnal.connection(), cache);
  if (Result r = sql.run("UPDATE jurnal_outbox SET base = ?1 WHERE uid = ?2 AND op = 'remove'",
                         {seq}, e.change.contact.uid);
      !r || sql.changes() > 0)
    return r;
  // A contact removed before its insert was answered: its removal was not queued.
  const JurnalRecord& g = e.change.contact.record;
  SqliteStatement st(jurnal.connection(),
                     std::string("INSERT INTO jurnal_outbox(contact, uid, op, base, ") +
                         kGoneColumns +
                         ") VALUES(NULL, ?1, 'remove', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11,"
                         " ?12, ?13, ?14, ?15)");
  st.bind(1, std::string_view(e.change.contact.uid));
  st.bind(2, seq);
  st.bind(3, std::int64_t{g.date});
  st.bind(4, std::int64_t{g.uts});
  st.bind(5, +g.band);
  int i = 6;
  for (std::string_view text : {fieldText(g.radio), fieldText(g.rss), fieldText(g.rsr),
                                fieldText(g.qth), fieldText(g.operatorName), fieldText(g.diplom)})
    st.bind(i++, std::string_view(cp1251ToUtf8(text)));
  st.bind(12, std::int64_t{g.bonus});
  st.bind(13, std::string_view(cp1251ToUtf8(fieldText(g.remarks))));
  st.bind(14, std::string_view(cp1251ToUtf8(fieldText(g.qslRes))));
  st.bind(15, std::string_view(cp1251ToUtf8(fieldText(g.qlsSend))));
  return st.step() == SQLITE_DONE ? Result() : sqliteFailure(jurnal.connection());
}

Result ServerSync::State::settle(const std::vector<OutboxEntry>& entries,
                                 const std::vector<FeedResult>& results, SyncCounts& counts) {
  if (Result r = jurnal.begin(); !r) return r;
  const std::size_t known = conflicts.size();
  CopyStatements sql(jurnal.connection(), cache);
  std::size_t next = 0;  // results follow the entries that were sent
  Result r;
  for (const OutboxEntry& e : entries) {
    if (!e.present) {
      r = sql.run("DELETE FROM jurnal_outbox WHERE n = ?1", {e.n});
    } else {
      const FeedResult& result = results[next++];
      const bool stored =
          result.outcome == FeedOutcome::Stored || result.outcome == FeedOutcome::AlreadyStored;
      if (stored) {
        ++counts.sent;
        r = settleStored(e, result);
      } else {
        const bool removed = result.outcome == FeedOutcome::RemovedMeanwhile;
        // Both positions removed the contact: nothing was lost.
        if (!(removed && e.change.op == FeedOp::Remove)) conflict(removed, e.change.contact.record);
        r = sql.run("DELETE FROM jurnal_outbox WHERE n = ?1", {e.n});
      }
    }
    if (!r) break;
  }
  cache.resetAll();
  if (r) r = jurnal.commit();
  if (r) return r;
  jurnal.rollback();
  conflicts.resize(known);  // they will be found again
  return r;
}

Result ServerSync::State::writeContact(std::int64_t id, const ServerContact& c) {
  AdifRecord fields;
  for (const auto& [name, value] : c.extras) fields.set(name, value);
  if (Result r = jurnal.extras().replaceAll(id, fields); !r) return r;
  if (!c.place) return {};
  // The place as the position that logged the contact resolved it.
  ContactCountries& places = jurnal.countries();
  if (places.get(id)) return places.replacePlace(id, *c.place);
  unsigned qsl = places.keptConfirmations(id);
  if (fieldText(c.record.qslRes).find('#') != std::string_view::npos) qsl |= ConfirmRule::kPaper;
  std::string mode(fields.get("MODE"));
  for (char& ch : mode) ch = upperCp1251(ch);
  return places.put(id, *c.place, bandOfContact(c.record), mode, qsl);
}

Result ServerSync::State::applyChange(const ServerContact& c, SyncCounts& counts) {
  sqlite3* db = jurnal.connection();
  CopyStatements sql(db, cache);
  // A uid whose contact has gone some other way counts as unknown: the contact comes anew.
  SqliteStatement& local = sql.get(
      "SELECT u.contact, coalesce(u.seq, -1) FROM jurnal_uid u JOIN jurnal j ON j.id = u.contact"
      " WHERE u.uid = ?1");
  local.bind(1, std::string_view(c.uid));
  if (local.step() == SQLITE_ROW) {
    const std::int64_t id = local.int64(0);
    if (local.int64(1) >= c.seq) return {};  // sent from here: the copy shows it already
    SqliteStatement& waiting = sql.get(
        "SELECT n, op FROM jurnal_outbox WHERE contact = ?1 AND op IN ('insert', 'update')");
    waiting.bind(1, id);
    if (waiting.step() == SQLITE_ROW) {
      const std::int64_t n = waiting.int64(0);
      if (waiting.text(1) == "insert") {
        // The insert reached the server, its answer did not: what changed here since goes as
        // a change of that version.
        if (Result r = sql.run("UPDATE jurnal_uid SET seq = ?1 WHERE contact = ?2", {c.seq, id});
            !r)
          return r;
        return sql.run("UPDATE jurnal_outbox SET op = 'update', base = ?1 WHERE n = ?2",
                       {c.seq, n});
      }
      // Changed here and at another position first: the server's stands.
      conflict(false, jurnal.fetch(id));
      if (Result r = sql.run("DELETE FROM jurnal_outbox WHERE n = ?1", {n}); !r) return r;
    }
    if (Result r = jurnal.update(id, c.record); !r) return r;
    if (Result r = writeContact(id, c); !r) return r;
    ++counts.received;
    return sql.run("UPDATE jurnal_uid SET seq = ?1 WHERE contact = ?2", {c.seq, id});
  }
  SqliteStatement& gone = sql.get(std::string("SELECT n, base, ") + kGoneColumns +
                                  " FROM jurnal_outbox WHERE uid = ?1 AND op = 'remove'");
  gone.bind(1, std::string_view(c.uid));
  if (gone.step() == SQLITE_ROW) {
    if (gone.int64(1) >= c.seq) return {};  // removed here, not sent yet
    // Removed here, changed at another position first: the contact comes back.
    conflict(false, goneRecord(gone, 2));
    if (Result r = sql.run("DELETE FROM jurnal_outbox WHERE n = ?1", {gone.int64(0)}); !r) return r;
  }
  std::int64_t id = 0;
  if (Result r = jurnal.insert(c.record, &id); !r) return r;
  if (Result r = sql.run("INSERT OR REPLACE INTO jurnal_uid(contact, uid, seq) VALUES(?1, ?3, ?2)",
                         {id, c.seq}, c.uid);
      !r)
    return r;
  ++counts.received;
  return writeContact(id, c);
}

Result ServerSync::State::applyRemoval(const std::string& uid, SyncCounts& counts) {
  sqlite3* db = jurnal.connection();
  CopyStatements sql(db, cache);
  SqliteStatement& local = sql.get("SELECT contact FROM jurnal_uid WHERE uid = ?1");
  local.bind(1, std::string_view(uid));
  if (local.step() != SQLITE_ROW)
    // Removed here as well: nothing is left to send.
    return sql.run("DELETE FROM jurnal_outbox WHERE uid = ?1 AND op = 'remove'", {}, uid);
  const std::int64_t id = local.int64(0);
  SqliteStatement& waiting = sql.get("SELECT op FROM jurnal_outbox WHERE contact = ?1");
  waiting.bind(1, id);
  if (waiting.step() == SQLITE_ROW && waiting.text(0) == "update") conflict(true, jurnal.fetch(id));
  if (Result r = sql.run("DELETE FROM jurnal_outbox WHERE contact = ?1", {id}); !r) return r;
  if (Result r = jurnal.remove(id); !r && r.code() != MessageCode::StoreRecordNotFound) return r;
  ++counts.removed;
  return sql.run("DELETE FROM jurnal_uid WHERE contact = ?1", {id});
}

ServerSync::ServerSync(std::string dataFolder, std::string uri, std::string password)
    : m_state(std::make_unique<State>(std::move(dataFolder))) {
  m_state->uri = std::move(uri);
  m_state->password = std::move(password);
}

ServerSync::~ServerSync() {
  disconnect();
  m_state->cache.clear();
  m_state->jurnal.close();
}

Result ServerSync::connect() {
  State& s = *m_state;
  s.db.close();
  Result r = openServerLog(s.db, s.uri, s.password);
  std::string logId;
  if (r) r = ServerFeed(s.db).logId(logId);
  if (r) r = s.openCopy();
  if (r) r = s.linkCopy(logId);
  if (r) r = ServerFeed(s.db).listen();
  if (!r) s.db.close();
  return r;
}

bool ServerSync::isConnected() const {
  return m_state->db.isOpen();
}

void ServerSync::disconnect() {
  m_state->db.close();
}

int ServerSync::socket() const {
  return isConnected() ? PQsocket(m_state->db.handle()) : -1;
}

Result ServerSync::sendPending(SyncCounts& counts) {
  State& s = *m_state;
  if (!isConnected()) return Result(MessageCode::LinkDown);
  if (!LinkedCopy::isLinked(s.jurnal.connection())) return Result(MessageCode::LinkNotLinked);
  std::vector<OutboxEntry> entries;
  std::vector<FeedChange> changes;
  std::vector<FeedResult> results;
  for (;;) {
    if (Result r = s.readOutbox(entries); !r) return r;
    if (entries.empty()) return {};
    changes.clear();
    for (const OutboxEntry& e : entries)
      if (e.present) changes.push_back(e.change);
    results.clear();
    if (!changes.empty()) {
      if (Result r = ServerFeed(s.db).send(changes, results); !r) return r;
      if (results.size() != changes.size()) return Result(MessageCode::ServerBadRow, {"contacts"});
    }
    if (Result r = s.settle(entries, results, counts); !r) return r;
    if (entries.size() < static_cast<std::size_t>(kSendBatch)) return {};
  }
}

Result ServerSync::receive(SyncCounts& counts) {
  State& s = *m_state;
  if (!isConnected()) return Result(MessageCode::LinkDown);
  if (!LinkedCopy::isLinked(s.jurnal.connection())) return Result(MessageCode::LinkNotLinked);
  FeedChanges changes;
  for (;;) {
    if (Result r = ServerFeed(s.db).changesSince(s.linkedVersion(), kReceiveBatch, changes); !r)
      return r;
    if (Result r = s.jurnal.begin(); !r) return r;
    const std::size_t known = s.conflicts.size();
    // What the link writes came from the server: none of it is queued to go back.
    Result r = LinkedCopy::beginApplying(s.jurnal.connection());
    SyncCounts batch;
    if (r)
      for (const auto& removal : changes.removed)
        if (r = s.applyRemoval(removal.first, batch); !r) break;
    if (r)
      for (const ServerContact& c : changes.changed)
        if (r = s.applyChange(c, batch); !r) break;
    if (r)
      r = CopyStatements(s.jurnal.connection(), s.cache)
              .run("UPDATE jurnal_link SET seq = ?1", {changes.upTo});
    if (r) r = LinkedCopy::endApplying(s.jurnal.connection());
    s.cache.resetAll();
    if (r) r = s.jurnal.commit();
    if (!r) {
      s.jurnal.rollback();
      s.conflicts.resize(known);  // they will be found again
      return r;
    }
    counts.received += batch.received;
    counts.removed += batch.removed;
    if (!changes.more) return {};
  }
}

Result ServerSync::takeNotifications(bool& notified) {
  notified = false;
  if (!isConnected()) return Result(MessageCode::LinkDown);
  return ServerFeed(m_state->db).takeNotifications(notified);
}

std::vector<SyncConflict> ServerSync::takeConflicts() {
  return std::exchange(m_state->conflicts, {});
}

std::int64_t ServerSync::pendingCount() {
  if (m_state->jurnal.isOpen()) return LinkedCopy::pending(m_state->jurnal.connection());
  // Without a link yet: a look that makes no log where there is none.
  JurnalFile probe(m_state->folder);
  if (probe.open(OpenMode::ReadOnly) != OpenOutcome::Ok) return 0;
  return LinkedCopy::pending(probe.connection());
}

bool isLinkedCopy(JurnalFile& file) {
  return file.isOpen() && LinkedCopy::isLinked(file.connection());
}

std::int64_t unsentChanges(JurnalFile& file) {
  return file.isOpen() ? LinkedCopy::pending(file.connection()) : 0;
}

}  // namespace jurnal
