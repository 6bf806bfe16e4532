// A walk over records, one at a time, for the process manager: a report's selection of the
// log, the lines of a text file, any sequence a long job steps through.
#pragma once

#include "core/files/jurnalwalk.h"

namespace jurnal {

class RecordSource {
 public:
  enum class Read { Record, End, Error };

  virtual ~RecordSource() = default;

  // Starts the walk from the beginning; false when it cannot be started (the source has
  // reported why).
  virtual bool rewind() = 0;

  // Makes the next record current. Error ends the walk as cancelled; the source reports it.
  virtual Read next() = 0;

 protected:
  // The next step of a walk over the log, as next() returns it.
  static Read readFrom(JurnalWalk& walk) {
    switch (walk.next()) {
      case JurnalWalk::Step::Record:
        return Read::Record;
      case JurnalWalk::Step::End:
        return Read::End;
      case JurnalWalk::Step::Error:
        break;
    }
    return Read::Error;
  }
};

}  // namespace jurnal
