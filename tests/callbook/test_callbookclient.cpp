// The callbook client against the local stand-in of both services: sessions kept and renewed,
// an expired session logged in again once, wrong password, not found, slow answers, malformed
// XML, a DTD with an external entity (never fetched) and a 20 MB answer refused at the limit.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "callbook/callbookclient.h"
#include "callbook/callbookserver.h"

namespace jurnal {
namespace {

class CallbookClientTest : public ::testing::TestWithParam<CallbookService> {
 protected:
  std::unique_ptr<CallbookClient> client(const QString& password = QStringLiteral("secret")) {
    CallbookSettings s{GetParam(), "op", m_server.base().toStdString()};
    auto c = std::make_unique<CallbookClient>(s, password);
    m_found = std::make_unique<QSignalSpy>(c.get(), &CallbookClient::found);
    m_failed = std::make_unique<QSignalSpy>(c.get(), &CallbookClient::failed);
    return c;
  }
  // Waits until `count` calls have been answered one way or the other.
  void waitAnswers(int count, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (m_found->count() + m_failed->count() < count && t.elapsed() < ms) QTest::qWait(10);
    ASSERT_EQ(m_found->count() + m_failed->count(), count);
  }
  CallbookEntry found(int i) const { return m_found->at(i).at(0).value<CallbookEntry>(); }
  Result failure(int i) const { return m_failed->at(i).at(1).value<Result>(); }
  QString failedCall(int i) const { return m_failed->at(i).at(0).toString(); }
  bool askedForFile(const QString& what) const {
    for (const QString& r : m_server.requests)
      if (r.contains(what)) return true;
    return false;
  }

  test::CallbookServer m_server;
  std::unique_ptr<QSignalSpy> m_found, m_failed;
};

TEST_P(CallbookClientTest, LogsInOnceAndAnswersCallsInTurn) {
  auto c = client();
  c->lookup(QStringLiteral("OK7AK"));
  c->lookup(QStringLiteral("W1AW"));
  c->lookup(QStringLiteral("OK7AK"));  // asked twice before an answer: asked once
  waitAnswers(2);
  EXPECT_EQ(m_server.logins, 1);
  EXPECT_EQ(found(0).call, "OK7AK");
  EXPECT_EQ(found(0).name, "Petr");
  EXPECT_EQ(found(0).qth, "Neratovice");
  EXPECT_EQ(found(0).grid, "JO70gg");
  EXPECT_EQ(found(0).dxcc, 503);
  EXPECT_EQ(found(0).source, GetParam() == CallbookService::HamQth ? "hamqth" : "qrz");
  EXPECT_GT(found(0).fetched, 0);
  EXPECT_EQ(found(1).call, "W1AW");
  c->lookup(QStringLiteral("UA3ABC"));
  waitAnswers(3);
  EXPECT_EQ(found(2).name, "Александр");
  EXPECT_EQ(m_server.logins, 1) << "the session is used again";
}

TEST_P(CallbookClientTest, AnExpiredSessionLogsInAgainOnceThenGivesUp) {
  auto c = client();
  c->lookup(QStringLiteral("OK7AK"));
  waitAnswers(1);
  m_server.expireNext = 1;
  c->lookup(QStringLiteral("W1AW"));
  waitAnswers(2);
  ASSERT_EQ(m_found->count(), 2) << "answered after logging in again";
  EXPECT_EQ(m_server.logins, 2);

  m_server.expireNext = 5;  // expired again right after the new login: no loop
  c->lookup(QStringLiteral("UA3ABC"));
  waitAnswers(3);
  ASSERT_EQ(m_failed->count(), 1);
  EXPECT_EQ(failure(0).code(), MessageCode::CallbookServiceError);
  EXPECT_EQ(m_server.logins, 3);
  m_server.expireNext = 0;
  c->lookup(QStringLiteral("UA3ABC"));
  waitAnswers(4);
  EXPECT_EQ(m_found->count(), 3) << "the next call tries again";
}

TEST_P(CallbookClientTest, TheHourOfASessionRunsOutOnlyAtHamQth) {
  auto c = client();
  c->setSessionMs(0);
  c->lookup(QStringLiteral("OK7AK"));
  waitAnswers(1);
  c->lookup(QStringLiteral("W1AW"));
  waitAnswers(2);
  EXPECT_EQ(m_found->count(), 2);
  EXPECT_EQ(m_server.logins, GetParam() == CallbookService::HamQth ? 2 : 1);
}

TEST_P(CallbookClientTest, WrongPasswordFailsEveryWaitingCallWithOneLogin) {
  auto c = client(QStringLiteral("wrong"));
  c->lookup(QStringLiteral("OK7AK"));
  c->lookup(QStringLiteral("W1AW"));
  waitAnswers(2);
  EXPECT_EQ(failure(0).code(), MessageCode::CallbookWrongLogin);
  EXPECT_EQ(failure(1).code(), MessageCode::CallbookWrongLogin);
  EXPECT_EQ(m_server.requests.size(), 1);
  EXPECT_EQ(failure(0).text(), "Справочник: неверное имя пользователя или пароль.");
}

TEST_P(CallbookClientTest, FaultyAnswersFailTheirCallOnlyAndNothingIsFetchedForThem) {
  m_server.malformed.insert(QStringLiteral("MAL1"));
  m_server.dtd.insert(QStringLiteral("DTD1"));
  m_server.huge.insert(QStringLiteral("HUGE1"));
  auto c = client();
  for (const char* call : {"NOONE", "MAL1", "DTD1", "HUGE1", "OK7AK"})
    c->lookup(QString::fromLatin1(call));
  QElapsedTimer t;
  t.start();
  waitAnswers(5);
  EXPECT_LT(t.elapsed(), 8000) << "the 20 MB answer is given up at the limit, not read out";
  const struct {
    const char* call;
    MessageCode code;
  } want[] = {{"NOONE", MessageCode::CallbookNotFound},
              {"MAL1", MessageCode::CallbookBadAnswer},
              {"DTD1", MessageCode::CallbookDtdRefused},
              {"HUGE1", MessageCode::CallbookTooLarge}};
  ASSERT_EQ(m_failed->count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].call);
    EXPECT_EQ(failedCall(i).toStdString(), want[i].call);
    EXPECT_EQ(failure(i).code(), want[i].code) << failure(i).text();
  }
  EXPECT_EQ(failure(0).text(), "Справочник: NOONE не найден.");
  ASSERT_EQ(m_found->count(), 1);
  EXPECT_EQ(found(0).call, "OK7AK") << "the call after the faults is answered";
  EXPECT_FALSE(askedForFile(QStringLiteral("leak"))) << "the external entity was fetched";
}

