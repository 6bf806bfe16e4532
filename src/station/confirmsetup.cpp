// The confirmations dialog, 220 × 70 dialog units, not resizable.
#include "station/confirmsetup.h"

#include <QCheckBox>

#include "core/settings/confirmsettings.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "station/confirmsetup.window.h"

namespace jurnal {

ConfirmSetup::ConfirmSetup(ContextPtr context)
    : SetupDialog(name::ConfirmSetup, std::move(context), windows::confirmsetup::kTable) {}

SetupKeys ConfirmSetup::fill(const WindowLayout& layout) {
  m_eqsl = layout.get<QCheckBox>("CONFIRM:EQSL");
  m_eqsl->setChecked(loadConfirmRule(iniFilePath().toStdString()).eqslCounts);
  return {{m_eqsl}, {}};
}

void ConfirmSetup::accept() {
  const QString ini = iniFilePath();
  closeWhenWritten(
      saveConfirmRule(ini.toStdString(), ConfirmRule{.eqslCounts = m_eqsl->isChecked()}),
      MessageCode::ConfirmSettingsNotSaved, ini);
}

}  // namespace jurnal
