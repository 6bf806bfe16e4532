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
  static constexpr const char* kColumnOf[kJurKeyCount] = {"date", "band",   "radio",
                                                          "qth",  "diplom", "bonus"};
  const char* column = kColumnOf[static_cast<int>(key)];
  return jurKeyStorage(key).text ? ServerSchema::upperKey(column) : std::string(column);
}

// A key value in stored form as the text of a parameter.
std::string parameterText(const KeyValue& v) {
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
  out.id = answer.integer(row, 0);
  return contactFromColumnTexts([&](int i) { return answer.text(row, i + 1); }, out.rec);
}

// A new contact's uid, made as the positions make theirs: 32 hex digits, the first 12 the
// milliseconds since 1970, the other 20 random, so that new uids go to the end of the uid key.
std::string newContactUid() {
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
  std::snprintf(text, sizeof text, "%012llx%04llx%016llx",
                static_cast<unsigned long long>(ms) & 0xFFFFFFFFFFFFULL,
                static_cast<unsigned long long>(a & 0xFFFF), static_cast<unsigned long long>(b));
  return text;
}

// A frequency as the server writes it (the C locale's decimal point, whatever the program's).
std::optional<double> realOf(std::string_view text) {
  double value = 0;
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
    while (m_segment < segments.size()) {
      if (m_row >= m_page.rows()) {
        if (m_pageWasLast || !readPage(segments[m_segment])) {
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
      m_at = positionOf(m_range.key(), row);
      m_atInclusive = false;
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
      if (walk.m_failed) return std::nullopt;
      return n;
    }
    std::int64_t n = 0;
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
    const std::string sql = "SELECT " + kColumns + " FROM jurnal.contacts WHERE " +
                            conditions(seg, m_at, m_atInclusive, params) + " ORDER BY " + m_key +
                            dir + ", id" + dir + " LIMIT " + std::to_string(m_pageRows);
    m_page = m_log.m_db.exec(sql, params);
    m_row = 0;
    if (!m_page.ok()) {
      fail(m_log.m_db.failureOf(m_page));
      m_page = PgResult();
      return false;
    }
    m_pageWasLast = m_page.rows() < m_pageRows;
    m_pageRows = std::min(m_pageRows * 2, ServerJurnal::kLargestPageRows);
    return m_page.rows() > 0;
  }

  void nextSegment() {
    ++m_segment;
    m_page = PgResult();
    m_row = 0;
    m_pageWasLast = false;
    m_pageRows = ServerJurnal::kFirstPageRows;
    m_at = m_from;
    m_atInclusive = m_inclusive;
  }

  void fail(Result failure) {
    m_log.noteReadFailure(std::move(failure));
    m_failed = true;
    m_segment = m_range.segments().size();
  }

  ServerJurnal& m_log;
  JurnalRange m_range;
  std::optional<JurPosition> m_from;
  bool m_inclusive;
  bool m_forward;
  std::string m_key;
  std::size_t m_segment = 0;
  PgResult m_page;
  int m_row = 0;
  int m_pageRows = ServerJurnal::kFirstPageRows;
  bool m_pageWasLast = false;
  bool m_failed = false;
  // Where the next page starts: the walk's own start, then the last row read.
  std::optional<JurPosition> m_at;
  bool m_atInclusive;
};

ServerJurnal::ServerJurnal(PgConnection& db) : m_db(db) {}

ServerJurnal::ServerJurnal(std::string uri, std::string password)
    : m_own(std::make_unique<PgConnection>()),
      m_db(*m_own),
      m_uri(std::move(uri)),
      m_password(std::move(password)) {}

ServerJurnal::~ServerJurnal() = default;

OpenOutcome ServerJurnal::open(OpenMode /*mode*/) {
  if (m_db.isOpen()) return OpenOutcome::Ok;
  m_error = openServerLog(m_db, m_uri, m_password);
  if (m_error) return OpenOutcome::Ok;
  m_db.close();
  return OpenOutcome::OtherError;
}

Result ServerJurnal::create() {
  m_error = Result(MessageCode::ServerNoLog);
  return m_error;
}

void ServerJurnal::close() {
  m_fetched.clear();
  m_listening = false;
  if (m_own) m_db.close();
}

bool ServerJurnal::isOpen() const {
  return m_db.isOpen();
}

std::int64_t ServerJurnal::dataVersion() {
  if (!isOpen()) return m_version;
  ServerFeed feed(m_db);
  if (!m_listening) {
    // From here on every write's notification tells; what came before is read anew anyway.
    m_listening = feed.listen().ok();
    ++m_version;
    return m_version;
  }
  bool notified = false;
  if (Result r = feed.takeNotifications(notified); !r) {
    noteReadFailure(std::move(r));
    ++m_version;  // the windows read again and are told
  } else if (notified) {
    ++m_version;
  }
  return m_version;
}

std::unique_ptr<JurnalScan> ServerJurnal::scanFrom(const JurSelection& sel,
                                                   const std::optional<JurPosition>& from,
                                                   bool inclusive, bool forward) {
  return std::make_unique<ServerJurnalScan>(*this, sel, from, inclusive, forward);
}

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
  FeedChange change;
  change.contact.uid = newContactUid();
  change.contact.record = rec;
  if (given) change.contact.place = *given;
  std::vector<FeedResult> results;
  if (Result r = ServerFeed(m_db).send({change}, results); !r) return r;
  ++m_version;
  if (results.empty() || results.front().outcome != FeedOutcome::Stored)
    return Result(MessageCode::ServerBadRow, {"contacts"});
  if (newId) {
    const PgResult id =
        m_db.exec("SELECT id FROM jurnal.contacts WHERE uid = $1", {change.contact.uid});
    if (!id.ok()) return m_db.failureOf(id);
    *newId = id.rows() == 1 ? id.integer(0, 0) : 0;
  }
  return {};
}

