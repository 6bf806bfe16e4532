// The one-entry report dialog's window: layout, entry, buttons, tab order and focus.
#include "reports/oneentrydialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogbuttons.h"

namespace jurnal {

OneEntryDialog::OneEntryDialog(const QString& name, const QString& reportName, ContextPtr context)
    : ReportDialog(name, reportName, std::move(context)) {}

QWidget* OneEntryDialog::createOneEntryWindow(const WindowDesc& windowDesc,
                                              std::span<const ControlDesc> controls,
                                              const char* entryName, int maxLength,
                                              const QString& text) {
  const WindowLayout layout(windowDesc, controls);
  QWidget* window = layout.window();
  m_entry = layout.get<QLineEdit>(entryName);
  m_entry->setMaxLength(maxLength);
  m_entry->setText(text);
  connect(m_entry, &QLineEdit::editingFinished, this, &OneEntryDialog::storeEntries);
  const auto [ok, cancel] = dialogButtons(layout);
  connectButtons(window, ok, cancel, {m_entry});
  setTabChain({m_entry, ok, cancel});
  m_entry->setFocus();
  window->setFocusProxy(m_entry);
  return window;
}

}  // namespace jurnal
