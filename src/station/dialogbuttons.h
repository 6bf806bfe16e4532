// What the OK and «Отмена» buttons of the station's dialogs do, with the keys every dialog has:
// Enter in one of the dialog's fields is OK, Escape is «Отмена» (or closes an open drop-down list).
#pragma once

#include <functional>

#include <QList>

class QLineEdit;
class QPushButton;
class QWidget;

namespace jurnal {

class Procedure;

struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
};

// Wires the window's OK and «Отмена» (from its table, last in it): OK is the default button
// and runs `accept`; «Отмена» asks the procedure's window to close; «Отмена» follows OK in the
// tab order.
void connectDialogButtons(Procedure* procedure, QWidget* window, DialogButtons buttons,
                          std::function<void()> accept, const QList<QLineEdit*>& fields);

}  // namespace jurnal
