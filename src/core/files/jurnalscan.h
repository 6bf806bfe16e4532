// A walk over one key order of the contact log, row by row, and the key range a walk reads:
// what every store's walk shares, so that the data folder's log and the server's narrow a
// selection to exactly the same rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/files/jurnalkeys.h"

namespace jurnal {

class JurnalScan {
 public:
  virtual ~JurnalScan() = default;
  // The next row in order; false at the end or on failure (the store's lastReadError() tells).
  virtual bool next(JurnalRow& row) = 0;
  // How many rows the whole walk delivers (from its start, whatever was read already);
  // nullopt when the log cannot be read.
  virtual std::optional<std::int64_t> count() = 0;
};

// The rows one walk reads: the selection's bounds and the index ranges its prefix narrows to,
// in the form the key is stored (integers for date and points, a double for the frequency,
// upper-case UTF-8 without trailing blanks for texts), and the check of each row that keeps the
// narrowing exact where the ranges only approximate it (a frequency's decimal text).
class JurnalRange {
 public:
  // A range of the key in stored form: low inclusive, high exclusive, either open.
  struct Segment {
    std::optional<KeyValue> low, high;
  };

  JurnalRange(const JurSelection& sel, bool forward);

  const JurSelection& selection() const { return m_sel; }
  JurKey key() const { return m_sel.key; }
  // In the order the walk reads them (descending when it goes backward).
  const std::vector<Segment>& segments() const { return m_segments; }
  // True when rows read from the segments still need passes().
  bool residual() const { return m_residual; }
  bool passes(const JurnalRecord& rec) const;
  // The SQL conditions of the rows of `seg` from `from` on (none: from the walk's start), over
  // `key`, the key's expression as its index holds it: the key's partial condition, the bounds,
  // the segment and the position, ties settled by `id`. Each value goes through `param`, which
  // keeps it for binding and answers its placeholder. `rowValues`: the position as one
  // comparison of (key, id), which a server's index reads as one range even among many equal
  // keys; else as the key's range and a test of the ids of equal keys.
  std::string conditions(const Segment& seg, const std::string& key,
                         const std::optional<JurPosition>& from, bool inclusive,
                         const std::function<std::string(const KeyValue&)>& param,
                         bool rowValues = false) const;
  // Keeps only the frequency ranges that reach the lowest and highest frequency stored (none:
  // the key holds nothing): a prefix of rare digits would otherwise step through some twenty
  // empty decades. Meant for the band key narrowed by a prefix (needsBandEnds()).
  bool needsBandEnds() const;
  void keepBandsWithin(std::optional<double> lowest, std::optional<double> highest);

  // A bound or position in the form the key's column holds.
  static KeyValue stored(JurKey key, const KeyValue& v);
  // Frequency ranges, ascending, that hold every value whose plain decimal text begins with
  // `prefix`.
  static std::vector<Segment> bandSegments(const std::string& prefix);

 private:
  JurSelection m_sel;
  bool m_forward;
  std::vector<Segment> m_segments;
  bool m_residual = false;
};

}  // namespace jurnal
