// What both export runs (the text file and ADIF) hold and do alike: the thread's files, the
// writer of the file, the walk over the log in date order with the percentage estimated on the
// date between the first and the last contact of the range, and the reasons the file could not
// be opened or written or the log read. Each run writes its own header, records and end.
#pragma once

#include <cstdint>
#include <string>

#include "core/files/jurnalkeys.h"
#include "core/files/jurnalwalk.h"
#include "core/jurnaltxt/textexport.h"
#include "platform/processmanager.h"
#include "platform/progressestimator.h"
#include "platform/recordsource.h"

namespace jurnal {

class JurnalStore;
class ThreadFiles;

class ExportRunBase : public RecordSource {
 public:
  ExportRunBase(const ExportRunBase&) = delete;
  ExportRunBase& operator=(const ExportRunBase&) = delete;

  // Gives the process manager this run's source, step and percentage.
  void attach(ProcessManager& manager);

  // RecordSource: each contact of the walk lands in the thread's JURNAL buffer.
  Read next() override;

  // Writes the current contact; false stops the run (writeError() says why).
  virtual bool step() = 0;
  int percentage() const;

  const Result& openError() const { return m_openError; }
  const Result& writeError() const { return m_writeError; }
  const std::string& readError() const { return m_readError; }

 protected:
  // `files` must have JURNAL open for the run.
  explicit ExportRunBase(ThreadFiles& files);
  ~ExportRunBase() override;

  // The start of rewind(): the errors of a former run cleared, then the file at `path` taken
  // exclusively and emptied, once per run, even when the log is empty. The log's file, or null
  // when the log is not open or the file cannot be taken (openError() says why).
  JurnalStore* openForWriting(const std::string& path);
  // The end of rewind(): the estimator's limits from the range's first and last contact, and
  // the walk over the range started.
  bool startWalk(JurnalStore& file, const JurSelection& range);
  // True, with readError() set, when a read of `file` failed since its failures were `before`.
  bool readFailed(const JurnalStore& file, std::uint64_t before);
  // Writes `line`; false, with writeError() set, when the file refused it.
  bool writeLine(const std::string& line);
  // The start and the end of finish(): the walk stopped; true while the file is open and
  // nothing failed, so a closing part may still be written.
  bool stopWalk();
  // The file closed; false when its last lines failed.
  bool closeFile();

  ThreadFiles& m_files;
  TextExport m_writer;
  JurnalWalk m_walk;
  Result m_writeError;

 private:
  ProgressEstimator m_estimator{ProgressEstimator::Kind::Numeric};
  Result m_openError;
  std::string m_readError;
};

}  // namespace jurnal
