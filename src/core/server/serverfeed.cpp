// The server's change feed: the positions' changes written under the log's write lock, and the
// changes since a version read back in one snapshot.
#include "core/server/serverfeed.h"

#include <algorithm>
#include <charconv>
#include <libpq-fe.h>
#include <unordered_map>

#include "core/adif/adifbands.h"
#include "core/adif/adifrecord.h"
#include "core/confirm/confirmrule.h"
#include "core/server/contacttext.h"
#include "core/server/copytext.h"
#include "core/server/pgconnection.h"
#include "core/server/serverschema.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

// The staging tables a run of inserts is copied into, the connection's own (emptied at every
// commit, made once per connection).
constexpr const char* kStagingSql[] = {
    "SET LOCAL client_min_messages = warning",  // "already exists, skipping" is no news
    "CREATE TEMP TABLE IF NOT EXISTS feed_in(n integer NOT NULL, uid text NOT NULL,"
    " date integer NOT NULL, uts integer NOT NULL, band double precision NOT NULL,"
    " radio text NOT NULL, rss text NOT NULL, rsr text NOT NULL, qth text NOT NULL,"
    " operator text NOT NULL, diplom text NOT NULL, bonus integer NOT NULL,"
    " remarks text NOT NULL, qsl_res text NOT NULL, qls_send text NOT NULL)"
    " ON COMMIT DELETE ROWS",
    "CREATE TEMP TABLE IF NOT EXISTS feed_extras(n integer NOT NULL, name text NOT NULL,"
    " value text NOT NULL) ON COMMIT DELETE ROWS",
    "CREATE TEMP TABLE IF NOT EXISTS feed_places(n integer NOT NULL, dxcc integer NOT NULL,"
    " cqz integer NOT NULL, ituz integer NOT NULL, cont text NOT NULL, pfx text NOT NULL,"
    " band text NOT NULL, mode text NOT NULL, qsl integer NOT NULL, from_file integer NOT NULL)"
    " ON COMMIT DELETE ROWS",
    "CREATE TEMP TABLE IF NOT EXISTS feed_new(uid text NOT NULL, id bigint NOT NULL,"
    " seq bigint NOT NULL) ON COMMIT DELETE ROWS",
};

// The run's contacts stored in their order, none of a uid the log holds or removed; then their
// fields and places, and what became of each.
constexpr const char* kInsertRunSql =
    "WITH ins AS (INSERT INTO jurnal.contacts(uid, date, uts, band, radio, rss, rsr, qth,"
    " operator, diplom, bonus, remarks, qsl_res, qls_send)"
    " SELECT uid, date, uts, band, radio, rss, rsr, qth, operator, diplom, bonus, remarks,"
    " qsl_res, qls_send FROM feed_in i"
    " WHERE NOT EXISTS (SELECT 1 FROM jurnal.removed r WHERE r.uid = i.uid) ORDER BY n"
    " ON CONFLICT (uid) DO NOTHING RETURNING uid, id, seq)"
    " INSERT INTO feed_new SELECT uid, id, seq FROM ins";
// Only contacts actually inserted by this run (those in feed_new) get fields; they are matched to
// their staged rows through uid and then n. Duplicate fields are skipped.
constexpr const char* kInsertExtrasSql =
    "INSERT INTO jurnal.extras(contact, name, value) SELECT w.id, e.name, e.value"
    " FROM feed_new w JOIN feed_in i ON i.uid = w.uid JOIN feed_extras e ON e.n = i.n"
    " ON CONFLICT DO NOTHING";
// As with the fields, places are written only for contacts this run inserted.
constexpr const char* kInsertPlacesSql =
    "INSERT INTO jurnal.places(contact, dxcc, cqz, ituz, cont, pfx, band, mode, qsl, from_file)"
    " SELECT w.id, p.dxcc, p.cqz, p.ituz, p.cont, p.pfx, p.band, p.mode, p.qsl, p.from_file"
    " FROM feed_new w JOIN feed_in i ON i.uid = w.uid JOIN feed_places p ON p.n = i.n";
