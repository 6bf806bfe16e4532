// A DX cluster node played by the station tests on a local port: takes one connection at a
// time, keeps what the client sent on the present one, and answers nothing by itself.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/testsupport.h"

namespace jurnal::test {

class ClusterNode : public QObject {
 public:
  ClusterNode() {
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    connect(&server, &QTcpServer::newConnection, this, [this] {
      peer = server.nextPendingConnection();
      ++connections;
      received.clear();
      connect(peer, &QTcpSocket::readyRead, this, [this] { received += peer->readAll(); });
    });
  }
  quint16 port() const { return server.serverPort(); }
  void send(const QByteArray& bytes) {
    if (!peer) return;
    peer->write(bytes);
    peer->flush();
  }
  // Waits up to 5 s until the client has sent `text` on this connection.
  bool waitFor(const QByteArray& text) {
    return test::waitFor([&] { return received.contains(text); }, 5000);
  }
  // Greets, takes the login and leaves the client logged in.
  bool logIn() {
    if (!test::waitFor([&] { return peer != nullptr; }, 5000)) return false;
    send("Welcome\r\nlogin: ");
    return waitFor("set/nobeep\r\n");
  }

  QTcpServer server;
  QPointer<QTcpSocket> peer;
  QByteArray received;
  int connections = 0;
};

}  // namespace jurnal::test
