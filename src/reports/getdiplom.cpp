// GetDiplom, 116 x 55 dialog units, centred. Up to 20 characters are typed and GLO:DIPLOM
// keeps all of them, as many as a contact's diploma holds.
#include "reports/getdiplom.h"

#include <QLineEdit>

#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/procedurenames.h"
#include "reports/getdiplom.window.h"

namespace jurnal {

GetDiplom::GetDiplom(ContextPtr context)
    : OneEntryDialog(name::GetDiplom, name::PrintJurDiplomKey, std::move(context)) {
  setCentered(true);
}

QWidget* GetDiplom::createWindow() {
  return createOneEntryWindow(windows::getdiplom::kTable, "GLO:DIPLOM", 20,
                              QString::fromStdString(cp1251ToUtf8(globals().diplom)));
}

void GetDiplom::storeEntries() {
  if (m_entry) globals().setDiplom(utf8ToCp1251(m_entry->text().toStdString()));
}

}  // namespace jurnal
