// What the three report parameter dialogs share: placement, OK runs the
// report on the dialog's own thread and closes the dialog when it returns, the cancel button
// and Escape close it without a report. Values reach their globals when an entry is left.
#pragma once

#include <QPointer>
#include <QPushButton>

#include "platform/procedure.h"

class QLineEdit;

namespace jurnal {

class WindowLayout;

class ReportDialog : public Procedure {
  Q_OBJECT

 public:
  ReportDialog(const QString& name, const QString& reportName, ContextPtr context);

  const QString& reportName() const { return m_reportName; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }

  // OK: store the entries, run the report and wait for it, then close. Without a report name
  // OK stores the entries and closes with the response Completed.
  void accept();
  // Cancel / Выход: close without a report.
  void reject();

 protected:
  // Copies every entry's text into its global (the entry was left).
  virtual void storeEntries() = 0;
  // After storeEntries() on OK: false keeps the dialog open without a report (the dialog has
  // said what is wrong).
  virtual bool entriesUsable() { return true; }

  // The laid-out window made ready: OK and the cancel button (OKBUTTON and CANCELBUTTON of its
  // table), Enter in one of `entries` (OK) and Escape (cancel), the tab order through `tabOrder`
  // then OK and cancel, and the focus on the first of `tabOrder`.
  QWidget* wireWindow(const WindowLayout& layout, const QList<QWidget*>& tabOrder,
                      const QList<QLineEdit*>& entries);

 private:
  QString m_reportName;
  QPointer<QPushButton> m_ok;
  QPointer<QPushButton> m_cancel;
  bool m_reportRunning = false;
};

}  // namespace jurnal
