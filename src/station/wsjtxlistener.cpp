// Receiving the digital-mode program's datagrams.
#include "station/wsjtxlistener.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QVariant>

#include "station/wsjtxmessage.h"

namespace jurnal {

WsjtxListener::WsjtxListener(WsjtxSettings settings, Store store)
    : m_settings(std::move(settings)), m_store(std::move(store)) {}

WsjtxListener::~WsjtxListener() = default;

void WsjtxListener::start() {
  const QHostAddress address(QString::fromStdString(m_settings.address));
  if (address.isNull()) {
    emit failed(
        QString::fromUtf8("неверный адрес: %1").arg(QString::fromStdString(m_settings.address)));
    return;
  }
  m_socket = new QUdpSocket(this);
  // Several programs may listen to one multicast group on one machine: share the port.
  const auto mode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
  const bool multicast = address.isMulticast();
  const QHostAddress bindTo = multicast ? (address.protocol() == QAbstractSocket::IPv6Protocol
                                               ? QHostAddress(QHostAddress::AnyIPv6)
                                               : QHostAddress(QHostAddress::AnyIPv4))
                                        : address;
  if (!m_socket->bind(bindTo, m_settings.port, mode)) {
    emit failed(QString::fromUtf8("порт %1 не открыт: %2")
                    .arg(m_settings.port)
                    .arg(m_socket->errorString()));
    return;
  }
  if (multicast && !m_socket->joinMulticastGroup(address)) {
    emit failed(QString::fromUtf8("группа %1 недоступна: %2")
                    .arg(address.toString(), m_socket->errorString()));
    return;
  }
  // Room for a few hundred datagrams while a contact is being written.
  m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(1 << 20));
  connect(m_socket, &QUdpSocket::readyRead, this, &WsjtxListener::readPending);
  emit listening(m_socket->localPort());
}

void WsjtxListener::readPending() {
  // The socket is emptied before each contact is written and again after it: a burst of
  // datagrams waits here, not in the system's receive buffer, which drops what overflows it.
  const auto drain = [this] {
    while (m_socket->hasPendingDatagrams()) m_queue.enqueue(m_socket->receiveDatagram().data());
  };
  drain();
  while (!m_queue.isEmpty()) {
    handle(m_queue.dequeue());
    drain();
  }
}

void WsjtxListener::handle(const QByteArray& datagram) {
  const auto message = decodeWsjtxMessage(
      std::string_view(datagram.constData(), static_cast<std::size_t>(datagram.size())));
  if (!message || message->type != WsjtxMessage::kLoggedAdif || !m_store) {
    // Heartbeats and status messages are expected and carry nothing for the log.
    emit datagramIgnored();
    return;
  }
  const Stored stored = m_store(message->adif);
  emit contactHandled(QString::fromStdString(stored.callsign), stored.added, stored.duplicates,
                      QString::fromStdString(stored.problem.text()));
}

}  // namespace jurnal
