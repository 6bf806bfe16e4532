// The cluster link against a node played by the test on a local port: telnet negotiation and
// BEL in the greeting, login and password prompts answered, set/nobeep sent, spots with long
// spotter calls and sh/dx answers handed on, WWV, garbage and a 64 KB line only to the console,
// a link dropped in the middle of a line and the reconnection's back-off.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "station/clusterclient.h"
#include "station/clusternode.h"

using namespace jurnal;
using jurnal::test::ClusterNode;

namespace {

TEST(ClusterClient, LogsInHandsOnSpotsAndReconnectsWithBackOff) {
  ClusterNode node;
  ClusterClient client(ClusterSettings{"127.0.0.1", node.port(), "", "secret", true}, "UA3ABC");
  client.setSecondMs(40);
  QStringList lines;
  std::vector<ClusterSpot> spots;
  std::vector<int> delays;
  QElapsedTimer sinceDrop;
  QObject::connect(&client, &ClusterClient::lineReceived, [&](const QString& l) { lines << l; });
  QObject::connect(&client, &ClusterClient::spotReceived,
                   [&](const ClusterSpot& s) { spots.push_back(s); });
  QObject::connect(&client, &ClusterClient::reconnectScheduled, [&](int, int seconds) {
    delays.push_back(seconds);
    sinceDrop.start();
  });
  client.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return node.peer != nullptr; }, 5000));

  node.send("\xff\xfb\x01\xff\xfd\x18Welcome to the node\a\r\nPlease enter your call: ");
  ASSERT_TRUE(node.waitFor("UA3ABC\r\n"));
  EXPECT_TRUE(node.received.startsWith("\xff\xfe\x01\xff\xfc\x18"));  // options refused
  node.send("password: ");
  ASSERT_TRUE(node.waitFor("secret\r\n"));
  ASSERT_TRUE(node.waitFor("set/nobeep\r\n"));
  EXPECT_TRUE(client.isLoggedIn());

  node.send(
      "DX de DL3DTH-#:  14025.0  UA9XYZ  599 tnx  1234Z KO85\r\n"
      "WWV de VE7CC <18>:   SFI=70, A=5, K=1\r\n"
      "garbage \x01\x02 line\r\n" +
      QByteArray(qsizetype{64} * 1024, 'x') +
      "\r\n"
      "  7074.0  JA1ABC  13-Dec-2026 1102Z  FT8 <W3LPL-2-#>\r\n"
      "DX de UA3ABC: 0 UA9XYZ 1234Z\r\n"
      "DX de SP5XYZ: 21074.0 R1AN");
  ASSERT_TRUE(QTest::qWaitFor([&] { return spots.size() == 2; }, 5000));
  EXPECT_EQ(spots[0].dxCall, "UA9XYZ");
  EXPECT_EQ(spots[0].spotter, "DL3DTH-#");
  EXPECT_EQ(spots[1].dxCall, "JA1ABC");
  EXPECT_EQ(spots[1].spotterCall(), "W3LPL");
  EXPECT_TRUE(lines.contains("WWV de VE7CC <18>:   SFI=70, A=5, K=1"));
  EXPECT_TRUE(lines.contains(QString(4096, 'x')));  // the 64 KB line cut at 4 KB
  EXPECT_TRUE(lines.contains("DX de UA3ABC: 0 UA9XYZ 1234Z"));

  node.peer->disconnectFromHost();  // in the middle of a line
  ASSERT_TRUE(QTest::qWaitFor([&] { return node.connections == 2; }, 5000));
  EXPECT_GE(sinceDrop.elapsed(), 5 * 40 - 10);
  EXPECT_TRUE(lines.contains("DX de SP5XYZ: 21074.0 R1AN"));  // the cut line, in the console
  EXPECT_EQ(spots.size(), 2u);
  EXPECT_EQ(delays, std::vector<int>{5});

  // The node goes away: each refused try waits twice as long as the one before.
  node.server.close();
  node.peer->abort();
  ASSERT_TRUE(QTest::qWaitFor([&] { return delays.size() == 4; }, 10000));
  EXPECT_EQ(delays, (std::vector<int>{5, 10, 20, 40}));
  client.stop();
}

}  // namespace
