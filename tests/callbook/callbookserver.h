// A local HTTP server that plays both callbook services for the tests: HamQTH at /xml.php and
// QRZ.com at /, one user ("op", password "secret"), a few known calls, and faults on demand:
// a session that expires, slow answers, malformed XML, a DTD with an external entity and an
// answer of 20 MB.
#pragma once

#include <functional>
#include <map>
#include <set>

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace jurnal::test {

class CallbookServer final : public QObject {
 public:
  struct Known {
    QString name, qth, grid;
    int dxcc = 0;
  };

  CallbookServer() {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = m_server.nextPendingConnection()) serve(socket);
    });
    known[QStringLiteral("OK7AK")] = {QStringLiteral("Petr"), QStringLiteral("Neratovice"),
                                      QStringLiteral("JO70gg"), 503};
    known[QStringLiteral("UA3ABC")] = {QStringLiteral("Александр"),
                                       QStringLiteral("Сергиев Посад Московской области"),
                                       QStringLiteral("KO86ug"), 54};
    known[QStringLiteral("W1AW")] = {QStringLiteral("Hiram"), QStringLiteral("Newington"),
                                     QStringLiteral("FN31pr"), 291};
  }

  // The address of HamQTH's (and QRZ.com's) stand-in, ending in "/".
  QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

  std::map<QString, Known> known;
  QString password = QStringLiteral("secret");
  int expireNext = 0;             // the next so many searches answer "expired"
  std::map<QString, int> slowMs;  // calls answered after a delay
  std::set<QString> malformed, dtd, huge;
  QStringList requests;  // every request line's path and query, in order
  int logins = 0;

 private:
  void serve(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
      m_pending[socket] += socket->readAll();
      const QByteArray& in = m_pending[socket];
      if (!in.contains("\r\n\r\n")) return;
      const QByteArray target = in.split(' ').value(1);
      m_pending.erase(socket);
      answer(socket, QUrl(QString::fromLatin1(target)));
    });
  }

  void answer(QTcpSocket* socket, const QUrl& url) {
    requests << url.toString();
    const bool hamqth = url.path().endsWith(QLatin1String("xml.php"));
    const QUrlQuery q(url);
    const QString call = q.queryItemValue(QStringLiteral("callsign"), QUrl::FullyDecoded);
    int delay = 0;
    QByteArray body;
    if (call.isEmpty()) {
      body = login(hamqth, q);
    } else if (huge.count(call)) {
      streamHuge(socket);
      return;
    } else {
      body = search(hamqth, q, call);
      if (slowMs.count(call)) delay = slowMs[call];
    }
    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                             body;
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(delay, this, [guard, reply] {
      if (!guard) return;
      guard->write(reply);
      guard->disconnectFromHost();
    });
  }

  static QByteArray wrap(bool hamqth, const QByteArray& inner) {
    return hamqth ? "<?xml version=\"1.0\"?>\n<HamQTH version=\"2.7\" "
                    "xmlns=\"https://www.hamqth.com\">" +
                        inner + "</HamQTH>"
                  : "<?xml version=\"1.0\"?>\n<QRZDatabase version=\"1.34\" "
                    "xmlns=\"http://xmldata.qrz.com\">" +
                        inner + "</QRZDatabase>";
  }
  static QByteArray error(bool hamqth, const char* text) {
    return wrap(hamqth, hamqth ? QByteArray("<session><error>") + text + "</error></session>"
                               : QByteArray("<Session><Error>") + text + "</Error></Session>");
  }

  QByteArray login(bool hamqth, const QUrlQuery& q) {
    const QString user =
        q.queryItemValue(hamqth ? QStringLiteral("u") : QStringLiteral("username"));
    const QString pass = q.queryItemValue(hamqth ? QStringLiteral("p") : QStringLiteral("password"),
                                          QUrl::FullyDecoded);
    if (user != u"op" || pass != password)
      return error(hamqth, hamqth ? "Wrong user name or password" : "Username/password incorrect");
    ++logins;
    m_session = QStringLiteral("S%1").arg(logins).toLatin1();
    return wrap(hamqth, hamqth ? "<session><session_id>" + m_session + "</session_id></session>"
                               : "<Session><Key>" + m_session + "</Key></Session>");
  }

  QByteArray search(bool hamqth, const QUrlQuery& q, const QString& call) {
    const QString sid = q.queryItemValue(hamqth ? QStringLiteral("id") : QStringLiteral("s"));
    if (sid.toLatin1() != m_session || expireNext > 0) {
      if (expireNext > 0) --expireNext;
      return error(hamqth, hamqth ? "Session does not exist or expired" : "Session Timeout");
    }
    if (malformed.count(call)) return wrap(hamqth, "<search><nick>Petr</search>");
    if (dtd.count(call)) {
      return "<?xml version=\"1.0\"?>\n<!DOCTYPE HamQTH [<!ENTITY leak SYSTEM \"" +
             base().toLatin1() + "leak\"><!ENTITY pw SYSTEM \"file:///etc/passwd\">]>\n" +
             wrap(hamqth, "<search><callsign>" + call.toLatin1() +
                              "</callsign><nick>&leak;</nick><qth>&pw;</qth></search>");
    }
    const auto it = known.find(call);
    if (it == known.end()) {
      return error(hamqth, hamqth ? "Callsign not found"
                                  : QByteArray("Not found: " + call.toLatin1()).constData());
    }
    const Known& k = it->second;
    const auto field = [](const char* name, const QString& value) {
      return QByteArray("<") + name + ">" + value.toUtf8() + "</" + name + ">";
    };
    if (hamqth) {
      return wrap(true, "<search>" + field("callsign", call.toLower()) + field("nick", k.name) +
                            field("qth", k.qth) + field("grid", k.grid) +
                            field("adif", QString::number(k.dxcc)) + "</search>");
    }
    return wrap(false, "<Callsign>" + field("call", call) + field("fname", k.name) +
                           field("name", QStringLiteral("Surname")) + field("addr2", k.qth) +
                           field("grid", k.grid) + field("dxcc", QString::number(k.dxcc)) +
                           "</Callsign><Session>" + field("Key", QString::fromLatin1(m_session)) +
                           "</Session>");
  }

  // 20 MB of XML without a declared length, written as the client takes it.
  void streamHuge(QTcpSocket* socket) {
    socket->write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n"
        "<?xml version=\"1.0\"?><HamQTH><search><nick>");
    auto left = std::make_shared<qint64>(20LL * 1024 * 1024);
    const auto more = [socket, left] {
      if (*left <= 0 || socket->bytesToWrite() > 256 * 1024) return;
      const QByteArray chunk(64 * 1024, 'x');
      socket->write(chunk);
      *left -= chunk.size();
      if (*left <= 0) socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
  }

  QTcpServer m_server;
  std::map<QTcpSocket*, QByteArray> m_pending;
  QByteArray m_session;
};

}  // namespace jurnal::test
