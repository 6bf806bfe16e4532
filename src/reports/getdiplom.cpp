// GetDiplom, 116 x 55 dialog units, centred. Up to 20 characters are typed and GLO:DIPLOM
// keeps all of them, as many as a contact's diploma holds.
#include "reports/getdiplom.h"

#include <QLineEdit>

#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/procedurenames.h"

namespace jurnal {
namespace {

// The diploma's entry, OK and Выход below it.
const WindowDesc kWindow = {"Введите диплом", {"MS Sans Serif", 8}, {116, 55}, false};
const ControlDesc kControls[] = {
    {ControlKind::Entry, "GLO:DIPLOM", "", {13, 12, 91, 11}},
    {ControlKind::Button, "OKBUTTON", "ОК", {20, 32, 30, 15}},
    {ControlKind::Button, "CANCELBUTTON", "Выход", {65, 32, 30, 15}},
};

}  // namespace

GetDiplom::GetDiplom(ContextPtr context)
    : OneEntryDialog(name::GetDiplom, name::PrintJurDiplomKey, std::move(context)) {
  setCentered(true);
}

QWidget* GetDiplom::createWindow() {
  return createOneEntryWindow(kWindow, kControls, "GLO:DIPLOM", 20,
                              QString::fromStdString(cp1251ToUtf8(globals().diplom)));
}

void GetDiplom::storeEntries() {
  if (m_entry) globals().setDiplom(utf8ToCp1251(m_entry->text().toStdString()));
}

}  // namespace jurnal
