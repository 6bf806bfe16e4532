// The settings dialog, 282 × 126 dialog units, not resizable.
#include "entry/setings.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/dialogbuttons.h"
#include "platform/dialogunits.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {

namespace {

// The settings: the UTC correction, the automatic keyboard switch and the default ADIF mode, each
// on a sunken panel; OK and Cancel both accept what was typed.
const WindowDesc kWindow = {"Настройки", {"MS Sans Serif", 8}, {282, 126}, false};
const ControlDesc kControls[] = {
    {ControlKind::Panel, "PANEL1", "", {9, 7, 267, 22}},
    {ControlKind::Prompt, "GLO:UTSEDIT:PROMPT", "Отклонение от  UTC", {18, 13, 117, 12}},
    {ControlKind::Entry, "GLO:UTSEDIT", "", {182, 13, 23, 10}},
    {ControlKind::Prompt, "STRING1", "Пример ( -3 ) часа", {212, 14, 63, 11}},
    {ControlKind::Panel, "PANEL2", "", {9, 29, 267, 22}},
    {ControlKind::Prompt,
     "STRING2",
     "Автоматическое переключение языка",
     {18, 34, 153, 13},
     0,
     {"Arial", 8}},
    {ControlKind::CheckBox, "GLO:SWKBD", "", {183, 34, 9, 10}},
    {ControlKind::Prompt, "GLO:SWKBD:2", "", {199, 34, 16, 10}},
    {ControlKind::Panel, "PANEL3", "", {9, 51, 267, 22}},
    {ControlKind::Prompt,
     "GLO:ADIFMODE:PROMPT",
     "Вид связи для ADIF по умолчанию",
     {18, 56, 153, 12}},
    {ControlKind::Entry, "GLO:ADIFMODE", "", {182, 56, 40, 10}},
    {ControlKind::Prompt, "STRING3", "FT8, SSB...", {226, 57, 49, 11}},
    {ControlKind::Button, "OKBUTTON", "OK", {189, 108, 35, 14}},
    {ControlKind::Button, "CANCELBUTTON", "Cancel", {241, 108, 36, 14}},
};

}  // namespace

Setings::Setings(ContextPtr context) : Procedure(name::setings, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
}

QWidget* Setings::createWindow() {
  const WindowLayout layout(kWindow, kControls);
  QWidget* window = layout.window();
  m_offset = layout.get<QLineEdit>("GLO:UTSEDIT");
  m_offset->setMaxLength(3);
  m_offset->setText(QString::fromStdString(cp1251ToUtf8(globals().utsEdit.trimmed())));
  connect(m_offset, &QLineEdit::editingFinished, this, &Setings::acceptOffset);
  m_switch = layout.get<QCheckBox>("GLO:SWKBD");
  m_switch->setChecked(isOn(globals().swkbd));
  connect(m_switch, &QCheckBox::clicked, this, &Setings::switchClicked);
  m_switchText = layout.get<QLabel>("GLO:SWKBD:2");
  showSwitch();
  m_adifMode = layout.get<QLineEdit>("GLO:ADIFMODE");
  m_adifMode->setMaxLength(20);
  m_adifMode->setText(QString::fromStdString(cp1251ToUtf8(globals().adifMode.trimmed())));
  connect(m_adifMode, &QLineEdit::editingFinished, this, &Setings::acceptAdifMode);
  const auto [ok, cancel] = dialogButtons(layout);
  // Pressing either button accepts the entry being left, then closes; nothing is undone.
  for (QPushButton* button : {ok, cancel})
    connect(button, &QPushButton::clicked, this, [this] {
      acceptOffset();
      acceptAdifMode();
      requestClose();
    });

  setTabChain({m_offset, m_switch, m_adifMode, ok, cancel});
  m_offset->setFocus();
  return window;
}

void Setings::acceptOffset() {
  if (m_offset) globals().utsEdit.set(utf8ToCp1251(m_offset->text().toStdString()));
}

void Setings::acceptAdifMode() {
  // ADIF modes are upper case and ASCII ("FT8", "SSB"); blank leaves MODE out.
  if (m_adifMode) globals().adifMode.set(m_adifMode->text().trimmed().toUpper().toStdString());
}

void Setings::switchClicked(bool ticked) {
  globals().swkbd.set(ticked ? "ON" : "OFF");
  showSwitch();
}

void Setings::showSwitch() {
  m_switchText->setText(QString::fromStdString(cp1251ToUtf8(globals().swkbd.trimmed())));
}

}  // namespace jurnal
