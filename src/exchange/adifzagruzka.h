// AdifZagruzka, "Импорт из ADIF...": asks the file (ADI or ADX), then adds its records to the
// log under the progress window "Processing Records" with Cancel, on the frame's own thread,
// duplicates skipped, and ends with the summary as a notice: contacts added, duplicates
// skipped, failures, and the first failing record with its reason.
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <memory>

#include "platform/procedure.h"
#include "platform/processmanager.h"
#include "platform/progresswindow.h"


namespace jurnal {

class AdifImportRun;

class AdifZagruzka final : public Procedure {
  Q_OBJECT

 public:
  explicit AdifZagruzka(ContextPtr context);
  ~AdifZagruzka() override;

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
  void fileChosen(const QString& path);
  void runEnded(ProcessManager::Outcome outcome);

  std::unique_ptr<AdifImportRun> m_run;
  QPointer<ProcessManager> m_manager;
  QPointer<ProgressWindow> m_window;
  QPointer<QFileDialog> m_chooser;
  bool m_jurnalOpen = false;
};

}  // namespace jurnal
