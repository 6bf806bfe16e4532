// Station benchmark: the transceiver and the digital-mode listener as the program runs them
// (their workers on threads of their own, results handed over by queued signals), against the
// dummy rig behind the rig library's network daemon and datagrams sent to a localhost port.
// Measures
//   - the delay from a frequency change on the rig (the client's command has returned) to the
//     new text in the station state the status zone shows, at the program's poll of 1 s;
//   - the longest the window thread was kept from its event loop (a 2 ms timer whose late
//     ticks are measured) while the rig is polled, its daemon is stopped and started again,
//     the transceiver dialog's model list is built, and a burst of datagrams arrives.
//   bench_station [changes]      (default: 20)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "core/settings/stationsettings.h"
#include "eventloop.h"
#include "frame/mainframe.h"
#include "platform/dialogunits.h"
#include "platform/stationstate.h"
#include "station/rigconnection.h"
#include "station/stationservice.h"
#include "timedapplication.h"

using namespace jurnal;
using namespace benchloop;

namespace {

// The window thread's own work for the station: every event delivered to the station's
// service (the workers' queued results, with the zone and globals they update) timed one by one.
void startTiming(TimedApplication& app) {
  app.start(&StationService::instance());
}

void report(const TimedApplication& app, const char* what) {
  std::printf("%-58s %7.3f ms   (%lld events, mean %.3f ms)\n", what, app.worstMs(), app.events(),
              app.meanMs());
}

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

struct Daemon {
  quint16 port = freePort();
  QProcess process;
  // Every wait here spins the event loop, so the stall meter sees only the program's own work.
  bool start() {
    process.start(QStringLiteral("rigctld"),
                  {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(port)});
    return spin(3000, [this] { return process.state() == QProcess::Running; }) &&
           spin(3000, [this] { return rigctl({QStringLiteral("f")}); });
  }
  void stop() {
    process.kill();
    spin(3000, [this] { return process.state() == QProcess::NotRunning; });
  }
  bool rigctl(const QStringList& args) {
    QProcess client;
    client.start(QStringLiteral("rigctl"),
                 QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                             QStringLiteral("127.0.0.1:%1").arg(port)} +
                     args);
    spin(5000, [&] { return client.state() == QProcess::NotRunning; });
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
  }
};

void summary(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-58s median %7.1f ms   worst %7.1f ms   (%zu runs)\n", what, v[v.size() / 2],
              v.back(), v.size());
}

QByteArray loggedAdifDatagram(int n) {
  QByteArray d;
  QDataStream out(&d, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_5_4);
  const QByteArray call = "UA" + QByteArray::number(n) + "AA";
  const QByteArray adif =
      "<adif_ver:5>3.1.0<EOH><call:" + QByteArray::number(call.size()) + ">" + call +
      "<mode:3>FT8<qso_date:8>20261212<time_on:6>143015<band:3>20m<freq:9>14.075512<EOR>";
  out << quint32(0xadbccbda) << quint32(3) << quint32(12) << QByteArray("WSJT-X") << adif;
  return d;
}

// 2. Daemon stopped and started again: lost link, reopen attempts, recovery.
void measureLossAndRecovery(TimedApplication& app, Daemon& daemon, StallMeter& stall) {
  StationState& state = StationState::instance();
  stall.start();
  startTiming(app);
  QElapsedTimer t;
  daemon.stop();
  t.start();
  spin(5000, [&] { return state.rigLink() == StationState::RigLink::Lost; });
  const double lostMs = elapsedMs(t);
  spin(3000);
  daemon.start();
  t.restart();
  spin(5000, [&] { return state.rigConnected(); });
  const double backMs = elapsedMs(t);
  std::printf("%-58s %7.1f ms\n", "daemon stopped -> \"нет связи с трансивером\"", lostMs);
  std::printf("%-58s %7.1f ms\n", "daemon answering again -> frequency shown", backMs);
  std::printf("%-58s %7.2f ms\n", "longest window-thread stall through loss and recovery",
              stall.worstMs());
  report(app, "longest station event on the window thread (loss, recovery)");
}

