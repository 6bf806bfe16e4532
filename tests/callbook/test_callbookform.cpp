// The contact form with the real callbook and the local stand-in answering slowly: the window
// thread keeps turning while the answer is awaited, the late answer for the call typed first
// is dropped, and the call on the form gets its own.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "callbook/callbook.h"
#include "callbook/callbookserver.h"
#include "callbook/passwordstore.h"
#include "entry/entrytestsupport.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

class CallbookFormTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    const CallbookSettings s{CallbookService::Qrz, "op", m_server.base().toStdString()};
    ASSERT_TRUE(saveCallbookSettings("./config.ini", s));
    ASSERT_TRUE(PasswordStore(m_folder.path(), s).writeFile(QStringLiteral("secret")).ok());
    m_callbook = std::make_unique<Callbook>(QStringLiteral("./config.ini"));
    CallbookLookup::install(m_callbook.get());
  }
  void TearDown() override {
    EntryTest::TearDown();
    CallbookLookup::install(nullptr);
    m_callbook.reset();
  }

  CallbookServer m_server;
  std::unique_ptr<Callbook> m_callbook;
};

TEST_F(CallbookFormTest, ASlowAnswerNeitherHoldsTheFormNorFillsItForAnotherCall) {
  m_server.slowMs[QStringLiteral("OK7AK")] = 5000;
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  typeCallAndLeave("OK7AK");
  ASSERT_TRUE(waitFor([&] { return m_server.requests.size() == 2; }));
  QElapsedTimer gap, total;
  qint64 longest = 0;
  gap.start();
  total.start();
  bool changed = false;
  // The operator goes on working meanwhile: a second later the call is another one.
  while (total.elapsed() < 6500) {
    QTest::qWait(10);
    longest = std::max(longest, gap.restart());
    if (!changed && total.elapsed() > 1000) {
      typeCallAndLeave("W1AW");
      changed = true;
    }
  }
  EXPECT_LT(longest, 200) << "the window thread waited for the network";
  EXPECT_EQ(m_server.requests.size(), 3) << "W1AW was asked after the slow answer";
  EXPECT_EQ(text("JUR:OPERATOR"), "Hiram") << "the answer for the call on the form";
  EXPECT_EQ(text("JUR:QTH"), "Newington");
}

}  // namespace
