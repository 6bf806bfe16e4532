// Adding ADIF records to the open log: each record becomes a contact with its kept fields,
// unless the log already has it. A contact is already in the log when one there has the same
// callsign (any case), date, band and start minute, and the same mode where both have one.
//
// How to call it (the station's "logged" messages, one import):
//   JurnalFile& file = *files.jurnalFile();            // open read/write
//   const auto records = parseAdi(adiText);            // core/adireader.h
//   AdifAddResult r = addAdifRecords(file, records);   // r.added, r.duplicates, r.failed,
//                                                      // r.firstFailedRecord (from 1),
//                                                      r.firstFailure
// addAdifRecords() commits its own transaction unless the caller holds one. For long runs use
// AdifAdder record by record inside the caller's transactions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/adifcontact.h"
#include "core/adifrecord.h"
#include "core/sqlitestatement.h"

namespace jurnal {

class JurnalFile;

struct AdifAddResult {
  std::uint64_t added = 0;
  std::uint64_t duplicates = 0;
  std::uint64_t failed = 0;
  std::uint64_t firstFailedRecord = 0;  // number of the record in the input (from 1), 0 when none
  std::string firstFailure;             // why it failed (Russian)
};

class AdifAdder {
 public:
  enum class Outcome { Added, Duplicate, Failed };

  explicit AdifAdder(JurnalFile& file);
  ~AdifAdder();
  AdifAdder(const AdifAdder&) = delete;
  AdifAdder& operator=(const AdifAdder&) = delete;

  // An empty log loaded without its keys but the date key (beginBulkLoad(loadKey())): fields
  // left from contacts removed by other programs go first, the adds skip the per-contact check
  // for them, and the log is asked for a duplicate only when a filter of fixed size (16 MiB)
  // has seen the callsign and date before. Set before the first add.
  void setLoadingEmptyLog(bool on);
  // The key a load without keys must keep for the duplicate check.
  static const char* loadKey();

  // Adds one record; `why` says why it failed, `newId` receives the contact's row id.
  Outcome add(const AdifRecord& record, std::string& why, std::int64_t* newId = nullptr);
  // After an add: whether control characters in the contact's texts became blanks.
  bool controlsReplaced() const { return m_contact.controlsReplaced; }

 private:
  bool prepare(std::string& why);
  bool isDuplicate(const AdifContact& c);
  // The filter of callsigns and dates added during a load into an empty log: false means
  // certainly not seen; true, perhaps.
  bool seenBefore(const JurnalRecord& rec, bool remember);

  JurnalFile& m_file;
  AdifContact m_contact;
  bool m_emptyLog = false;
  bool m_prepared = false;
  SqliteStatement m_byCall;
  std::vector<std::uint64_t> m_filter;
  std::string m_call;
};

// Adds `records` (numbered from 1) to the open log.
AdifAddResult addAdifRecords(JurnalFile& file, const std::vector<AdifRecord>& records);

}  // namespace jurnal