// There is one row per staged contact. w.seq is set when this run stored it, c.seq when the log
// held it already, and r.seq when it had been removed. A contact just inserted also matches c, so
// w must be read first.
constexpr const char* kInsertOutcomesSql =
    "SELECT i.n, w.seq, c.seq, r.seq FROM feed_in i LEFT JOIN feed_new w ON w.uid = i.uid"
    " LEFT JOIN jurnal.contacts c ON c.uid = i.uid LEFT JOIN jurnal.removed r ON r.uid = i.uid";

// The contacts (as they stand, with their places) and the removals `picked` names, a query of
// (seq, uid, gone), in the order of their versions.
std::string pickedRowsSql(const char* picked) {
  // Removals join no contact (NOT p.gone), so their record columns are NULL. Column 17 turns the
  // places join into a 't'/'f' flag telling whether a place row exists.
  return std::string("WITH picked AS (") + picked +
         ")"
         " SELECT p.seq, p.gone, p.uid, c.id, c.date, c.uts, c.band, c.radio, c.rss, c.rsr, c.qth,"
         " c.operator, c.diplom, c.bonus, c.remarks, c.qsl_res, c.qls_send,"
         " pl.contact IS NOT NULL, pl.dxcc, pl.cqz, pl.ituz, pl.cont, pl.pfx, pl.from_file"
         " FROM picked p LEFT JOIN jurnal.contacts c ON NOT p.gone AND c.uid = p.uid"
         " LEFT JOIN jurnal.places pl ON pl.contact = c.id ORDER BY p.seq";
}
// Changes after $1, at most $2 of them (removals count too).
constexpr const char* kPickChangesSql =
    "(SELECT seq, uid, false AS gone FROM jurnal.contacts WHERE seq > $1 ORDER BY seq LIMIT $2)"
    " UNION ALL"
    " (SELECT seq, uid, true FROM jurnal.removed WHERE seq > $1 ORDER BY seq LIMIT $2)"
    " ORDER BY seq LIMIT $2";
// The contact of id $1.
constexpr const char* kPickContactSql =
    "SELECT seq, uid, false AS gone FROM jurnal.contacts WHERE id = $1::bigint";
// The columns of pickedRowsSql().
constexpr int kSeq = 0, kGone = 1, kUid = 2, kId = 3, kRecord = 4, kPlaced = 17;

