// OK, «Отмена» and the tab order of the setup dialogs.
#include "platform/dialogbuttons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "platform/dropdowns.h"
#include "platform/procedure.h"
#include "platform/windowlayout.h"

namespace jurnal {

DialogButtons dialogButtons(const WindowLayout& layout) {
  return {layout.get<QPushButton>("OKBUTTON"), layout.get<QPushButton>("CANCELBUTTON")};
}

void connectDialogButtons(Procedure* procedure, QWidget* window, DialogButtons buttons,
                          std::function<void()> accept, const QList<QLineEdit*>& fields) {
  QPushButton* ok = buttons.ok;
  QPushButton* cancel = buttons.cancel;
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

void setTabChain(const QList<QWidget*>& widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace jurnal
