// GetRadio, 185 x 49 dialog units, placed by the system. The entry takes up to 12 characters
// and GLO:RADIO keeps all of them: a callsign of 11 or 12 characters (UA3ABC/MM) must stay
// selectable.
#include "reports/getradio.h"

#include <QLineEdit>

#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/procedurenames.h"
#include "reports/getradio.window.h"

namespace jurnal {

GetRadio::GetRadio(ContextPtr context)
    : OneEntryDialog(name::GetRadio, name::PrintJurRadioKey, std::move(context)) {
  setPlacement(Placement::MdiChild);
}

QWidget* GetRadio::createWindow() {
  return createOneEntryWindow(windows::getradio::kTable, "GLO:RADIO", 12,
                              QString::fromStdString(cp1251ToUtf8(globals().radio.trimmed())));
}

void GetRadio::storeEntries() {
  if (m_entry) globals().radio.set(utf8ToCp1251(m_entry->text().toStdString()));
}

}  // namespace jurnal