// The whole text must parse, so empty or partly numeric text fails.
template <typename Number>
bool number(std::string_view text, Number& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// What the places row says beside the place itself: the band (of the frequency, or a kept BAND
// where the frequency names none), the kept MODE in upper case and the confirmations received.
struct PlaceFacts {
  std::string band;
  std::string mode;
  // Confirmation bits from ConfirmRule, combined with |.
  unsigned qsl = 0;
};

// Paper is noted when qslRes starts with '#'. A later MODE or BAND overwrites an earlier one. A
// kept BAND is lower-cased in ASCII ("20M" becomes "20m") and used only when the frequency gives
// no band and the value is a known band name.
PlaceFacts placeFacts(const ServerContact& contact) {
  PlaceFacts facts;
  facts.band = bandOfContact(contact.record);
  facts.qsl = contact.record.qslRes[0] == '#' ? ConfirmRule::kPaper : 0U;
  std::string keptBand;
  for (const auto& [name, value] : contact.extras) {
    if (sameAdifName(name, "MODE")) facts.mode = upperAscii(value);
    if (sameAdifName(name, "BAND")) {
      keptBand = value;
      for (char& c : keptBand)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (sameAdifName(name, "LOTW_QSL_RCVD") && isReceivedStatus(value))
      facts.qsl |= ConfirmRule::kLotw;
    if (sameAdifName(name, "EQSL_QSL_RCVD") && isReceivedStatus(value))
      facts.qsl |= ConfirmRule::kEqsl;
  }
  if (facts.band.empty() && isAdifBandName(keptBand)) facts.band = keptBand;
  return facts;
}

// The places row's values after the contact: entity to from_file.
std::vector<std::string> placeTexts(const ServerContact& contact) {
  // This requires `contact.place` to be set, because it is dereferenced. The order must match the
  // places columns that follow `contact`/`n` in both the COPY and the INSERT.
  const ContactPlace& p = *contact.place;
  PlaceFacts facts = placeFacts(contact);
  return {std::to_string(p.dxcc),
          std::to_string(p.cqZone),
          std::to_string(p.ituZone),
          p.continent,
          p.wpx,
          std::move(facts.band),
          std::move(facts.mode),
          std::to_string(facts.qsl),
          std::to_string(p.fromFile)};
}

// Builds one COPY text row: n, then the uid when given, then each value, each separated by a tab,
// with a newline at the end. Values go through appendCopyText().
void appendCopyRow(std::string& out, int n, const std::vector<std::string>& values,
                   const std::string* uid = nullptr) {
  appendCopyNumber(out, n);
  if (uid) {
    out += '\t';
    appendCopyText(out, *uid);
  }
  for (const std::string& v : values) {
    out += '\t';
    appendCopyText(out, v);
  }
  out += '\n';
}

// Copies `rows` (whole COPY text) in with one call of the producer.
Result copyRows(PgConnection& db, const char* sql, std::string& rows) {
  // The producer is called once and swaps the whole buffer out, so `rows` no longer holds the
  // copied text afterwards.
  return db.copyIn(sql, [&rows](std::string& out, bool& done) -> Result {
    out.swap(rows);
    done = true;
    return {};
  });
}

// One send, inside its transaction.
class FeedWriter {
 public:
  // The writer keeps references only, so `changes` and `results` must outlive it.
  FeedWriter(PgConnection& db, const std::vector<FeedChange>& changes,
             std::vector<FeedResult>& results)
      : m_db(db), m_changes(changes), m_results(results) {}

  Result run() {
    m_results.assign(m_changes.size(), FeedResult());
    for (std::size_t i = 0; i < m_changes.size();) {
      std::size_t end = i;
      while (end < m_changes.size() && m_changes[end].op == FeedOp::Insert) ++end;
      if (end > i) {
        if (Result r = insertRun(i, end); !r) return r;
        i = end;
        continue;
      }
      const FeedChange& c = m_changes[i];
      if (Result r = c.op == FeedOp::Update ? update(c, m_results[i]) : remove(c, m_results[i]); !r)
        return r;
      ++i;
    }
    return {};
  }

  // The highest version stored by this send, or 0 when nothing was stored.
  std::int64_t lastVersion() const { return m_last; }

 private:
  Result insertRun(std::size_t from, std::size_t to);
  Result stage(std::size_t from, std::size_t to,
               std::unordered_map<std::string, std::size_t>& first);
  Result update(const FeedChange& change, FeedResult& out);
  Result remove(const FeedChange& change, FeedResult& out);
  // The contact of `uid` as the log holds it now: false in `refused` when it has version
  // `base`; otherwise `out` tells why not.
  Result check(const FeedChange& change, std::int64_t& id, FeedResult& out, bool& refused);
  Result writeDetails(std::int64_t id, const ServerContact& contact, bool replace);

  void stored(FeedResult& out, std::int64_t seq) {
    out = {FeedOutcome::Stored, seq};
    m_last = std::max(m_last, seq);
  }

  PgConnection& m_db;
  const std::vector<FeedChange>& m_changes;
  std::vector<FeedResult>& m_results;
  bool m_staged = false;  // the staging tables hold a run already (in this transaction)
  // The highest seq passed to stored().
  std::int64_t m_last = 0;
};

// The first run in a transaction creates the temp tables. Later runs truncate them, since ON
// COMMIT DELETE ROWS empties them only at commit and a second run would otherwise see the first's
// rows. `n` is the index into m_changes, which lets outcomes map back. All three COPYs run even
// when a buffer is empty.
Result FeedWriter::stage(std::size_t from, std::size_t to,
                         std::unordered_map<std::string, std::size_t>& first) {
  if (!m_staged) {
    for (const char* sql : kStagingSql)
      if (Result r = m_db.run(sql); !r) return r;
  } else if (Result r = m_db.run("TRUNCATE feed_in, feed_extras, feed_places, feed_new"); !r) {
    return r;
  }
  m_staged = true;
  std::string contacts, extras, places;
  for (std::size_t i = from; i < to; ++i) {
    const ServerContact& c = m_changes[i].contact;
    // A uid twice in one run: the second is the first's again.
    if (!first.emplace(c.uid, i).second) continue;
    const int n = static_cast<int>(i);
    appendCopyRow(contacts, n, contactColumnTexts(c.record), &c.uid);
    for (const auto& [name, value] : c.extras) appendCopyRow(extras, n, {name, value});
    if (c.place) appendCopyRow(places, n, placeTexts(c));
  }
  if (Result r = copyRows(m_db,
                          "COPY feed_in(n, uid, date, uts, band, radio, rss, rsr, qth, operator,"
                          " diplom, bonus, remarks, qsl_res, qls_send) FROM STDIN",
                          contacts);
      !r)
    return r;
  if (Result r = copyRows(m_db, "COPY feed_extras(n, name, value) FROM STDIN", extras); !r)
    return r;
  return copyRows(m_db,
                  "COPY feed_places(n, dxcc, cqz, ituz, cont, pfx, band, mode, qsl, from_file)"
                  " FROM STDIN",
                  places);
}

// Outcome rows carry n, the index into m_results. A repeated uid then copies its first
// occurrence's result, and a first that was Stored makes the repeat AlreadyStored.
Result FeedWriter::insertRun(std::size_t from, std::size_t to) {
  std::unordered_map<std::string, std::size_t> first;
  if (Result r = stage(from, to, first); !r) return r;
  for (const char* sql : {kInsertRunSql, kInsertExtrasSql, kInsertPlacesSql})
    if (Result r = m_db.run(sql); !r) return r;
  const PgResult outcomes = m_db.exec(kInsertOutcomesSql);
  if (!outcomes.ok()) return m_db.failureOf(outcomes);
  for (int row = 0; row < outcomes.rows(); ++row) {
    FeedResult& out = m_results[static_cast<std::size_t>(outcomes.integer(row, 0))];
    if (!outcomes.isNull(row, 1))
      stored(out, outcomes.integer(row, 1));
    else if (!outcomes.isNull(row, 2))
      out = {FeedOutcome::AlreadyStored, outcomes.integer(row, 2)};
    else
      out = {FeedOutcome::RemovedMeanwhile, outcomes.integer(row, 3)};
  }
  for (std::size_t i = from; i < to; ++i) {
    const std::size_t at = first.at(m_changes[i].contact.uid);
    if (at == i) continue;
    m_results[i] = m_results[at];
    if (m_results[i].outcome == FeedOutcome::Stored)
      m_results[i].outcome = FeedOutcome::AlreadyStored;
  }
  return {};
}

// `refused` starts true, so any early return refuses. A missing contact is RemovedMeanwhile, with
// the removal's seq or 0 when the uid never existed. A version other than `base` is
// ChangedMeanwhile: with base 40 and held seq 42, the outcome is ChangedMeanwhile 42. Only a match
// clears `refused` and sets `id`.
Result FeedWriter::check(const FeedChange& change, std::int64_t& id, FeedResult& out,
                         bool& refused) {
  refused = true;
  const std::string& uid = change.contact.uid;
  const PgResult held = m_db.exec("SELECT id, seq FROM jurnal.contacts WHERE uid = $1", {uid});
  if (!held.ok()) return m_db.failureOf(held);
  if (held.rows() == 0) {
    const PgResult gone = m_db.exec("SELECT seq FROM jurnal.removed WHERE uid = $1", {uid});
    if (!gone.ok()) return m_db.failureOf(gone);
    out = {FeedOutcome::RemovedMeanwhile, gone.rows() > 0 ? gone.integer(0, 0) : 0};
    return {};
  }
  id = held.integer(0, 0);
  const std::int64_t seq = held.integer(0, 1);
  if (seq != change.base) {
    out = {FeedOutcome::ChangedMeanwhile, seq};
    return {};
  }
  refused = false;
  return {};
}

// With `replace`, the old fields and place are deleted before the new ones go in. For two fields,
// the parameters are {id, n1, v1, n2, v2} and the SQL gets " ($1, $2, $3), ($1, $4, $5)". The
// first pass has at = 1 and the second at = 3.
Result FeedWriter::writeDetails(std::int64_t id, const ServerContact& contact, bool replace) {
  const std::string key = std::to_string(id);
  if (replace) {
    for (const char* sql : {"DELETE FROM jurnal.extras WHERE contact = $1",
                            "DELETE FROM jurnal.places WHERE contact = $1"})
      if (Result r = m_db.run(sql, {key}); !r) return r;
  }
  if (!contact.extras.empty()) {
    // One statement for all of them: ($1, $2, $3), ($1, $4, $5), ...
    std::string sql = "INSERT INTO jurnal.extras(contact, name, value) VALUES";
    std::vector<std::string> params = {key};
    for (const auto& [name, value] : contact.extras) {
      const std::size_t at = params.size();
      sql += (at > 1 ? ", ($1, $" : " ($1, $") + std::to_string(at + 1) + ", $" +
             std::to_string(at + 2) + ")";
      params.push_back(name);
      params.push_back(value);
    }
    sql += " ON CONFLICT DO NOTHING";
    if (Result r = m_db.run(sql, params); !r) return r;
  }
  if (!contact.place) return {};
  std::vector<std::string> params = placeTexts(contact);
  params.insert(params.begin(), key);
  return m_db.run(
      "INSERT INTO jurnal.places(contact, dxcc, cqz, ituz, cont, pfx, band, mode, qsl, from_file)"
      " VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
      params);
}

// The contact keeps its id but gets a new version from jurnal.versions. Its fields and place are
// then replaced, and the new seq becomes the outcome.
Result FeedWriter::update(const FeedChange& change, FeedResult& out) {
  std::int64_t id = 0;
  bool refused = true;
  if (Result r = check(change, id, out, refused); !r || refused) return r;
  std::vector<std::string> params = contactColumnTexts(change.contact.record);
  params.insert(params.begin(), std::to_string(id));
  const PgResult changed = m_db.exec(
      "UPDATE jurnal.contacts SET date = $2, uts = $3, band = $4, radio = $5, rss = $6,"
      " rsr = $7, qth = $8, operator = $9, diplom = $10, bonus = $11, remarks = $12,"
      " qsl_res = $13, qls_send = $14, seq = nextval('jurnal.versions') WHERE id = $1"
      " RETURNING seq",
      params);
  if (!changed.ok()) return m_db.failureOf(changed);
  if (Result r = writeDetails(id, change.contact, true); !r) return r;
  stored(out, changed.integer(0, 0));
  return {};
}

// The contact, its fields and its place are deleted, then a removal row records a new version. ON
// CONFLICT refreshes the seq of a uid removed before rather than failing.
Result FeedWriter::remove(const FeedChange& change, FeedResult& out) {
  std::int64_t id = 0;
  bool refused = true;
  if (Result r = check(change, id, out, refused); !r || refused) return r;
  const std::string key = std::to_string(id);
  for (const char* sql :
       {"DELETE FROM jurnal.contacts WHERE id = $1", "DELETE FROM jurnal.extras WHERE contact = $1",
        "DELETE FROM jurnal.places WHERE contact = $1"})
    if (Result r = m_db.run(sql, {key}); !r) return r;
  const PgResult gone = m_db.exec(
      "INSERT INTO jurnal.removed(uid, seq) VALUES($1, nextval('jurnal.versions'))"
      " ON CONFLICT (uid) DO UPDATE SET seq = excluded.seq RETURNING seq",
      {change.contact.uid});
  if (!gone.ok()) return m_db.failureOf(gone);
  stored(out, gone.integer(0, 0));
  return {};
}

// One row of pickedRowsSql() that names a contact, into `out`; false when a value is none.
bool contactOfRow(const PgResult& rows, int row, ServerContact& out) {
  const auto column = [&rows, row](int i) { return rows.text(row, kRecord + i); };
  if (!contactFromColumnTexts(column, out.record)) return false;
  // "t" is how the server sends boolean true as text. Without a place row, the contact has no
  // place.
  if (rows.text(row, kPlaced) != "t") return true;
  ContactPlace place;
  // The numeric place columns must parse completely, or the row is refused.
  if (!number(rows.text(row, kPlaced + 1), place.dxcc) ||
      !number(rows.text(row, kPlaced + 2), place.cqZone) ||
      !number(rows.text(row, kPlaced + 3), place.ituZone) ||
      !number(rows.text(row, kPlaced + 6), place.fromFile))
    return false;
  place.continent = rows.text(row, kPlaced + 4);
  place.wpx = rows.text(row, kPlaced + 5);
  out.place = std::move(place);
  return true;
}

// The first `taken` rows of pickedRowsSql() into `out`, with the kept fields of the contacts
// among them.
Result contactsOfRows(PgConnection& db, const PgResult& rows, int taken, FeedChanges& out) {
  // Removals need nothing more. Contacts are collected with byId mapping id to their index in
  // out.changed, and ids are gathered into an array literal such as "{5,9}" for ANY($1::bigint[]).
  // One bad row fails the whole read with ServerBadRow.
  std::unordered_map<std::int64_t, std::size_t> byId;
  std::string ids = "{";
  for (int row = 0; row < taken; ++row) {
    const std::int64_t seq = rows.integer(row, kSeq);
    if (rows.text(row, kGone) == "t") {
      out.removed.emplace_back(std::string(rows.text(row, kUid)), seq);
      continue;
    }
    ServerContact contact;
    contact.uid = rows.text(row, kUid);
    contact.seq = seq;
    if (!contactOfRow(rows, row, contact)) return Result(MessageCode::ServerBadRow, {"contacts"});
    const std::int64_t id = rows.integer(row, kId);
    byId.emplace(id, out.changed.size());
    ids += (ids.size() > 1 ? "," : "") + std::to_string(id);
    out.changed.push_back(std::move(contact));
  }
  ids += "}";
  if (out.changed.empty()) return {};
  const PgResult extras = db.exec(
      "SELECT contact, name, value FROM jurnal.extras WHERE contact = ANY($1::bigint[])"
      " ORDER BY contact, name",
      {ids});
  if (!extras.ok()) return db.failureOf(extras);
  for (int row = 0; row < extras.rows(); ++row) {
    const auto at = byId.find(extras.integer(row, 0));
    // Field rows of ids not among the taken rows are skipped.
    if (at == byId.end()) continue;
    out.changed[at->second].extras.emplace_back(std::string(extras.text(row, 1)),
                                                std::string(extras.text(row, 2)));
  }
  return {};
}

// Inside the snapshot: the changes and the kept fields of the contacts among them.
Result readChanges(PgConnection& db, std::int64_t after, int limit, FeedChanges& out) {
  // Asks for limit + 1 rows to learn whether more remain. With limit 100, 101 rows are asked; if
  // 101 come back, `more` is true, 100 are taken and upTo is the 100th row's seq. With no rows,
  // upTo stays at `after`.
  static const std::string kChangesSql = pickedRowsSql(kPickChangesSql);
  const PgResult rows =
      db.exec(kChangesSql, {std::to_string(after), std::to_string(std::int64_t{limit} + 1)});
  if (!rows.ok()) return db.failureOf(rows);
  out.more = rows.rows() > limit;
  const int taken = std::min(rows.rows(), limit);
  out.upTo = taken > 0 ? rows.integer(taken - 1, kSeq) : after;
  return contactsOfRows(db, rows, taken, out);
}

}  // namespace

// An empty send opens no transaction. The advisory lock, held until commit, makes senders take
// turns, so versions commit in order. On any failure the transaction rolls back and `results` is
// cleared, so no outcome is reported for a send that was not kept.
Result ServerFeed::send(const std::vector<FeedChange>& changes, std::vector<FeedResult>& results) {
  results.clear();
  if (changes.empty()) return {};
  if (Result r = m_db.run("BEGIN"); !r) return r;
  FeedWriter writer(m_db, changes, results);
  Result r = m_db.run("SELECT pg_advisory_xact_lock($1::bigint)", {ServerSchema::kWriteLockKey});
  if (r) r = writer.run();
  // Listeners hear of it when it commits; the payload is the last version written.
  if (r && writer.lastVersion() > 0)
    r = m_db.run("SELECT pg_notify($1, $2)", {kChannel, std::to_string(writer.lastVersion())});
  if (r) r = m_db.run("COMMIT");
  if (r) return r;
  m_db.run("ROLLBACK");
  results.clear();
  return r;
}

// Limit is at least 1. On failure `out` is emptied and upTo set to `after`, so the caller can
// resume from the same point.
Result ServerFeed::changesSince(std::int64_t after, int limit, FeedChanges& out) {
  out = FeedChanges();
  limit = std::max(limit, 1);
  // One snapshot: the contacts and their fields agree, and every version up to the last one
  // seen was committed before it (the write lock's order).
  if (Result r = m_db.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !r) return r;
  Result r = readChanges(m_db, after, limit, out);
  if (r) r = m_db.run("COMMIT");
  if (r) return r;
  m_db.run("ROLLBACK");
  out = FeedChanges();
  out.upTo = after;
  return r;
}

// An id that is not found leaves `out` empty and still succeeds.
Result ServerFeed::contact(std::int64_t id, std::optional<ServerContact>& out) {
  out.reset();
  static const std::string kContactSql = pickedRowsSql(kPickContactSql);
  // One snapshot: the contact, its place and its kept fields agree.
  if (Result r = m_db.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !r) return r;
  FeedChanges found;
  const PgResult rows = m_db.exec(kContactSql, {std::to_string(id)});
  Result r = rows.ok() ? contactsOfRows(m_db, rows, rows.rows(), found) : m_db.failureOf(rows);
  if (r) r = m_db.run("COMMIT");
  if (!r) {
    m_db.run("ROLLBACK");
    return r;
  }
  if (!found.changed.empty()) out = std::move(found.changed.front());
  return {};
}

// greatest() ignores NULLs, so one empty table does not hide the other's maximum. With both empty,
// coalesce gives 0.
Result ServerFeed::lastVersion(std::int64_t& out) {
  out = 0;
  return m_db.queryInteger(
      "SELECT coalesce(greatest((SELECT max(seq) FROM jurnal.contacts),"
      " (SELECT max(seq) FROM jurnal.removed)), 0)",
      out);
}

// The id is read as text from the first row; a log table without rows is ServerBadRow.
Result ServerFeed::logId(std::string& out) {
  out.clear();
  const PgResult id = m_db.exec("SELECT id FROM jurnal.log LIMIT 1");
  if (!id.ok()) return m_db.failureOf(id);
  if (id.rows() == 0) return Result(MessageCode::ServerBadRow, {"log"});
  out = id.text(0, 0);
  return {};
}

Result ServerFeed::listen(const char* channel) {
  // The channel is ours and constant: an identifier, not a value to bind.
  return m_db.run(std::string("LISTEN ") + channel);
}

// PQconsumeInput reads what has arrived. Failure or a broken connection is ServerLinkLost,
// carrying the first line of libpq's message.
Result ServerFeed::takeNotifications(bool& notified, const char* channel) {
  notified = false;
  pg_conn* conn = m_db.handle();
  if (!conn || PQconsumeInput(conn) == 0 || PQstatus(conn) != CONNECTION_OK) {
    std::string why = conn ? PQerrorMessage(conn) : "not connected";
    why = why.substr(0, why.find('\n'));
    return Result(MessageCode::ServerLinkLost, {why});
  }
  // This connection's own writes are heard too; they are in the copy already.
  const int own = PQbackendPID(conn);
  // Every queued notification is drained and freed, including those of other channels. Only this
  // channel from another backend sets `notified`.
  while (PGnotify* note = PQnotifies(conn)) {
    if (std::string_view(note->relname) == channel && note->be_pid != own) notified = true;
    PQfreemem(note);
  }
  return {};
}

}  // namespace jurnal