Result ServerJurnal::update(std::int64_t id, const JurnalRecord& rec) {
  return write(id, &rec);
}

Result ServerJurnal::remove(std::int64_t id) {
  return write(id, nullptr);
}

Result ServerJurnal::write(std::int64_t id, const JurnalRecord* rec) {
  auto seen = m_fetched.find(id);
  if (seen == m_fetched.end()) {
    // Never fetched here: the contact as it stands now.
    const std::uint64_t failures = readErrorCount();
    if (!fetch(id)) {
      return readErrorCount() != failures ? lastReadError()
                                          : Result(MessageCode::StoreRecordNotFound);
    }
    seen = m_fetched.find(id);
  }
  const JurnalRecord before = seen->second.record;
  FeedChange change;
  change.op = rec ? FeedOp::Update : FeedOp::Remove;
  change.base = seen->second.seq;
  // A change keeps the fields kept beside the contact and its place as they were fetched.
  change.contact = seen->second;
  if (rec) change.contact.record = *rec;
  std::vector<FeedResult> results;
  if (Result r = ServerFeed(m_db).send({change}, results); !r) return r;
  ++m_version;
  const FeedOutcome outcome =
      results.empty() ? FeedOutcome::RemovedMeanwhile : results.front().outcome;
  if (outcome == FeedOutcome::Stored && rec) {
    seen->second.record = *rec;
    seen->second.seq = results.front().seq;
    return {};
  }
  m_fetched.erase(seen);
  if (outcome == FeedOutcome::Stored) return {};
  if (outcome == FeedOutcome::ChangedMeanwhile) {
    // The report's date without the blank that aligns a one-digit day.
    std::string date = formatPeriodDate(before.date);
    if (date.starts_with(' ')) date.erase(0, 1);
    return Result(MessageCode::ServerChangedMeanwhile,
                  {cp1251ToUtf8(fieldText(before.radio)), std::move(date)});
  }
  return Result(MessageCode::StoreRecordNotFound);
}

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
