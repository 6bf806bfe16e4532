// One run of the ADIF import into a thread's JURNAL: an ADI or ADX file read record by record,
// each record added with its kept fields unless the log has the contact already; the
// percentage by bytes read. Records that cannot be contacts (no QSO_DATE, neither CALL nor
// QSO_DATE) are counted as failures with the number of the first and the run goes on; a write
// the log refuses (a full disk) stops the run, the adds not yet committed counted as failures. Adds
// are committed as the text import commits them: once per time slice, before the event loop hands
// any event to anyone. Headless, into an empty log, the contacts are loaded without the keys but
// the date key, which the duplicate check reads; the others are built at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QObject>

#include "core/adif/adifadder.h"
#include "core/adif/adiffilereader.h"
#include "core/result.h"
#include "exchange/importrunbase.h"
#include "platform/processmanager.h"

namespace jurnal {

class ThreadFiles;

class AdifImportRun final : public QObject, public ImportRunBase<AdifFileReader> {
  Q_OBJECT

 public:
  AdifImportRun(ThreadFiles& files, std::string path, AdifForm form, QObject* parent = nullptr);
  ~AdifImportRun() override;

  bool rewind() override;
  Read next() override;

  // Adds the current record (or counts it as a duplicate or failure); false only when JURNAL
  // is not open.
  bool step() override;
  void commit() override;
  void finish() override;

  std::uint64_t duplicates() const { return m_duplicates; }
  std::uint64_t firstFailedRecord() const { return m_tally.firstFailed(); }
  const std::string& firstFailure() const { return m_tally.firstFailure(); }
  // Contacts added whose texts had control characters blanked.
  std::uint64_t controlsReplaced() const { return m_controlsReplaced; }
  // The log refused a write: the run stopped at stopRecord() for stopReason().
  std::uint64_t stopRecord() const { return m_tally.stopNumber(); }
  const std::string& stopReason() const { return m_tally.stopReason(); }

 private:
  AdifRecord m_record;
  std::unique_ptr<AdifAdder> m_adder;
  Result m_why;
  std::uint64_t m_stepped = 0;  // the record the last step took
  std::uint64_t m_duplicates = 0;
  std::uint64_t m_controlsReplaced = 0;
};

struct AdifImportResult {
  ProcessManager::Outcome outcome = ProcessManager::Outcome::NoRecords;
  std::uint64_t added = 0;
  std::uint64_t duplicates = 0;
  std::uint64_t failed = 0;
  std::uint64_t firstFailedRecord = 0;
  std::string firstFailure;
  std::string error;  // why the file could not be read, the run stopped or the keys were not
                      // built; else empty
  std::uint64_t controlsReplaced = 0;  // contacts added with control characters blanked
};

// The counts of the run for the user (added, duplicates skipped, failures), with the first
// failure on a line of its own.
std::string adifImportNotice(const AdifImportRun& run);
// "импорт остановлен на записи N: reason", or "" when the run did not stop.
std::string adifImportStopText(const AdifImportRun& run);

AdifImportResult runAdifImportHeadless(ThreadFiles& files, const std::string& path, AdifForm form,
                                       const std::function<void(int)>& progress = {});

}  // namespace jurnal
