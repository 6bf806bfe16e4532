// The confirmations dialog, 220 × 70 dialog units, not resizable.
#include "station/confirmsetup.h"

#include <QCheckBox>

#include "core/settings/confirmsettings.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {
namespace {

// Whether eQSL counts, what always counts, OK and «Отмена».
const WindowDesc kWindow = {"Подтверждения", {"MS Sans Serif", 8}, {220, 70}, false};
const ControlDesc kControls[] = {
    {.kind = ControlKind::CheckBox,
     .name = "CONFIRM:EQSL",
     .text = "Засчитывать подтверждения &eQSL",
     .dlu = {8, 8, 204, 10},
     .toolTip = "Диплом DXCC подтверждений eQSL не принимает"},
    {.kind = ControlKind::Prompt,
     .name = "CONFIRM:ALWAYS",
     .text = "Полученная карточка и LoTW засчитываются всегда.",
     .dlu = {8, 26, 204, 10}},
    {ControlKind::Button, "OKBUTTON", "OK", {118, 48, 45, 14}},
    {ControlKind::Button, "CANCELBUTTON", "Отмена", {167, 48, 45, 14}},
};

}  // namespace

ConfirmSetup::ConfirmSetup(ContextPtr context)
    : SetupDialog(name::ConfirmSetup, std::move(context), kWindow, kControls) {}

SetupKeys ConfirmSetup::fill(const WindowLayout& layout) {
  m_eqsl = layout.get<QCheckBox>("CONFIRM:EQSL");
  m_eqsl->setChecked(loadConfirmRule(iniFilePath().toStdString()).eqslCounts);
  return {{m_eqsl}, {}};
}

void ConfirmSetup::accept() {
  const QString ini = iniFilePath();
  if (written(saveConfirmRule(ini.toStdString(), ConfirmRule{.eqslCounts = m_eqsl->isChecked()}),
              MessageCode::ConfirmSettingsNotSaved, ini))
    requestClose();
}

}  // namespace jurnal
