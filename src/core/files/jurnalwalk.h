// A walk over one selection of the log into a thread's JURNAL buffer, as the text export, the
// ADIF export and the reports walk it: block reading ("quick scan") on for the whole walk, and
// a read error told apart from the end of the selection.
#pragma once

#include <cstdint>
#include <memory>

#include "core/files/jurnalkeys.h"
#include "core/result.h"

namespace jurnal {

class JurnalScan;
class ThreadFiles;

class JurnalWalk final {
 public:
  enum class Step { Record, End, Error };

  JurnalWalk();
  ~JurnalWalk();

  // Starts over at the beginning of `sel` in the log open in `files`; false when it is not open.
  bool start(ThreadFiles& files, const JurSelection& sel);
  // The next record into the thread's JURNAL buffer. Error: error() holds the storage engine's
  // message.
  Step next();
  // Lets go of the walk.
  void reset();

  // The row id of the record last read.
  std::int64_t id() const { return m_id; }
  const Result& error() const { return m_error; }

 private:
  ThreadFiles* m_files = nullptr;
  std::unique_ptr<JurnalScan> m_scan;
  std::int64_t m_id = 0;
  Result m_error;
};

}  // namespace jurnal
