// Closing an open drop-down list of a window, and keeping its Esc to the list.
#include "platform/dropdowns.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace jurnal {
namespace {

// Watches one combo box's list: Esc there closes the list and is used up.
class DropDownEsc final : public QObject {
 public:
  explicit DropDownEsc(QComboBox* combo) : QObject(combo), m_combo(combo) {}

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || !m_combo->view()->isVisible()) return false;
    key->accept();
    if (type == QEvent::KeyPress) m_combo->hidePopup();
    return true;
  }

 private:
  QComboBox* m_combo;
};

}  // namespace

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

void keepEscInDropDowns(QWidget* window) {
  if (!window) return;
  for (QComboBox* combo : window->findChildren<QComboBox*>()) {
    if (!combo->view()) continue;
    combo->view()->installEventFilter(new DropDownEsc(combo));
  }
}

}  // namespace jurnal
