// Walking one key order of JURNAL.db.
#include "core/files/jurnalfilescan.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "core/files/jurnalfile.h"

namespace jurnal {
namespace {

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
  if (m_range.needsBandEnds() && m_file.isOpen()) {
    // Two reads at the ends of the key order.
    const auto end = [this](const char* dir) -> std::optional<double> {
      SqliteStatement st(m_file.m_db.handle(),
                         std::string("SELECT band FROM jurnal INDEXED BY jur_band_key"
                                     " WHERE band <> 0 ORDER BY band ") +
                             dir + " LIMIT 1");
      if (!st.valid() || st.step() != SQLITE_ROW) return std::nullopt;
      return st.real(0);
    };
    m_range.keepBandsWithin(end("ASC"), end("DESC"));
  }
}

JurnalFileScan::~JurnalFileScan() = default;

bool JurnalFileScan::prepare(const JurnalRange::Segment& seg, const char* columns,
                             SqliteStatement& stmt) {
  const JurKey key = m_range.key();
  const JurSelection& sel = m_range.selection();
  const JurKeyStorage& ks = jurKeyStorage(key);
  const std::string k = ks.expr;
  std::string sql =
      std::string("SELECT ") + columns + " FROM jurnal INDEXED BY " + ks.index + " WHERE 1";
  if (*ks.where) sql += std::string(" AND ") + ks.where;
  std::vector<KeyValue> params;
  auto param = [&](const KeyValue& v) {
    params.push_back(v);
    return "?" + std::to_string(params.size());
  };
  if (sel.low) sql += " AND " + k + " >= " + param(JurnalRange::stored(key, *sel.low));
  if (sel.high) sql += " AND " + k + " <= " + param(JurnalRange::stored(key, *sel.high));
  if (seg.low) sql += " AND " + k + " >= " + param(*seg.low);
  if (seg.high) sql += " AND " + k + " < " + param(*seg.high);
  if (m_from) {
    const std::string from = param(JurnalRange::stored(key, m_from->key));
    const std::string id = param(KeyValue(m_from->id));
    const char* cmp = m_forward ? ">" : "<";
    const char* cmpOrEq = m_forward ? (m_inclusive ? ">=" : ">") : (m_inclusive ? "<=" : "<");
    // The first term bounds the index range; the second settles ties by id.
    sql += " AND " + k + " " + cmp + "= " + from + " AND (" + k + " " + cmp + " " + from +
           " OR id " + cmpOrEq + " " + id + ")";
  }
  const char* dir = m_forward ? " ASC" : " DESC";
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
  if (m_range.residual()) {
    // Prefix narrowing is exact only row by row: count what a fresh walk delivers.
    JurnalFileScan walk(m_file, m_range.selection(), m_from, m_inclusive, m_forward);
    std::int64_t n = 0;
    JurnalRow row;
    const std::uint64_t errorsBefore = m_file.readErrorCount();
    while (walk.next(row)) ++n;
    if (m_file.readErrorCount() != errorsBefore) return std::nullopt;
    return n;
  }
  std::int64_t n = 0;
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
      if (m_range.passes(row.rec)) return true;
      continue;
    }
    if (rc != SQLITE_DONE) {
      m_file.noteReadError(rc);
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
