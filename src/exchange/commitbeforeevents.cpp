/*
 * Commits pending additions before the application delivers any event, through an event filter on
 * the application object; setOn installs or removes it, and the destructor removes it.
 */
#include "exchange/commitbeforeevents.h"

#include <QCoreApplication>

namespace jurnal {

CommitBeforeEvents::CommitBeforeEvents(std::function<bool()> pending, std::function<void()> commit)
    : m_pending(std::move(pending)), m_commit(std::move(commit)) {}

CommitBeforeEvents::~CommitBeforeEvents() {
  setOn(false);
}

void CommitBeforeEvents::setOn(bool on) {
  if (on == m_on || !QCoreApplication::instance()) return;
  m_on = on;
  if (on)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CommitBeforeEvents::eventFilter(QObject* watched, QEvent* event) {
  if (m_pending()) m_commit();
  // The filter never consumes an event: after the commit, every event still goes on to its target.
  return QObject::eventFilter(watched, event);
}

}  // namespace jurnal
