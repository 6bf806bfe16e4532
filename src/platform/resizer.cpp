// Anchor-based resizing of a window's controls.
#include "platform/resizer.h"

#include <QEvent>
#include <QWidget>

namespace jurnal {

Resizer::Resizer(QWidget* window, QSize designed)
    : QObject(window), m_window(window), m_designed(designed) {
  // The window owns the resizer and feeds it its resize events, so apply runs on every resize.
  window->installEventFilter(this);
}

void Resizer::add(QWidget* control, int anchors) {
  // The geometry at the time of the call becomes the designed rect, so controls must be added
  // while the window has its designed size.
  m_items.push_back({control, control->geometry(), anchors});
}

void Resizer::apply() {
  // Only growth counts: below the designed size, dx and dy are 0 and every control keeps its
  // designed rect.
  const int dx = std::max(0, m_window->width() - m_designed.width());
  const int dy = std::max(0, m_window->height() - m_designed.height());
  for (const Item& item : m_items) {
    if (!item.control) continue;
    QRect r = item.designed;
    // On the same axis, stretching takes precedence over moving.
    if (item.anchors & StretchX)
      r.setWidth(r.width() + dx);
    else if (item.anchors & MoveX)
      r.moveLeft(r.left() + dx);
    if (item.anchors & StretchY)
      r.setHeight(r.height() + dy);
    else if (item.anchors & MoveY)
      r.moveTop(r.top() + dy);
    item.control->setGeometry(r);
  }
}

bool Resizer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::Resize) apply();
  return QObject::eventFilter(watched, event);
}

}  // namespace jurnal
