// One run of the text import into a thread's JURNAL: jurnal.txt read record by record, each
// converted into a contact and added; the percentage by bytes read. Adds are committed in one
// transaction per time slice: the transaction is closed before the event loop hands any event
// to anyone, so the other windows never wait for the import's write lock. The first add or
// commit that fails (a full disk, a log that refuses writes) stops the run: what was committed
// is then a prefix of the file, and the summary names the line to start again from and why.
// Headless, into an empty log, the contacts may be loaded without the keys, built once at the end
// (a sort per key instead of a tree insert per contact and key); not under windows: the build is
// one long step, and a window opening the log meanwhile would find its keys missing and rebuild
// them under the load. zagruzka drives it under the progress window; jurnal-cli drives the same run
// without windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QObject>

#include "core/jurnaltxt/textimport.h"
#include "exchange/importrunbase.h"
#include "platform/processmanager.h"

namespace jurnal {

class ThreadFiles;

class ImportRun final : public QObject, public ImportRunBase<TextImport> {
  Q_OBJECT

 public:
  // `files` must have JURNAL open for the run; `path` is the exchange file.
  ImportRun(ThreadFiles& files, std::string path, QObject* parent = nullptr);
  ~ImportRun() override;

  // RecordSource: each record of the file lands in the thread's TXT buffer.
  bool rewind() override;
  Read next() override;

  // Converts the current record and adds the contact. False when the add failed or JURNAL is
  // not open: the run stops there.
  bool step() override;
  // Commits the adds made so far. A failed commit loses the adds since the last one and stops
  // the run (the attached process manager is cancelled).
  void commit() override;
  void finish() override;
  // True while contacts are loaded into an empty log without its keys: finish() then builds
  // them, which takes a while for a large file.
  bool loadingWithoutKeys() const { return m_bulk; }

  // Line of jurnal.txt (from 1) to start again from after a failure: every record before it
  // was added, none from it on.
  std::uint64_t firstFailedLine() const { return m_tally.stopNumber(); }
  const std::string& firstFailure() const { return m_tally.stopReason(); }
  // Lines that are no contact the log can hold (see txtToContact()): skipped, the run goes on.
  std::uint64_t refused() const { return m_refused; }
  std::uint64_t firstRefusedLine() const { return m_firstRefusedLine; }
  const std::string& firstRefusal() const { return m_firstRefusal; }
  // Contacts added whose texts had control characters blanked, whose date rolled over.
  std::uint64_t controlsReplaced() const { return m_controlsReplaced; }
  std::uint64_t datesRolledOver() const { return m_datesRolledOver; }
  // The last line of the file, cut off in the middle of a record, that was not added; 0: none.
  std::uint64_t tornLine() const { return m_tornLine ? m_tornLine : m_reader.tornLine(); }

 private:
  void stop(std::uint64_t count, std::uint64_t line, const std::string& text);
  // The counts of the adds just made durable move from pending to the totals.
  void keepPendingCounts();

  std::uint64_t m_tornLine = 0;  // kept when the reader closes
  int m_year = 2000;  // the current year, read once per run for the century window of dates
  std::uint64_t m_refused = 0;
  std::uint64_t m_firstRefusedLine = 0;
  std::string m_firstRefusal;
  std::uint64_t m_controlsReplaced = 0;
  std::uint64_t m_datesRolledOver = 0;
  std::uint64_t m_pendingControls = 0;  // of the adds in the open transaction
  std::uint64_t m_pendingRolledOver = 0;
};

struct ImportResult {
  ProcessManager::Outcome outcome = ProcessManager::Outcome::NoRecords;
  std::uint64_t added = 0;
  std::uint64_t failed = 0;
  std::uint64_t firstFailedLine = 0;  // the line to start again from; 0 when nothing failed
  std::uint64_t tornLine = 0;
  std::string error;          // why the file could not be read, or the keys built; else empty
  std::string failures;       // the summary of a stopped run or a torn last line, else empty
  std::uint64_t refused = 0;  // lines that are no contact, skipped
  std::uint64_t firstRefusedLine = 0;
  std::string firstRefusal;
  std::uint64_t controlsReplaced = 0;  // contacts added with control characters blanked
  std::uint64_t datesRolledOver = 0;   // contacts added whose date rolled over
};

// What went wrong, for the user (Russian): where the run stopped and why, how many contacts
// were added and the line to start again from; a torn last line; then, a sentence a line, the
// lines refused with the first of them, the contacts whose control characters were blanked
// and those whose date rolled over. Empty when there is nothing to say.
std::string importFailureText(const ImportRun& run);

// The whole import without windows, in the same slices and with the same code as on screen,
// committing after every slice; into an empty log without the keys, built at the end. JURNAL
// is opened and closed through its file manager.
// `path` is the file read, jurnal.txt in the log's folder when empty.
ImportResult runImportHeadless(ThreadFiles& files, const std::function<void(int)>& progress = {},
                               const std::string& path = {});

}  // namespace jurnal
