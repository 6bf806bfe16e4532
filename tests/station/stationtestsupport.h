// Shared pieces of the station tests: datagrams written the way the digital-mode program
// writes them (Qt's data stream, version 5.4, big-endian), and a dummy rig served by the rig
// library's network daemon on a free localhost port.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include "core/settings/stationsettings.h"
#include "support/testsupport.h"

namespace jurnal::test {

inline constexpr quint32 kMagic = 0xadbccbda;

// Header of a message: magic, schema 3, type, the sender's id.
class DatagramWriter {
 public:
  explicit DatagramWriter(quint32 type, const QByteArray& id = "WSJT-X")
      : m_out(&m_bytes, QIODevice::WriteOnly) {
    m_out.setVersion(QDataStream::Qt_5_4);
    m_out << kMagic << quint32(3) << type << id;
  }
  template <class T>
  DatagramWriter& operator<<(const T& value) {
    m_out << value;
    return *this;
  }
  QByteArray bytes() const { return m_bytes; }

 private:
  QByteArray m_bytes;
  QDataStream m_out;
};

inline QByteArray heartbeat() {
  return (DatagramWriter(0) << quint32(3) << QByteArray("2.6.1") << QByteArray("abc123")).bytes();
}

inline QByteArray status(quint64 dialHz, const QByteArray& mode, const QByteArray& dxCall) {
  DatagramWriter w(1);
  w << dialHz << mode << dxCall << QByteArray("-12") << QByteArray("FT8") << true << false << true
    << quint32(1500) << quint32(1200) << QByteArray("R3ABC") << QByteArray("KO85")
    << QByteArray("KP20") << false << QByteArray() << false << quint8(0) << quint32(0)
    << quint32(15) << QByteArray("Default") << QByteArray("UA1AAA R3ABC KO85");
  return w.bytes();
}

inline QByteArray loggedAdif(const QByteArray& adif) {
  return (DatagramWriter(12) << adif).bytes();
}

// One contact as the program sends it: a header line, then the record.
inline QByteArray adifContact(const QByteArray& call, const QByteArray& name = "Иван") {
  return "\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:" +
         QByteArray::number(call.size()) + ">" + call +
         " <gridsquare:4>KO85 <mode:3>FT8 <rst_sent:3>-10 <rst_rcvd:3>-12 <qso_date:8>20261212 "
         "<time_on:6>143015"
         " <qso_date_off:8>20261212 <time_off:6>143115 <band:3>20m <freq:9>14.075512 "
         "<station_callsign:5>R3ABC"
         " <my_gridsquare:4>KO85 <name:" +
         QByteArray::number(name.size()) + ">" + name + " <comment:8>73 TNX! <EOR>";
}

// A port nobody listens on right now.
inline quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The dummy rig (model 1) behind the network daemon, as model 2 reaches it.
class DummyRig {
 public:
  DummyRig() : m_port(freePort()) {}
  ~DummyRig() { stop(); }
  static bool available() {
    return !QStandardPaths::findExecutable(QStringLiteral("rigctld")).isEmpty();
  }

  bool start() {
    m_daemon.start(QStringLiteral("rigctld"),
                   {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(m_port)});
    if (!m_daemon.waitForStarted(3000)) return false;
    // Ready once it answers.
    return waitFor([this] { return command({QStringLiteral("f")}); }, 5000);
  }
  void stop() {
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.kill();
    m_daemon.waitForFinished(3000);
  }
  // Runs the rig library's command-line client against the daemon ("F", "14074000", "M", "USB",
  // "2400").
  bool command(const QStringList& args) const {
    QProcess client;
    client.start(QStringLiteral("rigctl"), QStringList{QStringLiteral("-m"), QStringLiteral("2"),
                                                       QStringLiteral("-r"), address()} +
                                               args);
    return client.waitForFinished(5000) && client.exitStatus() == QProcess::NormalExit &&
           client.exitCode() == 0;
  }
  QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
  RigSettings settings() const { return RigSettings{2, address().toStdString(), 0}; }

 private:
  quint16 m_port;
  QProcess m_daemon;
};

}  // namespace jurnal::test
