// Drop-down lists and the Esc key: Esc while a window's list is open closes only that list,
// never the window.
#pragma once

class QWidget;

namespace jurnal {

// Closes the open drop-down list of one of `window`'s combo boxes; false when none is open.
bool closeOpenDropDown(QWidget* window);

// Makes Esc in the open list of any of `window`'s combo boxes close that list and end there:
// the key reaches neither the window (whose Esc closes it) nor a shortcut.
void keepEscInDropDowns(QWidget* window);

}  // namespace jurnal
