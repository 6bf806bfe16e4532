// One run of the text export over a thread's JURNAL: the log walked in date order (JUR:INDEX),
// one line of jurnal.txt written per contact, the percentage estimated on JUR:DATE between the
// first and the last date of the log. Vyvod drives it under the progress window; jurnal-cli
// drives the same run without windows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "exchange/exchangerun.h"
#include "exchange/exportrunbase.h"
#include "platform/processmanager.h"

namespace jurnal {

class ThreadFiles;

class ExportRun final : public ExportRunBase {
 public:
  // `files` must have JURNAL open for the run; `path` is the exchange file.
  ExportRun(ThreadFiles& files, std::string path);
  ~ExportRun() override;

  // RecordSource: takes jurnal.txt exclusively and empties it (false, with openError() set,
  // when another program holds it: then nothing is written), sets the estimator's limits and
  // starts the walk; each contact lands in the thread's JURNAL buffer.
  bool rewind() override;

  // Writes the line of the current contact; false stops the run (writeError() says why).
  bool step() override;
  // Writes what is buffered and releases the file; false when the last lines failed.
  bool finish();

  std::uint64_t linesWritten() const { return m_writer.linesWritten(); }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

struct ExportResult {
  ProcessManager::Outcome outcome = ProcessManager::Outcome::NoRecords;
  std::uint64_t lines = 0;
  std::string error;  // empty when the run succeeded or there was no contact
};

// The whole export without windows, in the same slices and with the same code as on screen.
// JURNAL is opened and closed through its file manager; jurnal.txt is created by the run.
// `progress` hears each new percentage. `path` is the file written, jurnal.txt in the log's folder
// when empty.
ExportResult runExportHeadless(ThreadFiles& files, const std::function<void(int)>& progress = {},
                               const std::string& path = {});

}  // namespace jurnal
