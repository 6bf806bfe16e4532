// OK and «Отмена» of the station's dialogs.
#include "station/dialogbuttons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "platform/dropdowns.h"
#include "platform/procedure.h"

namespace jurnal {

void connectDialogButtons(Procedure* procedure, QWidget* window, DialogButtons buttons,
                          std::function<void()> accept, const QList<QLineEdit*>& fields) {
  auto [ok, cancel] = buttons;
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, procedure, std::move(accept));
  for (QLineEdit* field : fields)
    QObject::connect(field, &QLineEdit::returnPressed, ok, &QPushButton::click);
  QObject::connect(cancel, &QPushButton::clicked, procedure,
                   [procedure] { procedure->requestClose(); });
  // Esc in an open drop-down list closes only the list.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated,
                   cancel, [window, cancel] {
                     if (!closeOpenDropDown(window)) cancel->click();
                   });
  QWidget::setTabOrder(ok, cancel);
}

}  // namespace jurnal
