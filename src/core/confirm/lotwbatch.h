// The contacts not yet sent to LoTW (LOTW_QSL_SENT neither Y nor I, ignore) as one ADI file for
// TrustedQSL to sign and upload, and, once it reports success, the same contacts marked as sent
// (LOTW_QSL_SENT=Y, LOTW_QSLSDATE the day of the upload, UTC). A record carries only what the
// signature covers (CALL, QSO_DATE, TIME_ON, BAND, MODE, SUBMODE, FREQ, BAND_RX, FREQ_RX,
// PROP_MODE, SAT_NAME): the station's callsign and place come from the station location the
// operator chose in TrustedQSL. A contact without callsign, date, time, band or mode cannot be
// signed: it is left out, counted, and stays unsent.
//
// The batch remembers which contacts it holds and what it wrote for each, so marking touches
// exactly those: a contact added while the upload runs is not marked, nor one changed since it
// was written (it goes with the next upload), nor one removed meanwhile.
//   LotwBatch batch(file, "1.2.3");
//   if (Result r = batch.start(); !r) ...;
//   while (batch.step(2000)) progress(batch.position(), batch.size());
//   if (!batch.failure()) ...;  batch.adif() goes to tqsl when batch.count() > 0
//   LotwMarks marks; batch.markSent("20261213", marks);   // after tqsl exited with 0
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/adif/adifrecord.h"
#include "core/result.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class JurnalFile;

struct LotwMarks {
  std::int64_t marked = 0;   // now LOTW_QSL_SENT=Y
  std::int64_t changed = 0;  // changed after they were written: left unsent
  std::int64_t gone = 0;     // removed while the upload ran
};

class LotwBatch {
 public:
  LotwBatch(JurnalFile& file, std::string programVersion);
  LotwBatch(const LotwBatch&) = delete;
  LotwBatch& operator=(const LotwBatch&) = delete;

  // Looks at the log as it is now: contacts added after this are never part of the batch.
  Result start();
  // Writes up to `count` more unsent contacts; false when done or failed (failure()).
  bool step(int count);
  const Result& failure() const { return m_failure; }

  // The ADI text: header and one record a line.
  const std::string& adif() const { return m_adif; }
  // Contacts in the file, and contacts left out because they cannot be signed.
  std::int64_t count() const { return static_cast<std::int64_t>(m_sent.size()); }
  std::int64_t skipped() const { return m_skipped; }
  // Progress: the row id reached of the last one at start.
  std::int64_t position() const { return m_lastId; }
  std::int64_t size() const { return m_endId; }

  // Marks the next `count` contacts of the batch as sent on `date` (YYYYMMDD), in one
  // transaction; false when all are done or a write failed (markFailure(); the slices committed
  // before stay marked: those contacts were uploaded).
  bool markStep(std::string_view date, int count);
  const Result& markFailure() const { return m_markFailure; }
  const LotwMarks& marks() const { return m_marks; }
  std::int64_t markPosition() const { return static_cast<std::int64_t>(m_markAt); }
  // Every slice at once (the headless tool, tests).
  Result markSent(std::string_view date, LotwMarks& marks);

 private:
  // The record of one contact as it goes to tqsl; false when it cannot be signed.
  bool recordOf(std::int64_t id, AdifRecord& out);

  JurnalFile& m_file;
  std::string m_version;
  std::string m_adif;
  std::vector<std::pair<std::int64_t, std::size_t>> m_sent;  // contact, hash of its record
  std::int64_t m_skipped = 0;
  std::int64_t m_lastId = 0;
  std::int64_t m_endId = 0;
  bool m_done = false;
  Result m_failure;
  std::size_t m_markAt = 0;
  LotwMarks m_marks;
  Result m_markFailure;
  SqliteStatement m_next;
  AdifRecord m_kept, m_full, m_record;
  std::string m_line;
};

// What an exit code of tqsl's batch mode means (LotwExit1 ... LotwExit11; LotwExitOther for a
// code it does not document). 0 is success and has no text of its own.
MessageCode tqslExitMessage(int exitCode);

}  // namespace jurnal
