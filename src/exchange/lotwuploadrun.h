// The contacts not yet sent to LoTW as a record source of the process manager, in two walks:
// first each "record" is a slice of contacts written into the batch, then, once tqsl
// succeeded, a slice of them marked as sent (one transaction each), so the progress window
// moves and answers Cancel between slices.
#pragma once

#include <string>

#include "core/confirm/lotwbatch.h"
#include "exchange/slicerun.h"

namespace jurnal {

class JurnalFile;

class LotwUploadRun final : public SliceRun {
 public:
  // Contacts per slice: a few milliseconds of reads, well inside the manager's time slice.
  static constexpr int kSlice = 500;

  LotwUploadRun(JurnalFile& file, const std::string& programVersion);

  Result open() { return m_batch.start(); }
  // The second walk: the batch's contacts marked as sent on `date` (YYYYMMDD).
  void startMarking(std::string date);
  bool marking() const { return m_marking; }
  const std::string& markDate() const { return m_date; }
  bool rewind() override { return true; }
  int percentage() const;

  LotwBatch& batch() { return m_batch; }

 private:
  bool stepSlice() override;
  const Result& failure() const override;

  LotwBatch m_batch;
  std::string m_date;
  bool m_marking = false;
};

}  // namespace jurnal
