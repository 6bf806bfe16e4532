// GetDiplom, 116 x 55 dialog units, centred. Up to 20 characters are typed and GLO:DIPLOM
// keeps all of them, as many as a contact's diploma holds.
#include "reports/getdiplom.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {
namespace {

// The diploma's entry, OK and Выход below it.
const WindowSpec kWindow = {"Введите диплом", {"MS Sans Serif", 8}, {116, 55}, false};
const ControlSpec kControls[] = {
    {ControlKind::Entry, "GLO:DIPLOM", "", {13, 12, 91, 11}},
    {ControlKind::Button, "OKBUTTON", "ОК", {20, 32, 30, 15}},
    {ControlKind::Button, "CANCELBUTTON", "Выход", {65, 32, 30, 15}},
};

}  // namespace

GetDiplom::GetDiplom(ContextPtr context)
    : ReportDialog(name::GetDiplom, name::PrintJurDiplomKey, std::move(context)) {
  setCentered(true);
}

QWidget* GetDiplom::createWindow() {
  const WindowLayout layout(kWindow, kControls);
  QWidget* window = layout.window();
  m_entry = layout.get<QLineEdit>("GLO:DIPLOM");
  m_entry->setMaxLength(20);
  m_entry->setText(QString::fromStdString(cp1251ToUtf8(globals().diplom)));
  connect(m_entry, &QLineEdit::editingFinished, this, &GetDiplom::storeEntries);
  auto* ok = layout.get<QPushButton>("OKBUTTON");
  auto* cancel = layout.get<QPushButton>("CANCELBUTTON");
  connectButtons(window, ok, cancel, {m_entry});
  QWidget::setTabOrder(m_entry, ok);
  QWidget::setTabOrder(ok, cancel);
  m_entry->setFocus();
  window->setFocusProxy(m_entry);
  return window;
}

void GetDiplom::storeEntries() {
  if (m_entry) globals().setDiplom(utf8ToCp1251(m_entry->text().toStdString()));
}

}  // namespace jurnal
