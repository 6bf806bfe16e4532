// The server log's contacts read in key order and written as a position's changes.
#include "core/server/serverjurnal.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "core/adif/adifrecord.h"
#include "core/knowledge/countrybook.h"
#include "core/server/contacttext.h"
#include "core/server/copytext.h"
#include "core/server/pgconnection.h"
#include "core/server/serverfeed.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "core/text/fixedtext.h"
#include "core/text/reportformat.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// What every read selects: the server's id, then the contact's columns.
const std::string kColumns = std::string("id, ") + kContactColumns;

// The column of jurnal.contacts each key orders, as the key's index holds it.
std::string keyExpression(JurKey key) {
  // The names follow the order of JurKey's values, since the key's number picks its entry.
  static constexpr const char* kColumnOf[kJurKeyCount] = {"date", "band",   "radio",
                                                          "qth",  "diplom", "bonus"};
  const char* column = kColumnOf[static_cast<int>(key)];
  // A key stored as text is ordered by the expression upperKey builds over its column, the same
  // expression its index holds, so the range conditions and ORDER BY can use that index. Every
  // other key orders by the bare column.
  return jurKeyStorage(key).text ? ServerSchema::upperKey(column) : std::string(column);
}

// A key value in stored form as the text of a parameter.
std::string parameterText(const KeyValue& v) {
  // Each alternative becomes the text libpq sends as a parameter: whole numbers in decimal, reals
  // as appendCopyReal writes them, and text unchanged. The caller adds a ::bigint cast to whole
  // numbers.
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    std::string text;
    appendCopyReal(text, *d);
    return text;
  }
  return std::get<std::string>(v);
}

// The row at `row` of an answer selecting kColumns; false when a number is none.
bool rowFrom(const PgResult& answer, int row, JurnalRow& out) {
  // Column 0 is the server's id. The contact's own columns start at 1, which is why the lambda
  // shifts each index by one before contactFromColumnTexts reads it.
  out.id = answer.integer(row, 0);
  return contactFromColumnTexts([&](int i) { return answer.text(row, i + 1); }, out.rec);
}

// A new contact's uid, made as the positions make theirs: 32 hex digits, the first 12 the
// milliseconds since 1970, the other 20 random, so that new uids go to the end of the uid key.
std::string newContactUid() {
  // The generator is seeded once and shared by every call. The lock keeps two threads from drawing
  // from its state at the same moment.
  static std::mt19937_64 random{std::random_device{}()};
  static std::mutex lock;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::uint64_t a = 0, b = 0;
  {
    const std::lock_guard<std::mutex> hold(lock);
    a = random();
    b = random();
  }
  char text[40];
  // There are 12 digits of milliseconds, masked to 48 bits so they never widen, then 4 digits from
  // the low 16 bits of `a`, then 16 digits of `b`: 32 in all, which fits the 40-byte buffer. For
  // example, ms = 0x18F0A1B2C3D prints as 018f0a1b2c3d, so a later millisecond sorts after it.
  std::snprintf(text, sizeof text, "%012llx%04llx%016llx",
                static_cast<unsigned long long>(ms) & 0xFFFFFFFFFFFFULL,
                static_cast<unsigned long long>(a & 0xFFFF), static_cast<unsigned long long>(b));
  return text;
}

