// A job worked a slice at a time as a record source of the process manager: each "record" is
// one slice (a few hundred contacts in one transaction), so the progress window moves and
// answers Cancel between slices. The walk ends when a slice leaves nothing to do, or, after a
// slice failed, at the next read, which reports it.
#pragma once

#include "core/result.h"
#include "platform/recordsource.h"

namespace jurnal {

class SliceRun : public RecordSource {
 public:
  Read next() final {
    if (!failure().ok()) return Read::Error;
    return m_more ? Read::Record : Read::End;
  }
  // Works one slice (the process manager's step).
  bool step() {
    m_more = stepSlice();
    return true;
  }

 protected:
  // One slice of the work; false when nothing is left or it failed.
  virtual bool stepSlice() = 0;
  // Why the work failed; ok while it has not.
  virtual const Result& failure() const = 0;
  // From the first slice again (a new walk of the same run).
  void restartSlices() { m_more = true; }

 private:
  bool m_more = true;
};

}  // namespace jurnal
