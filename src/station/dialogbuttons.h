// The OK and «Отмена» buttons of the station's dialogs, with the keys every dialog has: Enter
// in one of the dialog's fields is OK, Escape is «Отмена».
#pragma once

#include <QList>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace jurnal {

class DialogUnits;
class Procedure;

struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
};

// Places OK at (x, y) and «Отмена» beside it (45 × 14 dialog units each, 4 apart). OK runs
// `accept`; «Отмена» asks the procedure's window to close. Both are last in the tab order.
DialogButtons addDialogButtons(Procedure* procedure, QWidget* window, const DialogUnits& units, int x, int y,
                               std::function<void()> accept, const QList<QLineEdit*>& fields);

}  // namespace jurnal