// A frequency as the server writes it (the C locale's decimal point, whatever the program's).
std::optional<double> realOf(std::string_view text) {
  double value = 0;
  // from_chars ignores the locale. An empty text, or one with anything after the number, gives
  // none rather than a partial value.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// A walk over one key order of the server log, a page at a time.
class ServerJurnalScan final : public JurnalScan {
 public:
  ServerJurnalScan(ServerJurnal& log, const JurSelection& sel,
                   const std::optional<JurPosition>& from, bool inclusive, bool forward)
      : m_log(log),
        m_range(sel, forward),
        m_from(from),
        m_inclusive(inclusive),
        m_forward(forward),
        m_key(keyExpression(sel.key)),
        m_at(from),
        m_atInclusive(inclusive) {
    // When the range needs the log's band ends, the lowest and highest nonzero bands are read
    // once, at construction. If the read fails, or the log holds no nonzero band, none is passed
    // for both ends.
    if (m_range.needsBandEnds() && m_log.isOpen()) {
      const PgResult ends =
          m_log.m_db.exec("SELECT min(band), max(band) FROM jurnal.contacts WHERE band <> 0");
      std::optional<double> lowest, highest;
      if (ends.ok() && !ends.isNull(0, 0)) {
        lowest = realOf(ends.text(0, 0));
        highest = realOf(ends.text(0, 1));
      }
      m_range.keepBandsWithin(lowest, highest);
    }
  }

  bool next(JurnalRow& row) override {
    const auto& segments = m_range.segments();
    // Each segment is read a page at a time. A page shorter than its limit ends the segment
    // without asking the server again, while an empty or failed page moves on to the next segment
    // or stops the walk.
    while (m_segment < segments.size()) {
      if (m_row >= m_page.rows()) {
        if (m_pageWasLast || !readPage(segments[m_segment])) {
          // A failed read has already moved m_segment past the end, so false here ends the walk
          // for good.
          if (m_failed) return false;
          nextSegment();
          continue;
        }
        continue;
      }
      const int at = m_row++;
      if (!rowFrom(m_page, at, row)) {
        fail(Result(MessageCode::ServerBadRow, {"jurnal.contacts"}));
        return false;
      }
      // Every row read moves the start of the next page past it, whether the row passes or not.
      // Rows the range's own test rejects are therefore never fetched twice.
      m_at = positionOf(m_range.key(), row);
      m_atInclusive = false;
      // The query narrows by the key only. passes applies what remains of the selection row by
      // row, so a page can yield fewer rows than it held.
      if (m_range.passes(row.rec)) return true;
    }
    return false;
  }

  std::optional<std::int64_t> count() override {
    if (!m_log.isOpen()) return std::nullopt;
    if (m_range.residual()) {
      // Prefix narrowing is exact only row by row: count what a fresh walk delivers.
      ServerJurnalScan walk(m_log, m_range.selection(), m_from, m_inclusive, m_forward);
      std::int64_t n = 0;
      JurnalRow row;
      while (walk.next(row)) ++n;
      // A walk that failed gives no count rather than the number of rows it reached.
      if (walk.m_failed) return std::nullopt;
      return n;
    }
    std::int64_t n = 0;
    // With no residual test every row of a segment passes, so one count(*) per segment, from the
    // walk's own start, gives its share. The first failed count is noted and ends the total with
    // none.
    for (const JurnalRange::Segment& seg : m_range.segments()) {
      std::vector<std::string> params;
      const std::string sql = "SELECT count(*) FROM jurnal.contacts WHERE " +
                              conditions(seg, m_from, m_inclusive, params);
      const PgResult answer = m_log.m_db.exec(sql, params);
      if (!answer.ok()) {
        m_log.noteReadFailure(m_log.m_db.failureOf(answer));
        return std::nullopt;
      }
      n += answer.integer(0, 0);
    }
    return n;
  }

 private:
  // The WHERE clause over one segment starting at `from`, its values appended to `params`.
  std::string conditions(const JurnalRange::Segment& seg, const std::optional<JurPosition>& from,
                         bool inclusive, std::vector<std::string>& params) const {
    return m_range.conditions(
        seg, m_key, from, inclusive,
        [&params](const KeyValue& v) {
          // A placeholder is numbered after its value is appended, so the first value is $1. For
          // example, a whole number followed by a text value give "$1::bigint" and then "$2".
          params.push_back(parameterText(v));
          // Whole numbers as bigint: the row ids are, and the date and points columns compare so.
          const char* type = std::holds_alternative<std::int64_t>(v) ? "::bigint" : "";
          return "$" + std::to_string(params.size()) + type;
        },
        true);
  }

  // The next page of the segment after the last row read; false when the segment has no more
  // or the read failed (m_failed).
  bool readPage(const JurnalRange::Segment& seg) {
    std::vector<std::string> params;
    const char* dir = m_forward ? " ASC" : " DESC";
    // Ordering by the key and then by id, both in the walk's direction, fixes the order of rows
    // with equal key values. Each page then continues exactly where m_at left off.
    const std::string sql = "SELECT " + kColumns + " FROM jurnal.contacts WHERE " +
                            conditions(seg, m_at, m_atInclusive, params) + " ORDER BY " + m_key +
                            dir + ", id" + dir + " LIMIT " + std::to_string(m_pageRows);
    m_page = m_log.m_db.exec(sql, params);
    m_row = 0;
    // On failure the page is emptied, so rows() is 0 and next() reads nothing stale from it.
    if (!m_page.ok()) {
      fail(m_log.m_db.failureOf(m_page));
      m_page = PgResult();
      return false;
    }
    // Pages grow by doubling up to kLargestPageRows. A walk that starts at N rows asks for N, 2N,
    // 4N and so on, until the cap.
    m_pageWasLast = m_page.rows() < m_pageRows;
    m_pageRows = std::min(m_pageRows * 2, ServerJurnal::kLargestPageRows);
    // An empty page also ends the segment.
    return m_page.rows() > 0;
  }

  // Each segment is its own key range, so it starts again from the walk's own start and with the
  // first page size.
  void nextSegment() {
    ++m_segment;
    m_page = PgResult();
    m_row = 0;
    m_pageWasLast = false;
    m_pageRows = ServerJurnal::kFirstPageRows;
    m_at = m_from;
    m_atInclusive = m_inclusive;
  }

  // Moving m_segment past the end stops next() at once. m_failed lets next() and count() tell a
  // failure from the end of the rows.
  void fail(Result failure) {
    m_log.noteReadFailure(std::move(failure));
    m_failed = true;
    m_segment = m_range.segments().size();
  }

  // The scan holds a reference to the log and runs every query on its connection, so the log must
  // outlive the scan.
  ServerJurnal& m_log;
  JurnalRange m_range;
  std::optional<JurPosition> m_from;
  bool m_inclusive;
  bool m_forward;
  std::string m_key;
  std::size_t m_segment = 0;
  // The current page, with m_row the index of the next row to hand out and m_pageRows the size of
  // the page to ask for next.
  PgResult m_page;
  int m_row = 0;
  int m_pageRows = ServerJurnal::kFirstPageRows;
  bool m_pageWasLast = false;
  bool m_failed = false;
  // Where the next page starts: the walk's own start, then the last row read.
  std::optional<JurPosition> m_at;
  bool m_atInclusive;
};

ServerJurnal::~ServerJurnal() = default;

// The version comes from what was heard on the feed's channel. A failure to hear it is noted as a
// read failure, and the version is still returned.
std::int64_t ServerJurnal::dataVersion() {
  Result failure;
  const std::int64_t version = heardVersion(ServerFeed::kChannel, failure);
  if (!failure) noteReadFailure(std::move(failure));
  return version;
}

std::unique_ptr<JurnalScan> ServerJurnal::scanFrom(const JurSelection& sel,
                                                   const std::optional<JurPosition>& from,
                                                   bool inclusive, bool forward) {
  return std::make_unique<ServerJurnalScan>(*this, sel, from, inclusive, forward);
}

// The whole server contact, with its uid, version, kept fields and place, is cached in m_fetched.
// A later update, remove or keep then sends the version this read saw as its base. A contact the
// server no longer holds is dropped from the cache.
std::optional<JurnalRecord> ServerJurnal::fetch(std::int64_t id) {
  if (!isOpen()) return std::nullopt;
  std::optional<ServerContact> found;
  if (Result r = ServerFeed(m_db).contact(id, found); !r) {
    noteReadFailure(std::move(r));
    return std::nullopt;
  }
  if (!found) {
    m_fetched.erase(id);
    return std::nullopt;
  }
  const JurnalRecord rec = found->record;
  m_fetched[id] = std::move(*found);
  return rec;
}

Result ServerJurnal::insert(const JurnalRecord& rec, std::int64_t* newId,
                            const ContactPlace* given) {
  ServerContact contact;
  // Any outcome but Stored, such as AlreadyStored for a uid the server already holds, is reported
  // as a bad row.
  contact.uid = newContactUid();
  contact.record = rec;
  // Resolved as the folder's log resolves a new contact: the callsign's place, with the values
  // an imported file brought.
  ContactPlace place;
  if (resolvePlace(countryBook(), placeCallOf(rec), given, place)) contact.place = place;
  FeedResult outcome;
  if (Result r = sendChange(FeedOp::Insert, contact, 0, outcome); !r) return r;
  if (outcome.outcome != FeedOutcome::Stored)
    return Result(MessageCode::ServerBadRow, {"contacts"});
  // The feed's answer carries no server id, so the id is read back by uid. It is 0 when that read
  // finds no row, or more than one.
  if (newId) {
    const PgResult id = m_db.exec("SELECT id FROM jurnal.contacts WHERE uid = $1", {contact.uid});
    if (!id.ok()) return m_db.failureOf(id);
    *newId = id.rows() == 1 ? id.integer(0, 0) : 0;
  }
  return {};
}

// Update and remove share write: a record means Update, and null means Remove.
Result ServerJurnal::update(std::int64_t id, const JurnalRecord& rec) {
  return write(id, &rec);
}

Result ServerJurnal::remove(std::int64_t id) {
  return write(id, nullptr);
}

ServerContact* ServerJurnal::fetched(std::int64_t id, Result& failure) {
  if (auto seen = m_fetched.find(id); seen != m_fetched.end()) return &seen->second;
  // Comparing the read-error count before and after fetch tells a failed read, returned with its
  // error, from a contact the server does not hold, returned as not found.
  const std::uint64_t failures = readErrorCount();
  if (!fetch(id)) {
    failure =
        readErrorCount() != failures ? lastReadError() : Result(MessageCode::StoreRecordNotFound);
    return nullptr;
  }
  return &m_fetched.at(id);
}

Result ServerJurnal::sendChange(FeedOp op, const ServerContact& contact, std::int64_t base,
                                FeedResult& outcome) {
  FeedChange change;
  change.op = op;
  change.base = base;
  change.contact = contact;
  std::vector<FeedResult> results;
  if (Result r = ServerFeed(m_db).send({change}, results); !r) return r;
  noteOwnWrite();
  // An answer with no entry is taken as the contact being gone, so callers see RemovedMeanwhile
  // rather than read past an empty vector.
  outcome = results.empty() ? FeedResult{FeedOutcome::RemovedMeanwhile, 0} : results.front();
  return {};
}

namespace {

// The refusal of a write another position's change came before.
Result changedMeanwhile(const JurnalRecord& before) {
  // The report's date without the blank that aligns a one-digit day.
  std::string date = formatPeriodDate(before.date);
  if (date.starts_with(' ')) date.erase(0, 1);
  // The refusal names the contact by its callsign, converted from the record's code page to UTF-8,
  // and by its date.
  return Result(MessageCode::ServerChangedMeanwhile,
                {cp1251ToUtf8(fieldText(before.radio)), std::move(date)});
}

}  // namespace

Result ServerJurnal::write(std::int64_t id, const JurnalRecord* rec) {
  Result failure;
  // The base version is the one cached by the last fetch and is not read again. A change made
  // elsewhere after that read is therefore refused as ChangedMeanwhile rather than overwritten.
  ServerContact* seen = fetched(id, failure);
  if (!seen) return failure;
  const JurnalRecord before = seen->record;
  // A change keeps the fields kept beside the contact and its place as they were fetched.
  ServerContact contact = *seen;
  if (rec) {
    contact.record = *rec;
    // A new callsign is resolved again (a file's values went with the old one), and so is a
    // contact not resolved yet.
    if (!contact.place || placeCallOf(before) != placeCallOf(*rec)) {
      ContactPlace place;
      contact.place.reset();
      if (resolvePlace(countryBook(), placeCallOf(*rec), nullptr, place)) contact.place = place;
    }
  }
  FeedResult outcome;
  // A Remove sends the cached contact unchanged, since the feed reads only its uid.
  if (Result r = sendChange(rec ? FeedOp::Update : FeedOp::Remove, contact, seen->seq, outcome); !r)
    return r;
  // Only a stored update keeps the cache, now at the new version, so the next write on this id
  // bases itself on that version. Every other outcome drops the entry, so the next access reads
  // the server again.
  if (outcome.outcome == FeedOutcome::Stored && rec) {
    contact.seq = outcome.seq;
    *seen = std::move(contact);
    return {};
  }
  m_fetched.erase(id);
  if (outcome.outcome == FeedOutcome::Stored) return {};
  if (outcome.outcome == FeedOutcome::ChangedMeanwhile) return changedMeanwhile(before);
  return Result(MessageCode::StoreRecordNotFound);
}

Result ServerJurnal::keep(std::int64_t id, const KeptFields& fields) {
  // On the contact as it stands: a change made meanwhile elsewhere is read again and kept, a
  // few times over under a busy log.
  constexpr int kAttempts = 5;
  JurnalRecord last;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Erasing first forces a fresh read, so each attempt's base is the server's version at that
    // moment.
    m_fetched.erase(id);
    Result failure;
    ServerContact* now = fetched(id, failure);
    if (!now) return failure;
    ServerContact contact = *now;
    // Fields go under the name adifName gives. An empty value removes the field, an existing one
    // is replaced in place, and a new one is appended at the end. Only the first entry with that
    // name is touched.
    for (const auto& [name, value] : fields) {
      const std::string key = adifName(name);
      const auto at = std::find_if(contact.extras.begin(), contact.extras.end(),
                                   [&key](const auto& field) { return field.first == key; });
      if (value.empty()) {
        if (at != contact.extras.end()) contact.extras.erase(at);
      } else if (at != contact.extras.end()) {
        at->second = value;
      } else {
        contact.extras.emplace_back(key, value);
      }
    }
    FeedResult outcome;
    if (Result r = sendChange(FeedOp::Update, contact, now->seq, outcome); !r) return r;
    if (outcome.outcome == FeedOutcome::Stored) {
      contact.seq = outcome.seq;
      *now = std::move(contact);
      return {};
    }
    // The record read in this attempt names the contact in the refusal if every attempt is spent.
    last = now->record;
    m_fetched.erase(id);
    // A refusal other than ChangedMeanwhile means the contact is gone, and retrying cannot help.
    if (outcome.outcome != FeedOutcome::ChangedMeanwhile)
      return Result(MessageCode::StoreRecordNotFound);
  }
  return changedMeanwhile(last);
}

