// Confirmations from a LoTW report (lotwreport.adi) or an eQSL inbox file matched to the logged
// contacts and marked on them. A confirmation matches a contact with the same callsign (upper
// case, portable forms compared whole), the same band, a start within 30 minutes either side,
// and the same mode, or when no contact has that mode, the same mode group (CW, phone, data;
// a contact without a mode matches any). One candidate is marked; of several the nearest in
// time with the exact mode is marked and the case counted as ambiguous; a confirmation that
// matches nothing changes nothing and is written to unmatched-YYYYmmdd-HHMMSS.adi in the data
// folder, as is a record that cannot be matched at all (no callsign, no band, no date, a time
// such as 2460). Marks are fields kept beside the contact: LOTW_QSL_RCVD=Y and LOTW_QSLRDATE,
// or EQSL_QSL_RCVD=Y, EQSL_QSLRDATE and EQSL_AG. The report's DXCC, CQZ and ITUZ replace the
// resolved place (never one an imported file brought); its GRIDSQUARE, CNTY and IOTA fill the
// contact's when it has none. A contact already marked is left as it is, so a report imported
// twice changes nothing the second time.
//
// Each candidate list is one read of the callsign key of the log, never a walk through it, and
// only between the lowest and highest row id of the contacts of the days in reach: contacts are
// mostly logged in time order, so a callsign worked a hundred times yields the few of those days
// (the bounds are read from the date key, once per date and slice).
// The run goes in slices (step), each one transaction, for the progress window and the CLI:
//   ConfirmationImport run(file, dataFolder);
//   if (Result r = run.start(path); !r) ...;      // unreadable input, not a report
//   while (run.step(2000)) progress(run.position(), run.size());
//   Result done = run.finish();                     // writes the unmatched file
//   run.summaryText();                              // "N подтверждено, D уже было, ..."
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/adif/adifrecord.h"
#include "core/adif/modegroup.h"
#include "core/result.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class AdifFileReader;
class JurnalFile;

struct ConfirmationCounts {
  std::int64_t confirmed = 0;     // marked now, one candidate
  std::int64_t already = 0;       // the contact had the mark before
  std::int64_t ambiguous = 0;     // several candidates: the nearest exact one marked
  std::int64_t unmatched = 0;     // no candidate, a record that cannot be matched, a contact gone
  std::int64_t notMatchable = 0;  // of unmatched: no callsign, band, date or time
  std::int64_t notConfirmed = 0;  // LoTW records of contacts not confirmed yet (left alone)
};

class ConfirmationImport {
 public:
  ConfirmationImport(JurnalFile& file, std::string dataFolder);
  ~ConfirmationImport();
  ConfirmationImport(const ConfirmationImport&) = delete;
  ConfirmationImport& operator=(const ConfirmationImport&) = delete;

  // Opens the report (.adi, .adif or .adx). Fails when it cannot be read or holds no ADIF
  // record (an HTML page saved under the name): then nothing is changed.
  Result start(const std::string& path);
  // Matches and marks up to `count` confirmations in one transaction; false when done or
  // failed (failure()).
  bool step(int count);
  // Writes the unmatched records (when there are any) and closes the report.
  Result finish();

  const Result& failure() const { return m_failure; }
  const ConfirmationCounts& counts() const { return m_counts; }
  // The unmatched file written by finish() ("" when none).
  const std::string& unmatchedPath() const { return m_unmatchedPath; }
  // The header's APP_LoTW_LASTQSL ("" when none): where the next query starts.
  const std::string& lastQsl() const { return m_lastQsl; }
  // The summary the user sees (Russian).
  std::string summaryText() const;
  std::uint64_t position() const;
  std::uint64_t size() const;

 private:
  struct Candidate;
  void handle(const AdifRecord& rec);
  void mark(const AdifRecord& rec, bool lotw, const Candidate& c, bool ambiguous);
  void keepUnmatched(const AdifRecord& rec);
  // The lowest and highest row id of the contacts of `date` ({1, 0} when it has none).
  std::pair<std::int64_t, std::int64_t> rowSpan(std::int32_t date);

  JurnalFile& m_file;
  std::string m_folder;
  std::string m_path;
  std::unique_ptr<AdifFileReader> m_reader;
  AdifRecord m_record;
  bool m_headerSeen = false;
  bool m_lotwFile = false;
  bool m_done = false;
  bool m_quickScan = false;
  Result m_failure;
  ConfirmationCounts m_counts;
  std::string m_lastQsl;
  std::string m_unmatched;  // ADI records not matched, one a line
  std::string m_unmatchedPath;
  std::string m_today;  // YYYYMMDD (UTC): the received date when a record gives none
  SqliteStatement m_byCall, m_daySpan;
  std::unordered_map<std::int32_t, std::pair<std::int64_t, std::int64_t>> m_spans;  // by date
  std::int64_t m_spansVersion = -1;  // the log's data version the spans were read at
};

}  // namespace jurnal