TEST_P(CallbookClientTest, ASlowAnswerRunsIntoTheTimeLimitWithoutHoldingTheThread) {
  m_server.slowMs[QStringLiteral("OK7AK")] = 5000;
  auto c = client();
  c->setTimeoutMs(1000);
  c->lookup(QStringLiteral("OK7AK"));
  // The thread keeps turning: a 10 ms timer never waits long while the answer is awaited.
  QElapsedTimer gap, total;
  qint64 longest = 0;
  gap.start();
  total.start();
  while (m_failed->count() == 0 && total.elapsed() < 5000) {
    QTest::qWait(10);
    longest = std::max(longest, gap.restart());
  }
  ASSERT_EQ(m_failed->count(), 1);
  EXPECT_EQ(failure(0).code(), MessageCode::CallbookTimeout);
  EXPECT_LT(longest, 200);
}

TEST_P(CallbookClientTest, NoServiceListeningIsANetworkFailure) {
  CallbookSettings s{GetParam(), "op", "http://127.0.0.1:1/"};
  CallbookClient c(s, QStringLiteral("secret"));
  QSignalSpy failed(&c, &CallbookClient::failed);
  c.lookup(QStringLiteral("OK7AK"));
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_EQ(failed.at(0).at(1).value<Result>().code(), MessageCode::CallbookNoNetwork);
}

TEST_P(CallbookClientTest, CheckLoginSaysHowItWent) {
  for (const auto& [password, ok] : {std::pair{"secret", true}, std::pair{"nope", false}}) {
    auto c = client(QString::fromLatin1(password));
    QSignalSpy checked(c.get(), &CallbookClient::loginChecked);
    c->checkLogin();
    ASSERT_TRUE(checked.wait(5000));
    const Result r = checked.at(0).at(0).value<Result>();
    EXPECT_EQ(r.ok(), ok) << r.text();
    if (!ok) {
      EXPECT_EQ(r.code(), MessageCode::CallbookWrongLogin);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothServices, CallbookClientTest,
                         ::testing::Values(CallbookService::HamQth, CallbookService::Qrz),
                         [](const auto& info) {
                           return std::string(info.param == CallbookService::HamQth ? "HamQth"
                                                                                    : "Qrz");
                         });

}  // namespace
}  // namespace jurnal
