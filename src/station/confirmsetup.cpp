// The confirmations dialog, 220 × 70 dialog units, not resizable.
#include "station/confirmsetup.h"

#include <QCheckBox>
#include <QPushButton>

#include "core/settings/confirmsettings.h"
#include "platform/dialogbuttons.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {
namespace {

// Whether eQSL counts, what always counts, OK and «Отмена».
const WindowDesc kWindow = {"Подтверждения", {"MS Sans Serif", 8}, {220, 70}, false};
const ControlDesc kControls[] = {
    {ControlKind::CheckBox,
     "CONFIRM:EQSL",
     "Засчитывать подтверждения &eQSL",
     {8, 8, 204, 10},
     Resizer::Fixed,
     {},
     nullptr,
     "Диплом DXCC подтверждений eQSL не принимает"},
    {ControlKind::Prompt,
     "CONFIRM:ALWAYS",
     "Полученная карточка и LoTW засчитываются всегда.",
     {8, 26, 204, 10}},
    {ControlKind::Button, "OKBUTTON", "OK", {118, 48, 45, 14}},
    {ControlKind::Button, "CANCELBUTTON", "Отмена", {167, 48, 45, 14}},
};

}  // namespace

ConfirmSetup::ConfirmSetup(ContextPtr context) : Procedure(name::ConfirmSetup, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
}

QWidget* ConfirmSetup::createWindow() {
  const WindowLayout layout(kWindow, kControls);
  QWidget* window = layout.window();
  m_eqsl = layout.get<QCheckBox>("CONFIRM:EQSL");
  m_eqsl->setChecked(loadConfirmRule(iniFilePath().toStdString()).eqslCounts);
  const DialogButtons buttons = dialogButtons(layout);
  connectDialogButtons(this, window, buttons, [this] { accept(); }, {});
  QWidget::setTabOrder(m_eqsl, buttons.ok);
  m_eqsl->setFocus();
  return window;
}

void ConfirmSetup::accept() {
  const QString ini = iniFilePath();
  if (!saveConfirmRule(ini.toStdString(), ConfirmRule{.eqslCounts = m_eqsl->isChecked()})) {
    ErrorManager::instance().notice(MessageCode::ConfirmSettingsNotSaved, {ini});
    return;
  }
  requestClose();
}

}  // namespace jurnal
