// A report parameter dialog with one entry and the buttons OK and Cancel: the diploma's and the
// callsign's. The entry shows its global's value, has the focus, hands its text to the global
// when left, and the tab goes from it to OK and Cancel.
#pragma once

#include <span>

#include "platform/windowlayout.h"
#include "reports/reportdialog.h"

class QLineEdit;

namespace jurnal {

class OneEntryDialog : public ReportDialog {
  Q_OBJECT

 public:
  OneEntryDialog(const QString& name, const QString& reportName, ContextPtr context);

  QLineEdit* entry() const { return m_entry; }

 protected:
  // The window laid out from `table`, whose entry is `entryName` and buttons OKBUTTON and
  // CANCELBUTTON; the entry takes up to `maxLength` characters and shows `text`.
  QWidget* createOneEntryWindow(const WindowTable& table, const char* entryName, int maxLength,
                                const QString& text);

  QLineEdit* m_entry = nullptr;
};

}  // namespace jurnal
