// The progress procedure every exchange runs under (text and ADIF, export and import): a
// window of its own, centred, without a close box, showing "Processing Records" while a
// process manager walks the records; JURNAL held open on the procedure's thread; closing the
// window while the walk runs is a Cancel, and the run then ends itself.
#pragma once

#include <cstdint>
#include <functional>

#include <QPointer>

#include "core/messages.h"
#include "platform/procedure.h"
#include "platform/processmanager.h"
#include "platform/progresswindow.h"

namespace jurnal {

class ExportRunBase;

class ExchangeProcedure : public Procedure {
  Q_OBJECT

 public:
  ProcessManager* processManager() const { return m_manager; }
  ProgressWindow* progressWindow() const { return m_window; }
  // Hides the progress window (while a file is asked, or once the walk has ended).
  void hideProgress();

 protected:
  ExchangeProcedure(const QString& name, ContextPtr context);

  // Opens JURNAL on the procedure's thread.
  bool openFiles() override;
  // Stops the walk, lets the run finish (finishRun) and releases JURNAL.
  void closeFiles() override;
  QWidget* createWindow() override;
  bool queryClose() override;

  // Creates the process manager, lets `attach` hand it the run, shows the progress window and
  // starts the walk; runEnded follows when it ends.
  void startRun(const std::function<void(ProcessManager&)>& attach);
  // The run writes or commits what it holds and lets go of it; it must not outlive JURNAL.
  virtual void finishRun() = 0;
  virtual void runEnded(ProcessManager::Outcome outcome) = 0;
  // Ends the procedure once the walk has ended: Completed when the walk completed and the run
  // held nothing else back (`sound`), else Cancelled.
  void finishAfter(ProcessManager::Outcome outcome, bool sound = true);
  // The notice of an export that failed: its file not opened (`notOpened` with the file and
  // why), a line not written (`writeFailed` with the file, why and the `count` written before;
  // `written` is what the run's finish answered), or the log not read. False when none failed.
  static bool exportFailed(const ExportRunBase& run, bool written, ProcessManager::Outcome outcome,
                           const QString& file, std::uint64_t count, MessageCode notOpened,
                           MessageCode writeFailed);

 private:
  QPointer<ProcessManager> m_manager;
  QPointer<ProgressWindow> m_window;
  bool m_jurnalOpen = false;
};

}  // namespace jurnal
