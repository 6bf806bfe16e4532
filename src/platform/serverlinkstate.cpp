// The link to the club's server log as the windows see it.
#include "platform/serverlinkstate.h"

namespace jurnal {

ServerLinkState& ServerLinkState::instance() {
  static ServerLinkState* state = new ServerLinkState;  // lives as long as the process
  return *state;
}

QString ServerLinkState::zoneText() const {
  QString text;
  switch (m_link) {
    case Link::None:
      return text;
    case Link::Connecting:
      text = QString::fromUtf8("сервер: соединение…");
      break;
    case Link::Online:
      text = QString::fromUtf8("сервер: на связи");
      break;
    case Link::Lost:
      text = QString::fromUtf8("сервер: нет связи");
      break;
    case Link::Refused:
      text = QString::fromUtf8("сервер: отказ");
      break;
  }
  if (m_unsent > 0) text += QString::fromUtf8(" · не отправлено: %1").arg(m_unsent);
  return text;
}

void ServerLinkState::set(Link link, qint64 unsent, const QString& why) {
  if (link == m_link && unsent == m_unsent && why == m_why) return;
  m_link = link;
  m_unsent = unsent;
  m_why = why;
  emit changed();
}

}  // namespace jurnal