// An empty result stands for a closed log, a failed read (which is noted), a missing field, or
// more than one row.
std::string ServerJurnal::keptField(std::int64_t id, std::string_view name) {
  if (!isOpen()) return {};
  const PgResult answer =
      m_db.exec("SELECT value FROM jurnal.extras WHERE contact = $1 AND name = $2",
                {std::to_string(id), adifName(name)});
  if (!answer.ok()) {
    noteReadFailure(m_db.failureOf(answer));
    return {};
  }
  return answer.rows() == 1 ? std::string(answer.text(0, 0)) : std::string();
}

bool ServerJurnal::keptFields(std::int64_t id, AdifRecord& out) {
  out.clear();
  if (!isOpen()) return false;
  // By name as the folder's log gives them: bytes compared.
  const PgResult answer = m_db.exec(
      "SELECT name, value FROM jurnal.extras WHERE contact = $1 ORDER BY name COLLATE \"C\"",
      {std::to_string(id)});
  if (!answer.ok()) {
    noteReadFailure(m_db.failureOf(answer));
    return false;
  }
  for (int row = 0; row < answer.rows(); ++row) {
    AdifField& f = out.append();
    f.name.assign(answer.text(row, 0));
    f.value.assign(answer.text(row, 1));
  }
  // True only when the contact has at least one kept field. The result is also false on a closed
  // log or a failed read.
  return !out.empty();
}

