// Report parameter dialogs: window settings and the OK / cancel steps.
#include "reports/reportdialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include "core/settings/globals.h"
#include "platform/dialogbuttons.h"
#include "platform/runtime.h"
#include "platform/windowlayout.h"

namespace jurnal {

ReportDialog::ReportDialog(const QString& name, const QString& reportName, ContextPtr context)
    : Procedure(name, std::move(context)), m_reportName(reportName) {
  setResizable(false);
  // No system menu, so no close box: the dialog ends through its two buttons.
  setCloseBox(false);
  setCloseResponse(Response::Cancelled);
}

QWidget* ReportDialog::wireWindow(const WindowLayout& layout, const QList<QWidget*>& tabOrder,
                                  const QList<QLineEdit*>& entries) {
  QWidget* window = layout.window();
  const auto [ok, cancel] = dialogButtons(layout);
  m_ok = ok;
  m_cancel = cancel;
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &ReportDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &ReportDialog::reject);
  for (QLineEdit* entry : entries)
    connect(entry, &QLineEdit::returnPressed, this, &ReportDialog::accept);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  connect(escape, &QShortcut::activated, this, &ReportDialog::reject);
  setTabChain(tabOrder + QList<QWidget*>{ok, cancel});
  QWidget* first = tabOrder.value(0, ok);
  first->setFocus();
  window->setFocusProxy(first);
  return window;
}

void ReportDialog::accept() {
  if (!isRunning() || m_reportRunning) return;
  storeEntries();
  if (!entriesUsable()) return;
  // A dialog without a report only asks: its values are in their globals for the caller.
  if (m_reportName.isEmpty()) {
    finish(Response::Completed);
    return;
  }
  m_reportRunning = true;
  QPointer<ReportDialog> self(this);
  Runtime::instance().call(this, m_reportName, [self](Response) {
    if (!self) return;
    self->m_reportRunning = false;
    self->finish(Response::Completed);
  });
}

void ReportDialog::reject() {
  if (!isRunning() || m_reportRunning) return;
  finish(Response::Cancelled);
}

}  // namespace jurnal
