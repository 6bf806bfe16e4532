// What the link to the club's server log last reported, for the windows: whether the position
// is linked, on line or cut off, and how many changes made here wait to be sent. The server
// feature writes it on the window thread (its worker hands its news over by queued signals);
// the frame shows it in a status zone of its own and never talks to the server itself.
#pragma once

#include <QObject>
#include <QString>

namespace jurnal {

class ServerLinkState final : public QObject {
  Q_OBJECT
 public:
  enum class Link {
    None,        // the log is the data folder's own: no zone at all
    Connecting,  // the first try since start, or linking the folder to the server log
    Online,      // sends and receives
    Lost,        // cut off: changes wait in the data folder and go when the link is back
    Refused,     // the server answers but will not take this copy (its log, the password, the
                 // version): changes wait as when cut off, until somebody mends the cause
  };

  static ServerLinkState& instance();

  Link link() const { return m_link; }
  // Changes made here that the server does not have yet.
  qint64 unsent() const { return m_unsent; }
  // Why the link is down, in Russian (empty while on line).
  const QString& why() const { return m_why; }
  // The frame's status zone: «сервер: на связи», «сервер: нет связи · не отправлено: 3»,
  // «сервер: отказ», or empty without a server.
  QString zoneText() const;

  void set(Link link, qint64 unsent, const QString& why);
  // Back to a log of the data folder's own (at shutdown and between tests).
  void reset() { set(Link::None, 0, QString()); }

 signals:
  // Link, count or reason changed (an equal report sends nothing).
  void changed();

 private:
  ServerLinkState() = default;

  Link m_link = Link::None;
  qint64 m_unsent = 0;
  QString m_why;
};

}  // namespace jurnal
