// The link to a DX cluster node: a plain TCP (telnet-style) client on the thread that owns it,
// never waiting on the network. It answers the node's login and password prompts (known by
// pattern), then asks for no beeps and for the spotters' locators; it hands on every line for
// the console and every spot read from them, and after a dropped or refused link tries again
// after a back-off of 5 s doubled up to 2 minutes, saying so in its state.
#pragma once

#include <string>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "core/cluster/clusterline.h"
#include "core/cluster/telnetlines.h"
#include "core/settings/clustersettings.h"

class QTcpSocket;
class QTimer;

namespace jurnal {

class ClusterClient final : public QObject {
  Q_OBJECT
 public:
  // `loginCall` the callsign sent at the login prompt.
  ClusterClient(ClusterSettings settings, std::string loginCall, QObject* parent = nullptr);
  ~ClusterClient() override;

  // Connects (again); stop() closes the link and gives up reconnecting.
  void start();
  void stop();
  // Sends a command line ("sh/dx 30", "dx 14025 UA9XYZ 599 tnx"); false when not connected.
  bool send(const QString& command);
  bool isLoggedIn() const { return m_loggedIn; }
  // The length of one second of the back-off and of the waits, in milliseconds (tests shorten
  // it).
  void setSecondMs(int ms) { m_secondMs = ms; }

 signals:
  void lineReceived(const QString& line);  // every line, spots included, for the console
  void spotReceived(const jurnal::ClusterSpot& spot);
  void stateChanged(const QString& text);  // connecting, logged in, dropped and when again
  void loggedIn();
  // The link ended; `seconds` until the next try.
  void reconnectScheduled(int attempt, int seconds);

 private:
  void connectNow();
  void readBytes();
  void handleLine(const std::string& line);
  void answerPrompt();
  void finishLogin();
  void dropped(const QString& why);
  void write(const std::string& text);
  QString nodeName() const;

  ClusterSettings m_settings;
  std::string m_loginCall;
  QTcpSocket* m_socket = nullptr;
  QTimer* m_retry = nullptr;       // the back-off's wait
  QTimer* m_settle = nullptr;      // after the login, the wait for a password prompt
  QTimer* m_connecting = nullptr;  // a connection attempt that takes too long is given up
  TelnetLines m_telnet;
  int m_attempt = 0;  // reconnections since the last login
  int m_secondMs = 1000;
  bool m_loginSent = false, m_passwordSent = false, m_loggedIn = false, m_stopped = true;
};

}  // namespace jurnal

Q_DECLARE_METATYPE(jurnal::ClusterSpot)
