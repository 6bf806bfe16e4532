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
#include "entry/setings.window.h"
#include "platform/dialogbuttons.h"
#include "platform/dialogunits.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {

Setings::Setings(ContextPtr context) : Procedure(name::setings, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
}

QWidget* Setings::createWindow() {
  const WindowLayout layout(windows::setings::kTable);
  QWidget* window = layout.window();
  m_offset = layout.get<QLineEdit>("GLO:UTSEDIT");
  // The limit is set before the text, because QLineEdit cuts any text set to maxLength; a loaded
  // offset is therefore cut to three characters, such as "-12" or "5,5".
  m_offset->setMaxLength(3);
  m_offset->setText(QString::fromStdString(cp1251ToUtf8(globals().utsEdit.trimmed())));
  connect(m_offset, &QLineEdit::editingFinished, this, &Setings::acceptOffset);
  m_switch = layout.get<QCheckBox>("GLO:SWKBD");
  m_switch->setChecked(isOn(globals().swkbd));
  // clicked, unlike toggled, fires only on the operator's click, so the setChecked above does not
  // write the global back.
  connect(m_switch, &QCheckBox::clicked, this, &Setings::switchClicked);
  m_switchText = layout.get<QLabel>("GLO:SWKBD:2");
  // m_switchText must be assigned before this call.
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

  // The tab chain runs offset, switch, mode, OK, Cancel; the switch's label takes no focus.
  setTabChain({m_offset, m_switch, m_adifMode, ok, cancel});
  m_offset->setFocus();
  return window;
}

void Setings::acceptOffset() {
  // The null test covers calls before the window exists. The text is stored as typed, converted to
  // Windows-1251, and it is read only when utcOffsetHundredths fills in a new contact's time.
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

// The label shows the global's own text ("ON" or "OFF"), not the state of the tick.
void Setings::showSwitch() {
  m_switchText->setText(QString::fromStdString(cp1251ToUtf8(globals().swkbd.trimmed())));
}

}  // namespace jurnal
