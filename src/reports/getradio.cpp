// GetRadio, 185 x 49 dialog units, placed by the system. The entry takes up to 12 characters
// and GLO:RADIO keeps all of them: a callsign of 11 or 12 characters (UA3ABC/MM) must stay
// selectable.
#include "reports/getradio.h"

#include <QLineEdit>

#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/procedurenames.h"

namespace jurnal {
namespace {

// The callsign's prompt and entry, OK and Cancel at the right.
const WindowDesc kWindow = {"Окно ввода", {"MS Sans Serif", 8}, {185, 49}, false};
const ControlDesc kControls[] = {
    {ControlKind::Prompt, "GLO:RADIO:PROMPT", "Позывной", {25, 19, 38, 14}},
    {ControlKind::Entry, "GLO:RADIO", "", {73, 19, 60, 10}},
    {ControlKind::Button, "OKBUTTON", "OK", {144, 10, 35, 14}},
    {ControlKind::Button, "CANCELBUTTON", "Cancel", {144, 28, 36, 14}},
};

}  // namespace

GetRadio::GetRadio(ContextPtr context)
    : OneEntryDialog(name::GetRadio, name::PrintJurRadioKey, std::move(context)) {
  setPlacement(Placement::MdiChild);
}

QWidget* GetRadio::createWindow() {
  return createOneEntryWindow(kWindow, kControls, "GLO:RADIO", 12,
                              QString::fromStdString(cp1251ToUtf8(globals().radio.trimmed())));
}

void GetRadio::storeEntries() {
  if (m_entry) globals().radio.set(utf8ToCp1251(m_entry->text().toStdString()));
}

}  // namespace jurnal