std::optional<ContactPlace> ServerJurnal::place(std::int64_t id) {
  if (!isOpen()) return std::nullopt;
  const PgResult answer = m_db.exec(
      "SELECT dxcc, cqz, ituz, cont, pfx, from_file FROM jurnal.places WHERE contact = $1",
      {std::to_string(id)});
  if (!answer.ok()) {
    noteReadFailure(m_db.failureOf(answer));
    return std::nullopt;
  }
  // No row, or more than one, counts as no place.
  if (answer.rows() != 1) return std::nullopt;
  ContactPlace p;
  p.dxcc = static_cast<int>(answer.integer(0, 0));
  p.cqZone = static_cast<int>(answer.integer(0, 1));
  p.ituZone = static_cast<int>(answer.integer(0, 2));
  p.continent = std::string(answer.text(0, 3));
  p.wpx = std::string(answer.text(0, 4));
  p.fromFile = static_cast<unsigned>(answer.integer(0, 5));
  return p;
}

Result ServerJurnal::diplomaTotals(std::vector<BonusRecord>& totals) {
  totals.clear();
  if (!isOpen()) return Result(MessageCode::TotalsLogNotRead, {std::string()});
  // The query text is built once and reused by every call.
  static const std::string kTotals = ServerSchema::diplomaTotalsSql();
  const PgResult rows = m_db.exec(kTotals);
  if (!rows.ok()) return Result(MessageCode::TotalsLogNotRead, {m_db.failureOf(rows).text()});
  totals.reserve(static_cast<std::size_t>(rows.rows()));
  for (int row = 0; row < rows.rows(); ++row) {
    BonusRecord& rec = totals.emplace_back();
    rec.clear();
    // Names come back in UTF-8 and are stored in the record's 1251 code page. Each total is
    // narrowed to 32 bits.
    setField(rec.diplomName, utf8ToCp1251(rows.text(row, 0)));
    rec.summa.set(static_cast<std::int32_t>(rows.integer(row, 1)));
  }
  return {};
}