// 3. The transceiver dialog's model list, built on the window thread.
void measureModelList() {
  std::vector<double> lists;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer l;
    l.start();
    const auto models = rigModels();
    lists.push_back(elapsedMs(l));
    if (i == 0) std::printf("models known to the rig library: %zu\n", models.size());
  }
  summary("model list for the transceiver dialog", lists);
}

// 4. A burst of datagrams to the listener; each "logged ADIF" one is added to a log in a
// scratch folder as the program adds it (a transaction with its sync per contact).
void measureBurst(TimedApplication& app, StallMeter& stall) {
  StationService& service = StationService::instance();
  QTemporaryDir scratch;
  QDir::setCurrent(scratch.path());
  const quint16 port = freePort();
  service.applyWsjtx(WsjtxSettings{true, port, "127.0.0.1"});
  spin(3000, [&] { return !service.listenerStatus().isEmpty(); });
  int handled = 0;
  QObject::connect(&service, &StationService::contactHandled, [&handled] { ++handled; });
  QUdpSocket sender;
  stall.start();
  startTiming(app);
  const int burst = 500;
  for (int i = 0; i < burst; ++i) {
    sender.writeDatagram(loggedAdifDatagram(i), QHostAddress::LocalHost, port);
    sender.writeDatagram(QByteArray("garbage"), QHostAddress::LocalHost, port);
    if (i % 10 == 0) spin(1);
  }
  QElapsedTimer burstClock;
  burstClock.start();
  spin(60000, [&] { return handled == burst; });
  std::printf("%-58s %7.1f ms\n", "burst: all contacts in the log", elapsedMs(burstClock));
  std::printf("%-58s %d of %d\n", "logged-ADIF datagrams handled", handled, burst);
  std::printf("%-58s %7.2f ms\n", "longest window-thread stall during the burst", stall.worstMs());
  report(app, "longest station event on the window thread (burst)");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TimedApplication app(argc, argv);
  installFontSubstitutions();
  MainFrame frame;  // its zone 2 is what the operator sees
  frame.start();
  QLabel* zone = frame.findChild<QLabel*>(QStringLiteral("ZONE2"));
  const int changes = argc > 1 ? std::atoi(argv[1]) : 20;
  Daemon daemon;
  if (!daemon.start()) {
    std::fprintf(stderr, "bench_station: rigctld (libhamlib-utils) did not start\n");
    return 1;
  }
  StationService& service = StationService::instance();
  StationState& state = StationState::instance();
  StallMeter stall;
  std::mt19937 random(12345);

  // 0. The machine's own noise: the same meter over an idle event loop, no rig, no listener.
  stall.start();
  spin(3000);
  std::printf("%-58s %7.2f ms\n", "baseline: longest stall of an idle event loop (3 s)",
              stall.worstMs());

  // 1. Frequency change to the status zone, at the program's poll interval.
  startTiming(app);
  service.applyRig(
      RigSettings{2, QStringLiteral("127.0.0.1:%1").arg(daemon.port).toStdString(), 0});
  spin(3000, [&] { return state.rigConnected(); });
  stall.start();
  std::vector<double> delays;
  for (int i = 0; i < changes; ++i) {
    spin(std::uniform_int_distribution<int>(0, 999)(random));  // any phase of the poll
    const std::int64_t hz = 14'000'000 + 1000 * (i + 1);
    daemon.rigctl({QStringLiteral("F"), QString::number(hz)});
    QElapsedTimer t;
    t.start();
    const QString expected =
        QString::fromStdString(rigZoneText(RigReading{hz, state.rigReading().mode}));
    if (!spin(5000, [&] { return zone->text() == expected; }))
      std::printf("change %d never arrived\n", i);
    delays.push_back(elapsedMs(t));
  }
  summary("rig frequency change -> zone 2 text (poll 1 s)", delays);
  std::printf("%-58s %7.2f ms\n", "longest window-thread stall while polling", stall.worstMs());
  report(app, "longest station event on the window thread (polling)");

  measureLossAndRecovery(app, daemon, stall);
  measureModelList();
  measureBurst(app, stall);

  service.stop();
  daemon.stop();
  frame.close();
  return 0;
}
