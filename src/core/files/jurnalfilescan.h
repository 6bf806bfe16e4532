// The walk over one key order of JURNAL.db: the SQL reads an index range (bounds, prefix
// segments, position) in key order with rowid breaking ties, one statement per segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/files/jurnalscan.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class JurnalFile;

class JurnalFileScan final : public JurnalScan {
 public:
  JurnalFileScan(JurnalFile& file, const JurSelection& sel, const std::optional<JurPosition>& from,
                 bool inclusive, bool forward);
  ~JurnalFileScan() override;
  bool next(JurnalRow& row) override;
  std::optional<std::int64_t> count() override;

 private:
  // The walk's statement over one segment selecting `columns`.
  bool prepare(const JurnalRange::Segment& seg, const char* columns, SqliteStatement& stmt);

  JurnalFile& m_file;
  JurnalRange m_range;
  std::optional<JurPosition> m_from;
  bool m_inclusive;
  bool m_forward;
  std::size_t m_segment = 0;
  SqliteStatement m_stmt;
  bool m_active = false;
};

}  // namespace jurnal