std::vector<JurnalStore::SeenRow> ServerJurnal::seenOf(int dxcc) {
  std::vector<SeenRow> out;
  if (!isOpen()) return out;
  const PgResult rows = m_db.exec(
      "SELECT band, mode, qsl, contacts FROM jurnal.seen WHERE dxcc = $1", {std::to_string(dxcc)});
  // A failed read is noted and gives an empty list, the same as a dxcc with no rows.
  if (!rows.ok()) {
    noteReadFailure(m_db.failureOf(rows));
    return out;
  }
  for (int row = 0; row < rows.rows(); ++row)
    out.push_back({std::string(rows.text(row, 0)), std::string(rows.text(row, 1)),
                   static_cast<unsigned>(rows.integer(row, 2)), rows.integer(row, 3)});
  return out;
}

// Counts contacts with this callsign other than the one whose id is `excluded`. The result is 0 on
// a closed log or a failed read, which is noted.
std::int64_t ServerJurnal::callsWorked(std::string_view call, std::int64_t excluded) {
  if (!isOpen()) return 0;
  // The callsign key's expression and condition, so that its index answers.
  static const std::string kCount = "SELECT count(*) FROM jurnal.contacts WHERE " +
                                    keyExpression(JurKey::Radio) + " = $1 AND " +
                                    jurKeyStorage(JurKey::Radio).where + " AND id <> $2::bigint";
  const PgResult rows = m_db.exec(kCount, {std::string(call), std::to_string(excluded)});
  if (!rows.ok()) {
    noteReadFailure(m_db.failureOf(rows));
    return 0;
  }
  return rows.integer(0, 0);
}

