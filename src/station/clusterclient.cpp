// The node's link: the socket's signals drive it; timers, not loops, make every wait.
#include "station/clusterclient.h"

#include <vector>

#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>

#include "core/messages.h"
#include "core/text/utf8check.h"
#include "core/text/win1251.h"

namespace jurnal {

namespace {

constexpr int kConnectSeconds = 20;  // a connection attempt longer than this is given up
constexpr int kSettleSeconds = 2;    // after the login, how long a password prompt may take

QString textOf(const std::string& bytes) {
  Utf8Check check;
  if (check.feed(bytes) && check.finish()) return QString::fromStdString(bytes);
  return QString::fromStdString(cp1251ToUtf8(bytes));
}

QString message(MessageCode code, std::initializer_list<std::string_view> values) {
  return QString::fromStdString(messageWith(code, values));
}

}  // namespace

ClusterClient::ClusterClient(ClusterSettings settings, std::string loginCall, QObject* parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_loginCall(std::move(loginCall)),
      m_socket(new QTcpSocket(this)),
      m_retry(new QTimer(this)),
      m_settle(new QTimer(this)),
      m_connecting(new QTimer(this)) {
  qRegisterMetaType<jurnal::ClusterSpot>();
  for (QTimer* t : {m_retry, m_settle, m_connecting}) t->setSingleShot(true);
  connect(m_retry, &QTimer::timeout, this, &ClusterClient::connectNow);
  connect(m_settle, &QTimer::timeout, this, &ClusterClient::finishLogin);
  connect(m_connecting, &QTimer::timeout, this, [this] {
    m_socket->abort();
    dropped(message(MessageCode::ClusterNoAnswer, {}));
  });
  connect(m_socket, &QTcpSocket::connected, this, [this] { m_connecting->stop(); });
  connect(m_socket, &QTcpSocket::readyRead, this, &ClusterClient::readBytes);
  connect(m_socket, &QTcpSocket::disconnected, this,
          [this] { dropped(message(MessageCode::ClusterClosedByNode, {})); });
  connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
    if (e != QAbstractSocket::RemoteHostClosedError) dropped(m_socket->errorString());
  });
}

ClusterClient::~ClusterClient() {
  m_stopped = true;
}

QString ClusterClient::nodeName() const {
  return QStringLiteral("%1:%2").arg(QString::fromStdString(m_settings.host)).arg(m_settings.port);
}

void ClusterClient::start() {
  m_stopped = false;
  m_attempt = 0;
  connectNow();
}

void ClusterClient::stop() {
  m_stopped = true;
  m_retry->stop();
  m_settle->stop();
  m_connecting->stop();
  const QSignalBlocker quiet(m_socket);  // closing on purpose is no dropped link
  m_socket->abort();
}

void ClusterClient::connectNow() {
  if (m_stopped) return;
  {
    const QSignalBlocker quiet(m_socket);
    m_socket->abort();
  }
  m_telnet = TelnetLines();
  m_loginSent = m_passwordSent = m_loggedIn = false;
  emit stateChanged(message(MessageCode::ClusterConnecting, {nodeName().toStdString()}));
  m_connecting->start(kConnectSeconds * m_secondMs);
  m_socket->connectToHost(QString::fromStdString(m_settings.host), m_settings.port);
}

void ClusterClient::dropped(const QString& why) {
  m_connecting->stop();
  m_settle->stop();
  const std::string rest = m_telnet.takePartial();
  if (!rest.empty()) handleLine(rest);  // a line the link cut in its middle
  m_loggedIn = m_loginSent = false;
  if (m_stopped || m_retry->isActive()) return;
  ++m_attempt;
  const int seconds = clusterReconnectSeconds(m_attempt);
  emit stateChanged(
      message(MessageCode::ClusterReconnecting,
              {nodeName().toStdString(), why.toStdString(), std::to_string(seconds)}));
  emit reconnectScheduled(m_attempt, seconds);
  m_retry->start(seconds * m_secondMs);
}

void ClusterClient::write(const std::string& text) {
  m_socket->write(text.data(), static_cast<qint64>(text.size()));
}

bool ClusterClient::send(const QString& command) {
  if (m_socket->state() != QAbstractSocket::ConnectedState) return false;
  const std::string line = utf8ToCp1251(command.toStdString());
  write(line + "\r\n");
  return true;
}

void ClusterClient::readBytes() {
  const QByteArray bytes = m_socket->readAll();
  std::vector<std::string> lines;
  m_telnet.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), lines);
  const std::string replies = m_telnet.takeReplies();
  if (!replies.empty()) write(replies);
  for (const std::string& line : lines) handleLine(line);
  answerPrompt();
}

void ClusterClient::handleLine(const std::string& line) {
  emit lineReceived(textOf(line));
  ClusterSpot spot;
  const ClusterLineKind kind = parseClusterLine(line, spot);
  if (kind == ClusterLineKind::Spot || kind == ClusterLineKind::ShowDx) emit spotReceived(spot);
}

void ClusterClient::answerPrompt() {
  const std::string& partial = m_telnet.partial();
  if (!m_loginSent && isLoginPrompt(partial)) {
    handleLine(m_telnet.takePartial());
    write(m_loginCall + "\r\n");
    m_loginSent = true;
    m_settle->start(kSettleSeconds * m_secondMs);
  } else if (m_loginSent && !m_passwordSent && !m_loggedIn && isPasswordPrompt(partial)) {
    handleLine(m_telnet.takePartial());
    write(m_settings.password + "\r\n");
    m_passwordSent = true;
    m_settle->start(kSettleSeconds * m_secondMs);
  }
}

void ClusterClient::finishLogin() {
  if (m_loggedIn || m_socket->state() != QAbstractSocket::ConnectedState) return;
  m_loggedIn = true;
  m_attempt = 0;
  write("set/nobeep\r\nset/dxgrid\r\n");
  emit stateChanged(
      message(MessageCode::ClusterConnected, {nodeName().toStdString(), m_loginCall}));
  emit loggedIn();
}

}  // namespace jurnal
