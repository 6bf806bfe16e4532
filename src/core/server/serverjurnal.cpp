// Reading the server log's contacts in key order.
#include "core/server/serverjurnal.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <vector>

#include "core/server/contacttext.h"
#include "core/server/copytext.h"
#include "core/server/pgconnection.h"
#include "core/server/serverschema.h"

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
      const std::string sql =
          "SELECT count(*) FROM jurnal.contacts WHERE " + conditions(seg, m_from, m_inclusive, params);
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
    const JurKey key = m_range.key();
    const JurSelection& sel = m_range.selection();
    const std::string& k = m_key;
    std::string sql = "true";
    if (const char* where = jurKeyStorage(key).where; *where) sql += std::string(" AND ") + where;
    auto param = [&](const KeyValue& v) {
      params.push_back(parameterText(v));
      return "$" + std::to_string(params.size());
    };
    if (sel.low) sql += " AND " + k + " >= " + param(JurnalRange::stored(key, *sel.low));
    if (sel.high) sql += " AND " + k + " <= " + param(JurnalRange::stored(key, *sel.high));
    if (seg.low) sql += " AND " + k + " >= " + param(*seg.low);
    if (seg.high) sql += " AND " + k + " < " + param(*seg.high);
    if (from) {
      const std::string at = param(JurnalRange::stored(key, from->key));
      const std::string id = param(KeyValue(from->id));
      const char* cmp = m_forward ? ">" : "<";
      const char* cmpOrEq = m_forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
      // The first term bounds the index range; the second settles ties by id.
      sql += " AND " + k + " " + cmp + "= " + at + " AND (" + k + " " + cmp + " " + at +
             " OR id " + cmpOrEq + " " + id + "::bigint)";
    }
    return sql;
  }

  // The next page of the segment after the last row read; false when the segment has no more
  // or the read failed (m_failed).
  bool readPage(const JurnalRange::Segment& seg) {
    std::vector<std::string> params;
    const char* dir = m_forward ? " ASC" : " DESC";
    const std::string sql = "SELECT " + kColumns + " FROM jurnal.contacts WHERE " +
                            conditions(seg, m_at, m_atInclusive, params) + " ORDER BY " + m_key +
                            dir + ", id" + dir + " LIMIT " + std::to_string(ServerJurnal::kPageRows);
    m_page = m_log.m_db.exec(sql, params);
    m_row = 0;
    if (!m_page.ok()) {
      fail(m_log.m_db.failureOf(m_page));
      m_page = PgResult();
      return false;
    }
    m_pageWasLast = m_page.rows() < ServerJurnal::kPageRows;
    return m_page.rows() > 0;
  }

  void nextSegment() {
    ++m_segment;
    m_page = PgResult();
    m_row = 0;
    m_pageWasLast = false;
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
  bool m_pageWasLast = false;
  bool m_failed = false;
  // Where the next page starts: the walk's own start, then the last row read.
  std::optional<JurPosition> m_at;
  bool m_atInclusive;
};

bool ServerJurnal::isOpen() const {
  return m_db.isOpen();
}

std::unique_ptr<JurnalScan> ServerJurnal::scanFrom(const JurSelection& sel,
                                                   const std::optional<JurPosition>& from,
                                                   bool inclusive, bool forward) {
  return std::make_unique<ServerJurnalScan>(*this, sel, from, inclusive, forward);
}

std::optional<JurnalRecord> ServerJurnal::fetch(std::int64_t id) {
  if (!isOpen()) return std::nullopt;
  const PgResult answer = m_db.exec(
      "SELECT " + kColumns + " FROM jurnal.contacts WHERE id = $1::bigint",
      {std::to_string(id)});
  if (!answer.ok()) {
    noteReadFailure(m_db.failureOf(answer));
    return std::nullopt;
  }
  JurnalRow row;
  if (answer.rows() == 0 || !rowFrom(answer, 0, row)) return std::nullopt;
  return row.rec;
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
