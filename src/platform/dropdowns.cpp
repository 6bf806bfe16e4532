// Closing an open drop-down list of a window.
#include "platform/dropdowns.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>

namespace jurnal {

bool closeOpenDropDown(QWidget* window) {
  if (!window) return false;
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (combo->view() && combo->view()->isVisible()) {
      combo->hidePopup();
      return true;
    }
  }
  return false;
}

}  // namespace jurnal
