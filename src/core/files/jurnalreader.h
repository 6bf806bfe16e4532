// Reading the contact log in its six key orders, whichever store keeps it: the data folder's
// JURNAL.db (JurnalFile) or the club's log on a PostgreSQL server read over libpq
// (ServerJurnal). Both read the same rows in the same order: the key as upper-case text compared
// byte by byte, or as the number, equal keys in the order the contacts were added.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/jurnalkeys.h"
#include "core/files/jurnalscan.h"
#include "core/records.h"
#include "core/result.h"

namespace jurnal {

class JurnalReader {
 public:
  virtual ~JurnalReader() = default;

  virtual bool isOpen() const = 0;

  // A walk over the selection from `from` (nullopt: its start going forward, its end going
  // backward), row by row. Valid while the store stays open.
  virtual std::unique_ptr<JurnalScan> scanFrom(const JurSelection& sel,
                                               const std::optional<JurPosition>& from,
                                               bool inclusive, bool forward) = 0;
  std::unique_ptr<JurnalScan> scan(const JurSelection& sel, bool forward = true) {
    return scanFrom(sel, std::nullopt, true, forward);
  }
  // Rows of one order starting at `from`, at most `limit` of them, in the direction read.
  std::vector<JurnalRow> read(const JurSelection& sel, const std::optional<JurPosition>& from,
                              bool inclusive, bool forward, int limit);
  std::optional<JurnalRow> first(const JurSelection& sel);
  std::optional<JurnalRow> last(const JurSelection& sel);

  virtual std::optional<JurnalRecord> fetch(std::int64_t id) = 0;
  virtual std::int64_t count() = 0;

  // Failure of the last read (reads that fail return no rows).
  const Result& lastReadError() const { return m_readError; }
  // Grows with every read that failed; a caller compares it before and after its reads.
  std::uint64_t readErrorCount() const { return m_readErrors; }

 protected:
  void noteReadFailure(Result failure) {
    m_readError = std::move(failure);
    ++m_readErrors;
  }

 private:
  Result m_readError;
  std::uint64_t m_readErrors = 0;
};

}  // namespace jurnal