namespace {

// Place rows a read of every place asks for at once.
constexpr int kPlacePage = 2000;

// A place row's columns from `first` on: dxcc, cqz, ituz, cont, pfx, band, mode, qsl.
void placeRowFrom(const PgResult& rows, int row, int first, JurnalStore::PlaceRow& out) {
  // Callers read the contact id from column 0 and pass first = 1, so the place's eight columns
  // follow it in this order.
  out.place.dxcc = static_cast<int>(rows.integer(row, first));
  out.place.cqZone = static_cast<int>(rows.integer(row, first + 1));
  out.place.ituZone = static_cast<int>(rows.integer(row, first + 2));
  out.place.continent.assign(rows.text(row, first + 3));
  out.place.wpx.assign(rows.text(row, first + 4));
  out.band.assign(rows.text(row, first + 5));
  out.mode.assign(rows.text(row, first + 6));
  out.qsl = static_cast<unsigned>(rows.integer(row, first + 7));
}

}  // namespace

Result ServerJurnal::eachPlace(const std::function<bool(const PlaceRow&)>& take) {
  if (!isOpen()) return Result(MessageCode::StoreNotOpen);
  static const std::string kPage = std::string("SELECT ") + kPlaceColumns +
                                   " FROM jurnal.places c WHERE c.contact > $1::bigint"
                                   " ORDER BY c.contact LIMIT " +
                                   std::to_string(kPlacePage);
  PlaceRow row;
  // Paging goes by contact id: each query asks for ids after the last one taken, and a page
  // shorter than kPlacePage is the last. Starting after 0 reaches only ids above 0.
  std::int64_t after = 0;
  for (;;) {
    const PgResult rows = m_db.exec(kPage, {std::to_string(after)});
    if (!rows.ok()) return m_db.failureOf(rows);
    for (int i = 0; i < rows.rows(); ++i) {
      row.contact = rows.integer(i, 0);
      placeRowFrom(rows, i, 1, row);
      // take returning false stops the walk with success.
      if (!take(row)) return {};
      after = row.contact;
    }
    if (rows.rows() < kPlacePage) return {};
  }
}

