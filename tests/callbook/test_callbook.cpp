// The callbook as the windows use it: kept answers at once (from callbook.db, never the log),
// unknown calls fetched and kept, old ones refreshed in the background and still answered
// offline, and the missing password said once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "callbook/callbook.h"
#include "callbook/callbookserver.h"
#include "callbook/passwordstore.h"
#include "core/callbook/callbookcache.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

class CallbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    configure(m_server.base().toStdString());
    PasswordStore(m_folder.path(), m_settings).writeFile(QStringLiteral("secret"));
  }
  void configure(const std::string& url) {
    m_settings = {CallbookService::HamQth, "op", url};
    ASSERT_TRUE(saveCallbookSettings("./config.ini", m_settings));
  }
  void keep(const CallbookEntry& e) {
    CallbookCache cache;
    ASSERT_TRUE(cache.open(CallbookCache::kFileName));
    ASSERT_TRUE(cache.store(e));
  }
  static std::int64_t daysAgo(int days) {
    return QDateTime::currentSecsSinceEpoch() - std::int64_t{days} * 24 * 3600;
  }

  test::ScratchFolder m_folder;
  test::CallbookServer m_server;
  CallbookSettings m_settings;
};

TEST_F(CallbookTest, AFreshKeptAnswerComesAtOnceWithoutTheService) {
  keep({.call = "OK7AK",
        .name = "Petr",
        .qth = "Neratovice",
        .source = "hamqth",
        .fetched = daysAgo(29)});
  Callbook callbook(QStringLiteral("./config.ini"));
  QSignalSpy answered(&callbook, &CallbookLookup::answered);
  const auto kept = callbook.lookup(QStringLiteral("ok7ak/p"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "Petr");
  QTest::qWait(200);
  EXPECT_TRUE(m_server.requests.isEmpty());
  EXPECT_EQ(answered.count(), 0);
}

TEST_F(CallbookTest, AnUnknownCallIsFetchedByItsBaseCallKeptAndThenAnsweredFromTheFile) {
  {
    Callbook callbook(QStringLiteral("./config.ini"));
    QSignalSpy answered(&callbook, &CallbookLookup::answered);
    EXPECT_FALSE(callbook.lookup(QStringLiteral("DL/w1aw/p")));
    ASSERT_TRUE(answered.wait(5000));
    const auto entry = answered.at(0).at(0).value<CallbookEntry>();
    EXPECT_EQ(entry.call, "W1AW");
    EXPECT_EQ(entry.name, "Hiram");
    ASSERT_EQ(m_server.requests.size(), 2);
    EXPECT_TRUE(m_server.requests.at(1).contains(QLatin1String("callsign=W1AW&")))
        << m_server.requests.at(1).toStdString();
  }
  EXPECT_TRUE(QFile::exists(QString::fromLatin1(CallbookCache::kFileName)));
  EXPECT_FALSE(QFile::exists(QStringLiteral("JURNAL.db"))) << "the log is not the cache";
  EXPECT_FALSE(m_folder.read(QStringLiteral("config.ini")).contains("secret"));
  configure("http://127.0.0.1:1/");  // offline now
  Callbook again(QStringLiteral("./config.ini"));
  const auto kept = again.lookup(QStringLiteral("W1AW"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->qth, "Newington");
  EXPECT_EQ(kept->source, "hamqth");
}

TEST_F(CallbookTest, AnOldAnswerIsAnsweredAtOnceAndRefreshedInTheBackground) {
  keep({.call = "OK7AK", .name = "Old", .source = "hamqth", .fetched = daysAgo(31)});
  Callbook callbook(QStringLiteral("./config.ini"));
  QSignalSpy answered(&callbook, &CallbookLookup::answered);
  const auto kept = callbook.lookup(QStringLiteral("OK7AK"));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "Old");
  ASSERT_TRUE(answered.wait(5000));
  EXPECT_EQ(answered.at(0).at(0).value<CallbookEntry>().name, "Petr");
  CallbookCache cache;
  ASSERT_TRUE(cache.open(CallbookCache::kFileName));
  EXPECT_EQ(cache.find("OK7AK")->name, "Petr");
  EXPECT_GT(cache.find("OK7AK")->fetched, daysAgo(1));
}

TEST_F(CallbookTest, OfflineAnOldAnswerStillStandsAndOnlyUnknownCallsFail) {
  configure("http://127.0.0.1:1/");
  keep({.call = "OK7AK", .name = "Old", .source = "hamqth", .fetched = daysAgo(400)});
  Callbook callbook(QStringLiteral("./config.ini"));
  QSignalSpy failed(&callbook, &CallbookLookup::failed);
  EXPECT_EQ(callbook.lookup(QStringLiteral("OK7AK"))->name, "Old");
  QTest::qWait(500);
  EXPECT_EQ(failed.count(), 0) << "a refresh that fails leaves the kept answer alone";
  EXPECT_FALSE(callbook.lookup(QStringLiteral("W1AW")));
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("W1AW"));
  EXPECT_TRUE(failed.at(0).at(1).toString().startsWith(QStringLiteral("Справочник недоступен")))
      << failed.at(0).at(1).toString().toStdString();
}

TEST_F(CallbookTest, WithoutAPasswordTheLookupSaysWhereToSetIt) {
  QFile::remove(QString::fromLatin1(PasswordStore::kFileName));
  Callbook callbook(QStringLiteral("./config.ini"));
  QSignalSpy failed(&callbook, &CallbookLookup::failed);
  EXPECT_FALSE(callbook.lookup(QStringLiteral("OK7AK")));
  ASSERT_TRUE(failed.count() == 1 || failed.wait(5000));
  EXPECT_EQ(
      failed.at(0).at(1).toString(),
      QString::fromUtf8("Пароль справочника не задан: «Настройки» → «Справочник позывных...»."));
  EXPECT_TRUE(m_server.requests.isEmpty());
}

TEST_F(CallbookTest, OnlyTheLatestCallWaitsBehindASlowOne) {
  m_server.slowMs[QStringLiteral("OK7AK")] = 1000;
  Callbook callbook(QStringLiteral("./config.ini"));
  QSignalSpy answered(&callbook, &CallbookLookup::answered);
  callbook.lookup(QStringLiteral("OK7AK"));
  ASSERT_TRUE(test::waitFor([&] { return m_server.requests.size() == 2; }));
  callbook.lookup(QStringLiteral("UA3ABC"));  // typed on: no longer wanted
  callbook.lookup(QStringLiteral("W1AW"));
  ASSERT_TRUE(test::waitFor([&] { return answered.count() == 2; }, 5000));
  EXPECT_EQ(answered.at(0).at(0).value<CallbookEntry>().call, "OK7AK");
  EXPECT_EQ(answered.at(1).at(0).value<CallbookEntry>().call, "W1AW");
  QTest::qWait(200);
  EXPECT_EQ(answered.count(), 2);
}

TEST_F(CallbookTest, NoServiceAsksNothing) {
  ASSERT_TRUE(saveCallbookSettings("./config.ini", {}));
  Callbook callbook(QStringLiteral("./config.ini"));
  QSignalSpy failed(&callbook, &CallbookLookup::failed);
  EXPECT_FALSE(callbook.lookup(QStringLiteral("OK7AK")));
  QTest::qWait(100);
  EXPECT_EQ(failed.count(), 0);
  EXPECT_TRUE(m_server.requests.isEmpty());
}

}  // namespace
}  // namespace jurnal
