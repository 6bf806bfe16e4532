// The buttons and keys every setup dialog has: OK and «Отмена» from its table, Enter in one of
// its fields is OK, Escape is «Отмена» (or closes an open drop-down list), and the tab order
// through its controls.
#pragma once

#include <functional>

#include <QList>

class QLineEdit;
class QPushButton;
class QWidget;

namespace jurnal {

class Procedure;
class WindowLayout;

struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
};

// The OK and «Отмена» buttons of a dialog's table (OKBUTTON and CANCELBUTTON, last in it).
DialogButtons dialogButtons(const WindowLayout& layout);

// Wires the window's OK and «Отмена»: OK is the default button and runs `accept`; «Отмена» asks
// the procedure's window to close; «Отмена» follows OK in the tab order.
void connectDialogButtons(Procedure* procedure, QWidget* window, DialogButtons buttons,
                          std::function<void()> accept, const QList<QLineEdit*>& fields);

// The tab order through `widgets`, in the order given.
void setTabChain(const QList<QWidget*>& widgets);

}  // namespace jurnal
