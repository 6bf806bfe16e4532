// OK and «Отмена» of the station's dialogs.
#include "station/dialogbuttons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "platform/dialogunits.h"
#include "platform/procedure.h"

namespace jurnal {

DialogButtons addDialogButtons(Procedure* procedure, QWidget* window, const DialogUnits& units, int x, int y,
                               std::function<void()> accept, const QList<QLineEdit*>& fields) {
  auto* ok = new QPushButton(QStringLiteral("OK"), window);
  ok->setObjectName(QStringLiteral("OKBUTTON"));
  ok->setDefault(true);
  placeDlu(units, ok, x, y, 45, 14);
  QObject::connect(ok, &QPushButton::clicked, procedure, std::move(accept));
  for (QLineEdit* field : fields) QObject::connect(field, &QLineEdit::returnPressed, ok, &QPushButton::click);

  auto* cancel = new QPushButton(QString::fromUtf8("Отмена"), window);
  cancel->setObjectName(QStringLiteral("CANCELBUTTON"));
  placeDlu(units, cancel, x + 49, y, 45, 14);
  QObject::connect(cancel, &QPushButton::clicked, procedure, [procedure] { procedure->requestClose(); });
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, cancel,
                   &QPushButton::click);
  QWidget::setTabOrder(ok, cancel);
  return {ok, cancel};
}

}  // namespace jurnal
