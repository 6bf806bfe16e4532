// The phonetic alphabet window, 147 × 288 dialog units at 18, 5, not resizable.
#include "entry/phonetics.h"

#include <QLabel>
#include <QWidget>

#include "core/settings/globals.h"
#include "core/settings/profile.h"
#include "entry/phonetics.window.h"
#include "platform/dialogunits.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {

Phonetics::Phonetics(ContextPtr context) : Procedure(name::phonetics, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
  // It opens to view: nothing can be saved and it always ends cancelled.
  globals().request = Request::View;
}

QWidget* Phonetics::createWindow() {
  const WindowLayout layout(windows::phonetics::kTable);
  for (QLabel* line : layout.window()->findChildren<QLabel*>()) line->setTextFormat(Qt::PlainText);
  return layout.window();
}

void Phonetics::windowOpened() {
  // Its designed place near the frame's top left, unless a saved position was restored.
  QWidget* frame = frameWindow();
  if (!frame || !window()) return;
  const std::string saved =
      getProfileString(iniFilePath().toStdString(), name().toStdString(), "XPos");
  if (!saved.empty()) return;
  const DialogUnits units(window()->font());
  frame->move(units.x(18), units.y(5));
}

}  // namespace jurnal
