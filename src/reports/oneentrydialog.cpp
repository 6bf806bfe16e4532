// The one-entry report dialog's window: layout, entry, buttons, tab order and focus.
#include "reports/oneentrydialog.h"

#include <QLineEdit>

namespace jurnal {

OneEntryDialog::OneEntryDialog(const QString& name, const QString& reportName, ContextPtr context)
    : ReportDialog(name, reportName, std::move(context)) {}

// The layout object is dropped on return while the window keeps the widgets. setMaxLength runs
// before setText, so a longer text is cut to maxLength characters, and each editingFinished writes
// the entry's text to its global at once.
QWidget* OneEntryDialog::createOneEntryWindow(const WindowTable& table, const char* entryName,
                                              int maxLength, const QString& text) {
  const WindowLayout layout(table);
  m_entry = layout.get<QLineEdit>(entryName);
  m_entry->setMaxLength(maxLength);
  m_entry->setText(text);
  connect(m_entry, &QLineEdit::editingFinished, this, &OneEntryDialog::storeEntries);
  return wireWindow(layout, {m_entry}, {m_entry});
}

}  // namespace jurnal
