// Adding ADIF records to the open log: each record becomes a contact with its kept fields,
// unless the log already has it. A contact is already in the log when one there has the same
// callsign (any case, or none on both), date, band and start minute, and the same mode where
// both have one. In a log with contacts the check reads each date's contacts (callsign and
// minute) once and keeps them, at most 32 MiB, so that a record costs one read by row id when
// it has a candidate and none when it has not.
//
// How to call it (the station's "logged" messages, one import):
//   JurnalFile& file = *files.jurnalFile();            // open read/write
//   const auto records = parseAdi(adiText);            // core/adif/adireader.h
//   AdifAddResult r = addAdifRecords(file, records);   // r.added, r.duplicates, r.failed,
//                                                      // r.firstFailedRecord (from 1),
//                                                      r.firstFailure
// addAdifRecords() commits its own transaction unless the caller holds one. For long runs use
// AdifAdder record by record inside the caller's transactions.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/adif/adifcontact.h"
#include "core/adif/adifrecord.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class JurnalFile;

struct AdifAddResult {
  std::uint64_t added = 0;
  std::uint64_t duplicates = 0;
  std::uint64_t failed = 0;
  std::uint64_t firstFailedRecord = 0;  // number of the record in the input (from 1), 0 when none
  Result firstFailure;                  // why it failed
};

class AdifAdder {
 public:
  // Failed: the record is no contact; StoreFailed: the log refused the write (a full disk, an
  // I/O error), which every later record would meet too.
  enum class Outcome { Added, Duplicate, Failed, StoreFailed };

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
  Outcome add(const AdifRecord& record, Result& why, std::int64_t* newId = nullptr);
  // After an add: whether control characters in the contact's texts became blanks.
  bool controlsReplaced() const { return m_contact.controlsReplaced; }

 private:
  // A contact of a date in the log that the duplicate check may have to read: the callsign
  // key's value hashed, the start minute, the row id.
  struct DayContact {
    std::uint32_t call;
    std::int32_t minute;
    std::int64_t id;
    bool operator<(const DayContact& other) const {
      return call != other.call ? call < other.call : minute < other.minute;
    }
  };
  // The contacts of one date, ordered by callsign hash and minute, and those added since the
  // last merge, in the order added.
  struct Day {
    std::vector<DayContact> contacts;
    std::vector<DayContact> added;
    std::uint64_t lastUse = 0;
  };

  bool prepare(Result& why);
  bool isDuplicate(const AdifContact& c);
  // Whether the log matches `c` where the callsign key's value is m_call: in a loaded log by the
  // contacts of the record's date read once (one read of the date key per date, kept while the
  // log is not changed by anyone else), then one read by row id per candidate of the same
  // callsign and minute.
  bool isDuplicateByDay(const AdifContact& c);
  // The same by the contacts of the record's callsign and date, read for this record alone.
  bool isDuplicateByCall(const AdifContact& c);
  Day* day(std::int32_t date);
  void forgetDays();
  void rememberAdded(const AdifContact& c, std::int64_t id);
  // Notes the log's state after this adder's own writes; a later difference is a change made
  // by someone else, after which the dates read are read again.
  void noteOwnWrites();
  // The filter of callsigns and dates added during a load into an empty log: false means
  // certainly not seen; true, perhaps.
  bool seenBefore(const JurnalRecord& rec, bool remember);

  JurnalFile& m_file;
  AdifContact m_contact;
  bool m_emptyLog = false;
  bool m_prepared = false;
  SqliteStatement m_byCall;
  SqliteStatement m_noCall;
  SqliteStatement m_byId;
  SqliteStatement m_dayContacts;
  SqliteStatement m_dataVersion;
  std::vector<std::uint64_t> m_filter;
  std::string m_call;
  std::unordered_map<std::int32_t, Day> m_days;
  std::size_t m_dayContactCount = 0;
  std::uint64_t m_uses = 0;
  std::int64_t m_ownChanges = -1;
  std::int64_t m_version = -1;
};

// Adds `records` (numbered from 1) to the open log.
AdifAddResult addAdifRecords(JurnalFile& file, const std::vector<AdifRecord>& records);

}  // namespace jurnal