Result ServerJurnal::placesOf(const std::vector<std::int64_t>& ids,
                              const std::function<void(const PlaceRow&)>& take) {
  if (!isOpen()) return Result(MessageCode::StoreNotOpen);
  if (ids.empty()) return {};
  // The ids travel as one array parameter: {5, 9} becomes "{5,9}". A duplicate id still yields its
  // row only once.
  std::string list = "{";
  for (const std::int64_t id : ids) list += (list.size() > 1 ? "," : "") + std::to_string(id);
  list += "}";
  const PgResult rows =
      m_db.exec(std::string("SELECT ") + kPlaceColumns +
                    " FROM jurnal.places c WHERE c.contact = ANY($1::bigint[]) ORDER BY c.contact",
                {list});
  if (!rows.ok()) return m_db.failureOf(rows);
  PlaceRow row;
  for (int i = 0; i < rows.rows(); ++i) {
    row.contact = rows.integer(i, 0);
    placeRowFrom(rows, i, 1, row);
    // take cannot stop this walk; every matching row is handed over.
    take(row);
  }
  return {};
}

Result ServerJurnal::placedContacts(const PlaceSelection& sel,
                                    const std::function<bool(const PlacedContact&)>& take) {
  if (!isOpen()) return Result(MessageCode::StoreNotOpen);
  std::vector<std::string> values;
  // Each value the selection needs becomes the next numbered parameter, $1, $2 and so on, in the
  // order placeConditions asks for them.
  const std::string where = placeConditions(sel, [&values](std::string value) {
    values.push_back(std::move(value));
    return "$" + std::to_string(values.size());
  });
  // Rows are ordered by date, time and id, so contacts logged at the same moment always come in
  // the same order.
  const PgResult rows = m_db.exec(std::string("SELECT ") + kPlaceColumns +
                                      ", j.date, j.uts, j.radio FROM jurnal.places c"
                                      " JOIN jurnal.contacts j ON j.id = c.contact WHERE " +
                                      where + " ORDER BY j.date, j.uts, j.id",
                                  values);
  if (!rows.ok()) return m_db.failureOf(rows);
  PlacedContact contact;
  for (int i = 0; i < rows.rows(); ++i) {
    contact.row.contact = rows.integer(i, 0);
    placeRowFrom(rows, i, 1, contact.row);
    // Columns 1 to 8 belong to the place row, so the contact's date, time and callsign follow at
    // 9, 10 and 11.
    contact.date = static_cast<std::int32_t>(rows.integer(i, 9));
    contact.uts = static_cast<std::int32_t>(rows.integer(i, 10));
    contact.call.assign(rows.text(i, 11));
    if (!take(contact)) return {};
  }
  return {};
}

const CountryBook& ServerJurnal::countryBook() {
  // The shared country book is fetched on first use and kept for every later call.
  if (!m_book) m_book = sharedCountryBook();
  return *m_book;
}

// The count is 0 on a closed log or a failed read, which is noted, the same as for an empty log.
std::int64_t ServerJurnal::count() {
  if (!isOpen()) return 0;
  std::int64_t n = 0;
  if (Result r = m_db.queryInteger("SELECT count(*) FROM jurnal.contacts", n); !r) {
    noteReadFailure(std::move(r));
    return 0;
  }
  return n;
}

}  // namespace jurnal
