// The collection of the contacts not yet sent to LoTW as a record source of the process
// manager: each "record" is a slice of contacts written into the batch, so the progress
// window answers Cancel between slices.
#pragma once

#include <string>

#include "core/confirm/lotwbatch.h"
#include "platform/recordsource.h"

namespace jurnal {

class JurnalFile;

class LotwUploadRun final : public RecordSource {
 public:
  // Contacts per slice: a few milliseconds of reads, well inside the manager's time slice.
  static constexpr int kSlice = 500;

  LotwUploadRun(JurnalFile& file, const std::string& programVersion);

  Result open() { return m_batch.start(); }
  bool rewind() override { return true; }
  Read next() override;
  bool step();
  int percentage() const;

  LotwBatch& batch() { return m_batch; }

 private:
  LotwBatch m_batch;
  bool m_more = true;
};

}  // namespace jurnal
