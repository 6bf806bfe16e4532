// The listener on a real UDP port: heartbeats, status messages and garbage are dropped, each
// "logged ADIF" message reaches the store once, on the listener's own thread, and the
// listener keeps going after anything it is sent.
#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QUdpSocket>

#include "station/stationservice.h"
#include "stationtestsupport.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

class WsjtxListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StationService& service = StationService::instance();
    service.setStore([this](const std::string& adif) {
      QMutexLocker lock(&m_mutex);
      m_stored.push_back(adif);
      m_storeOnWindowThread = m_storeOnWindowThread ||
                              QThread::currentThread() == QCoreApplication::instance()->thread();
      if (m_storeDelayMs > 0) QThread::msleep(m_storeDelayMs);  // a log that takes its time
      WsjtxListener::Stored s;
      s.added = 1;
      s.callsign = "UA1AAA";
      return s;
    });
    QObject::connect(&service, &StationService::contactHandled, &m_receiver,
                     [this](const QString& callsign, int added) {
                       m_handled << QStringLiteral("%1 %2").arg(callsign).arg(added);
                     });
  }
  void TearDown() override {
    StationService::instance().applyWsjtx(WsjtxSettings{});
    StationService::instance().stop();
    StationService::instance().setStore({});
  }
  std::size_t storedCount() {
    QMutexLocker lock(&m_mutex);
    return m_stored.size();
  }
  bool listen(quint16 port, const char* address = "127.0.0.1") {
    StationService::instance().applyWsjtx(WsjtxSettings{true, port, address});
    return waitFor([&] {
      return StationService::instance().listenerStatus().contains(QString::number(port));
    });
  }

  ScratchFolder m_folder;
  QObject m_receiver;
  QMutex m_mutex;
  std::vector<std::string> m_stored;
  bool m_storeOnWindowThread = false;
  int m_storeDelayMs = 0;
  QStringList m_handled;
};

}  // namespace

TEST_F(WsjtxListenerTest, OnlyLoggedAdifReachesTheStoreAndGarbageNeverStopsTheListener) {
  const quint16 port = freePort();
  ASSERT_TRUE(listen(port));
  QUdpSocket sender;
  const QByteArray contact = adifContact("UA1AAA");
  QByteArray damaged = loggedAdif(contact);
  damaged.chop(5);
  const QByteArray datagrams[] = {
      heartbeat(),
      status(14'074'000, "FT8", "UA1AAA"),
      QByteArray("\xff\xfe garbage", 10),
      QByteArray(),
      damaged,
      loggedAdif(contact),
      heartbeat(),
  };
  for (const QByteArray& d : datagrams) sender.writeDatagram(d, QHostAddress::LocalHost, port);
  ASSERT_TRUE(waitFor([&] { return storedCount() == 1 && m_handled.size() == 1; }));
  EXPECT_EQ(m_stored.front(), contact.toStdString());
  EXPECT_EQ(m_handled.join(QLatin1Char('|')), QStringLiteral("UA1AAA 1"));
  EXPECT_FALSE(m_storeOnWindowThread) << "the log is written off the window thread";

  // Still listening: the next contact comes in as well.
  sender.writeDatagram(loggedAdif(adifContact("RA9XYZ")), QHostAddress::LocalHost, port);
  ASSERT_TRUE(waitFor([&] { return storedCount() == 2; }));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(storedCount(), 2u) << "no message is handled twice";
}

TEST_F(WsjtxListenerTest, ABurstWhileTheLogIsSlowLosesNoContact) {
  // The system's receive buffer holds only a couple of hundred small datagrams; a listener
  // that wrote each contact before reading the next datagram lost the rest of a burst.
  m_storeDelayMs = 2;
  const quint16 port = freePort();
  ASSERT_TRUE(listen(port));
  QUdpSocket sender;
  const int burst = 400;
  for (int i = 0; i < burst; ++i)
    sender.writeDatagram(loggedAdif(adifContact("UA" + QByteArray::number(i))),
                         QHostAddress::LocalHost, port);
  EXPECT_TRUE(waitFor([&] { return storedCount() == burst; }, 15000)) << storedCount();
}

TEST_F(WsjtxListenerTest, MulticastGroupIsJoinedAndBadSettingsAreReportedNotFatal) {
  const quint16 port = freePort();
  // A multicast group (on the loopback interface the group may be unreachable in a sandbox:
  // then the listener says so and the program goes on).
  StationService::instance().applyWsjtx(WsjtxSettings{true, port, "239.255.0.1"});
  ASSERT_TRUE(waitFor([] { return !StationService::instance().listenerStatus().isEmpty(); }));

  StationService::instance().applyWsjtx(WsjtxSettings{true, port, "not-an-address"});
  ASSERT_TRUE(waitFor([] {
    return StationService::instance().listenerStatus().contains(
        QString::fromUtf8("неверный адрес"));
  }));

  // A port another socket holds exclusively.
  QUdpSocket holder;
  ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
  StationService::instance().applyWsjtx(WsjtxSettings{true, holder.localPort(), "127.0.0.1"});
  ASSERT_TRUE(waitFor([] {
    return StationService::instance().listenerStatus().contains(QString::fromUtf8("не открыт"));
  }));

  // Switched off: no status, nothing listens.
  StationService::instance().applyWsjtx(WsjtxSettings{});
  EXPECT_TRUE(StationService::instance().listenerStatus().isEmpty());
}
