// AdifVyvod, "Экспорт в ADIF...": asks the period with the period dialog (an empty date leaves
// that end open), then the file (ADI or ADX, by the chosen name's extension), then writes the
// contacts of the period under the progress window "Processing Records" with Cancel, on a
// logical thread of its own, and ends with a notice of what was written.
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <memory>

#include "platform/procedure.h"
#include "platform/processmanager.h"
#include "platform/progresswindow.h"


namespace jurnal {

class AdifExportRun;

class AdifVyvod final : public Procedure {
  Q_OBJECT

 public:
  explicit AdifVyvod(ContextPtr context);
  ~AdifVyvod() override;

  ProcessManager* processManager() const { return m_manager; }
  ProgressWindow* progressWindow() const { return m_window; }
  QFileDialog* fileDialog() const { return m_chooser; }

 protected:
  bool openFiles() override;
  void closeFiles() override;
  QWidget* createWindow() override;
  void windowOpened() override;
  bool queryClose() override;

 private:
  void periodChosen(Response response);
  void fileChosen(const QString& path);
  void runEnded(ProcessManager::Outcome outcome);

  std::unique_ptr<AdifExportRun> m_run;
  QPointer<ProcessManager> m_manager;
  QPointer<ProgressWindow> m_window;
  QPointer<QFileDialog> m_chooser;
  bool m_jurnalOpen = false;
};

}  // namespace jurnal
