// What both import runs (the text file and ADIF) hold and do alike: the thread's files and the
// path read, the reader over it, the counts, the commit before each event, the process manager
// the run is attached to, the load into an empty log without its keys, and the reasons the file
// could not be opened or the keys built. Each run reads, adds and commits in its own way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/result.h"
#include "exchange/commitbeforeevents.h"
#include "exchange/exchangerun.h"
#include "exchange/importtally.h"
#include "platform/processmanager.h"
#include "platform/recordsource.h"

namespace jurnal {

template <typename Reader>
class ImportRunBase : public RecordSource {
 public:
  ImportRunBase(const ImportRunBase&) = delete;
  ImportRunBase& operator=(const ImportRunBase&) = delete;

  // Opens the file for reading (false, with openError() set, when it is missing, not readable
  // or held by another run). rewind() opens it too when this was not called.
  bool openFile() {
    m_openError = m_reader.open(m_path);
    return m_openError.ok();
  }

  // Gives the process manager this run's source, step and percentage.
  void attach(ProcessManager& manager) {
    m_manager = &manager;
    attachRun(manager, *this);
  }

  // Attaches the run committing at the end of each time slice (setCommitBeforeEvents).
  void attachCommitting(ProcessManager& manager) {
    attach(manager);
    setCommitBeforeEvents(true);
  }
  // Stops the commits before events and finishes: what was added so far stays, committed,
  // whole contacts only.
  void finishCommitted() {
    setCommitBeforeEvents(false);
    finish();
  }

  // Handles the current record; false when the run cannot go on.
  virtual bool step() = 0;
  // Commits the adds made so far.
  virtual void commit() = 0;
  // Commits, builds the keys after a load without them, and releases the file.
  virtual void finish() = 0;
  // The share of the file read, by bytes.
  int percentage() const {
    return ProcessManager::percentOf(static_cast<qint64>(m_reader.position()),
                                     static_cast<qint64>(m_reader.size()));
  }

  // Load into an empty log without its keys and build them when the run finishes; set before
  // the run.
  void setLoadWithoutKeys(bool on) { m_allowBulk = on; }
  // While on, any event the application is about to deliver first commits the open
  // transaction, i.e. each time slice ends with a commit.
  void setCommitBeforeEvents(bool on) { m_commitBeforeEvents.setOn(on); }

  // True once the log refused a write: nothing more is added.
  bool stopped() const { return m_tally.stopped(); }
  std::uint64_t added() const { return m_tally.added(); }
  std::uint64_t failed() const { return m_tally.failed(); }
  std::uint64_t records() const { return m_reader.records(); }
  // Why the keys could not be built after a load into an empty log; empty when they were.
  const std::string& keyError() const { return m_keyError; }
  // Why the file could not be opened, or read to its end (systemFailure()); ok when it could.
  const Result& openError() const { return m_openError; }
  const Result& readError() const { return m_reader.error(); }
  const std::string& path() const { return m_path; }

 protected:
  // `files` must have JURNAL open for the run; `readerArgs` make the reader.
  template <typename... ReaderArgs>
  ImportRunBase(ThreadFiles& files, std::string path, ReaderArgs&&... readerArgs)
      : m_files(files),
        m_path(std::move(path)),
        m_reader(std::forward<ReaderArgs>(readerArgs)...) {}
  ~ImportRunBase() override = default;

  // The start of rewind(): commits what waits, opens the file unless it is open and `unread`
  // (kept so that no other run takes it in between), and into an empty log, when so set, loads
  // without the keys but `keptKey`. The keys are built at the end and need room then: without
  // it the load keeps them live, so a disk that fills stops it with its keys sound (the log
  // takes about 1.2 times the text, its keys and their copy in the write-ahead log as much
  // again). The log's file, or null when the file or the log is not open.
  JurnalFile* startReading(bool unread, std::string_view keptKey = {}) {
    commit();
    if (!(m_reader.isOpen() && unread) && !openFile()) return nullptr;
    JurnalFile* file = m_files.jurnalFile();
    if (file && m_allowBulk && !m_bulk)
      m_bulk = file->beginBulkLoad(m_reader.size() * 5 / 2, keptKey);
    return file;
  }

  // next(): the reader's next record into `record`.
  template <typename Record>
  Read readInto(Record& record) {
    if (m_reader.next(record)) return Read::Record;
    return m_reader.error().ok() ? Read::End : Read::Error;
  }

  // The end of finish(): builds the keys after a load without them. A failure leaves the
  // contacts without keys, which the next opening of the log reports and rebuilds, unless there
  // was no room for the keys: then the contacts of this load were taken out again, the log is
  // as before it, and this returns true. keyError() says why.
  bool buildKeysAfterLoad() {
    if (!m_bulk) return false;
    m_bulk = false;
    JurnalFile* file = m_files.jurnalFile();
    if (!file) return false;
    bool removed = false;
    if (const Result s = file->endBulkLoad(&removed); !s) m_keyError = s.text();
    if (removed) m_tally.fail(m_tally.dropAdded(), 1, m_keyError);
    return removed;
  }

  ThreadFiles& m_files;
  std::string m_path;
  Reader m_reader;
  ImportTally m_tally;
  CommitBeforeEvents m_commitBeforeEvents{[this] { return m_tally.pending() > 0; },
                                          [this] { commit(); }};
  ProcessManager* m_manager = nullptr;
  bool m_allowBulk = false;
  bool m_bulk = false;  // loading without the keys now
  Result m_openError;
  std::string m_keyError;
};

}  // namespace jurnal
