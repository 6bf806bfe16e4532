// What the exchange runs (text and ADIF, import and export) share: the exchange file's path,
// the reasons a file is refused, the log opened round a headless run, the drive slice by slice,
// the hand-over to the process manager, and the errors a headless run ends with.
#pragma once

#include <functional>
#include <string>

#include "core/messages.h"
#include "core/result.h"
#include "platform/processmanager.h"

namespace jurnal {

class ThreadFiles;

// The path of the exchange file in the folder of the log's files.
std::string exchangeFilePath();

// A headless exchange: JURNAL opened for `files` through its file manager while `body` runs,
// closed again after it. False, with the reason in `error`, when the log cannot be opened.
bool withJurnalOpen(ThreadFiles& files, std::string& error, const std::function<void()>& body);

// Runs `manager` to its end slice by slice: `progress` hears each new percentage, `afterSlice`
// (a commit) follows every slice.
void runToEnd(ProcessManager& manager, const std::function<void(int)>& progress,
              const std::function<void()>& afterSlice = {});

// Gives the process manager the run as its source, with the run's step and percentage.
template <typename Run>
void attachRun(ProcessManager& manager, Run& run) {
  manager.setSource(&run);
  manager.setStep([&run] { return run.step(); });
  manager.setPercentage([&run] { return run.percentage(); });
}

// An import without windows: the file is opened first (when it cannot be, nothing is opened and
// nothing added), the log round the run, which is driven to its end committing after every slice
// and finished; `collect` takes the counts while the log is open. The run's outcome, or Failed
// with `error` set when the file or the log would not open.
template <typename Run>
ProcessManager::Outcome runImportToEnd(
    ThreadFiles& files, Run& run, const std::function<void(int)>& progress, std::string& error,
    const std::function<void(ProcessManager::Outcome)>& collect) {
  if (!run.openFile()) {
    error = messageWith(MessageCode::ExchangeNotOpened, {run.path(), run.openError().text()});
    return ProcessManager::Outcome::Failed;
  }
  ProcessManager::Outcome outcome = ProcessManager::Outcome::Failed;
  const bool opened = withJurnalOpen(files, error, [&] {
    ProcessManager manager;
    run.attach(manager);
    run.setLoadWithoutKeys(true);
    runToEnd(manager, progress, [&run] { run.commit(); });
    run.finish();
    outcome = manager.outcome();
    collect(outcome);
  });
  return opened ? outcome : ProcessManager::Outcome::Failed;
}

// An export without windows into `path`: the log opened round a run made of `files` and `args`,
// which is driven to its end and finished; `collect` takes the run's counts while the log is
// open. The run's outcome, Failed when the last lines were not written or the log would not
// open, with `error` set (exportRunError).
template <typename Run, typename Collect, typename... Args>
ProcessManager::Outcome runExportToEnd(ThreadFiles& files, const std::string& path,
                                       const std::function<void(int)>& progress, std::string& error,
                                       const Collect& collect, const Args&... args) {
  ProcessManager::Outcome outcome = ProcessManager::Outcome::Failed;
  const bool opened = withJurnalOpen(files, error, [&] {
    Run run(files, args...);
    ProcessManager manager;
    run.attach(manager);
    runToEnd(manager, progress);
    const bool written = run.finish();
    outcome = manager.outcome();
    collect(run);
    error =
        exportRunError(path, run.openError(), written, run.writeError(), run.readError(), outcome);
  });
  return opened ? outcome : ProcessManager::Outcome::Failed;
}

// The error an import run that read `path` ends with: a read error when the run failed, else the
// keys not built (`keyError`), else none.
std::string importRunError(const std::string& path, ProcessManager::Outcome outcome,
                           const Result& readError, const std::string& keyError);

// The error an export run into `path` ends with, its outcome made Failed when the last lines
// were not written: the file not opened, a write refused, the log not read, or none.
std::string exportRunError(const std::string& path, const Result& openError, bool written,
                           const Result& writeError, const std::string& readError,
                           ProcessManager::Outcome& outcome);

}  // namespace jurnal
