// Walking one key order of JURNAL.db.
#include "core/files/jurnalfilescan.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/files/jurnalfile.h"

namespace jurnal {
namespace {

// Binds by the variant's held type: integers and doubles as SQL numbers, strings as text. Each
// value takes the placeholder number that prepare handed out for it.
void bindValue(SqliteStatement& st, int index, const KeyValue& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v))
    st.bind(index, *i);
  else if (const auto* d = std::get_if<double>(&v))
    st.bind(index, *d);
  else
    st.bind(index, std::string_view(std::get<std::string>(v)));
}

}  // namespace

JurnalFileScan::JurnalFileScan(JurnalFile& file, const JurSelection& sel,
                               const std::optional<JurPosition>& from, bool inclusive, bool forward)
    : m_file(file),
      m_range(sel, forward),
      m_from(from),
      m_inclusive(inclusive),
      m_forward(forward) {
  // Only a Band key with a prefix gets band segments, one per decade up to 1e21. Segments outside
  // the lowest and highest nonzero band stored are dropped before any statement is prepared. If no
  // nonzero band exists, both reads give nullopt and keepBandsWithin clears every segment, so the
  // walk yields nothing.
  if (m_range.needsBandEnds() && m_file.isOpen()) {
    // Two reads at the ends of the key order.
    const auto end = [this](const char* dir) -> std::optional<double> {
      SqliteStatement st(m_file.m_db.handle(),
                         std::string("SELECT band FROM jurnal INDEXED BY jur_band_key"
                                     " WHERE band <> 0 ORDER BY band ") +
                             dir + " LIMIT 1");
      // A failed prepare and an empty result both give nullopt here.
      if (!st.valid() || st.step() != SQLITE_ROW) return std::nullopt;
      return st.real(0);
    };
    m_range.keepBandsWithin(end("ASC"), end("DESC"));
  }
}

JurnalFileScan::~JurnalFileScan() = default;

bool JurnalFileScan::prepare(const JurnalRange::Segment& seg, const char* columns,
                             SqliteStatement& stmt) {
  const JurKeyStorage& ks = jurKeyStorage(m_range.key());
  std::vector<KeyValue> params;
  const std::string where =
      m_range.conditions(seg, ks.expr, m_from, m_inclusive, [&params](const KeyValue& v) {
        params.push_back(v);
        return "?" + std::to_string(params.size());
      });
  const std::string k = ks.expr;
  std::string sql =
      std::string("SELECT ") + columns + " FROM jurnal INDEXED BY " + ks.index + " WHERE " + where;
  const char* dir = m_forward ? " ASC" : " DESC";
  // Ties on the key are broken by id in the same direction, the (key, id) order that positions and
  // the `from` condition compare in.
  sql += " ORDER BY " + k + dir + ", id" + dir;

  stmt = SqliteStatement(m_file.m_db.handle(), sql);
  if (!stmt.valid()) {
    m_file.noteReadError(stmt.prepareCode());
    return false;
  }
  for (std::size_t i = 0; i < params.size(); ++i)
    bindValue(stmt, static_cast<int>(i + 1), params[i]);
  return true;
}

std::optional<std::int64_t> JurnalFileScan::count() {
  if (!m_file.isOpen()) return std::nullopt;
  // With a prefix, the SQL bounds admit rows that passes() refuses, so count(*) would count too
  // many. A separate walk is counted instead, which leaves this scan's position untouched.
  if (m_range.residual()) {
    // Prefix narrowing is exact only row by row: count what a fresh walk delivers.
    JurnalFileScan walk(m_file, m_range.selection(), m_from, m_inclusive, m_forward);
    std::int64_t n = 0;
    JurnalRow row;
    const std::uint64_t errorsBefore = m_file.readErrorCount();
    while (walk.next(row)) ++n;
    // Any read error during that walk makes the count unknown rather than short.
    if (m_file.readErrorCount() != errorsBefore) return std::nullopt;
    return n;
  }
  std::int64_t n = 0;
  // Segments are disjoint, so their counts add up to the total.
  for (const JurnalRange::Segment& seg : m_range.segments()) {
    SqliteStatement st;
    if (!prepare(seg, "count(*)", st)) return std::nullopt;
    const int rc = st.step();
    if (rc != SQLITE_ROW) {
      m_file.noteReadError(rc);
      return std::nullopt;
    }
    n += st.int64(0);
  }
  return n;
}

bool JurnalFileScan::next(JurnalRow& row) {
  if (!m_file.isOpen()) return false;
  const auto& segments = m_range.segments();
  // Each segment's statement is prepared on first need and stepped until SQLITE_DONE. It is then
  // released and the next segment begins; m_segment and m_active keep this state between calls.
  while (m_segment < segments.size()) {
    if (!m_active) {
      if (!prepare(segments[m_segment], JurnalFile::kColumns, m_stmt)) {
        m_segment = segments.size();
        return false;
      }
      m_active = true;
    }
    const int rc = m_stmt.step();
    if (rc == SQLITE_ROW) {
      JurnalFile::rowFromColumns(m_stmt, row);
      // A row that fails the prefix check is skipped, and stepping continues in the same call.
      if (m_range.passes(row.rec)) return true;
      continue;
    }
    if (rc != SQLITE_DONE) {
      m_file.noteReadError(rc);
      // Moving to the end makes every later call return false at once.
      m_segment = segments.size();
      m_stmt = SqliteStatement();
      return false;
    }
    m_stmt = SqliteStatement();
    m_active = false;
    ++m_segment;
  }
  return false;
}

}  // namespace jurnal
