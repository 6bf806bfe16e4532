// The listener for the digital-mode program: a UDP socket on the configured address and port
// (a multicast group is joined), living on a worker thread of its own. Each "logged ADIF"
// message is handed to the store, which adds its contact to the log as an ADIF import does;
// datagrams that are not such messages are counted and dropped, never fatal.
#pragma once

#include <functional>
#include <string>

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QString>

#include "core/settings/stationsettings.h"
#include "station/wsjtxlogstore.h"

class QUdpSocket;

namespace jurnal {

class WsjtxListener final : public QObject {
  Q_OBJECT
 public:
  using Stored = LoggedContacts;
  // Runs on the listener's thread; must not touch windows.
  using Store = std::function<Stored(const std::string& adif)>;

  WsjtxListener(WsjtxSettings settings, Store store);
  ~WsjtxListener() override;

  // Binds the socket; call it on the listener's own thread (connect it to QThread::started).
  void start();

 signals:
  void listening(quint16 port);
  void failed(const QString& why);
  // A "logged ADIF" message was handled: `added` contacts went into the log.
  void contactHandled(const QString& callsign, int added, int duplicates, const QString& error);
  // A datagram that is not a message of the program, or of a type the log book ignores.
  void datagramIgnored();

 private:
  void readPending();
  void handle(const QByteArray& datagram);

  WsjtxSettings m_settings;
  Store m_store;
  QUdpSocket* m_socket = nullptr;
  QQueue<QByteArray> m_queue;  // received, not yet handled
};

}  // namespace jurnal
