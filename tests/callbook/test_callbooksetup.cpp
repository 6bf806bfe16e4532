// The callbook's settings dialog: the menu item opens it, it says where the password is kept,
// «Проверить» logs in with what it holds, OK writes [Callbook] and the password's own file
// (never config.ini), Esc writes nothing.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "callbook/callbookprocedures.h"
#include "callbook/callbookserver.h"
#include "callbook/passwordstore.h"
#include "frame/mainframe.h"
#include "platform/runtime.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

class CallbookSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!Runtime::instance().registry().has(QStringLiteral("CallbookSetup")))
      registerCallbookProcedures(Runtime::instance().registry());
    m_frame = std::make_unique<MainFrame>();  // after the registration: its item is enabled
    m_frame->start();
  }
  void TearDown() override { m_frame->close(); }
  void open() {
    test::pumpEvents();  // a dialog closed before is gone
    auto* item = m_frame->findChild<QAction*>(QStringLiteral("CALLBOOKSETUP"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QString::fromUtf8("Справочник &позывных..."));
    item->trigger();
    ASSERT_TRUE(Runtime::instance().frameSuspended());
  }
  template <class T>
  T* control(const char* name) {
    auto* c = m_frame->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void fill(int service, const char* user, const QString& password, const QString& url) {
    control<QComboBox>("CALLBOOK:SERVICE")->setCurrentIndex(service);
    control<QLineEdit>("CALLBOOK:USER")->setText(QString::fromLatin1(user));
    control<QLineEdit>("CALLBOOK:PASSWORD")->setText(password);
    control<QLineEdit>("CALLBOOK:URL")->setText(url);
  }
  QString result() { return control<QLabel>("CALLBOOK:RESULT")->text(); }

  test::ScratchFolder m_folder;
  test::CallbookServer m_server;
  std::unique_ptr<MainFrame> m_frame;
};

TEST_F(CallbookSetupTest, CheckLogsInWithWhatTheDialogHolds) {
  open();
  EXPECT_TRUE(control<QLabel>("CALLBOOK:KEPT")
                  ->text()
                  .contains(m_folder.file(QString::fromLatin1(PasswordStore::kFileName))))
      << "no secret store runs: the dialog names the file";
  // The whole notice shows: its wrapped lines fit the label's height.
  const QLabel* kept = control<QLabel>("CALLBOOK:KEPT");
  EXPECT_LE(kept->heightForWidth(kept->width()), kept->height()) << kept->text().toStdString();
  fill(1, "op", QStringLiteral("wrong"), m_server.base());
  control<QPushButton>("CHECKBUTTON")->click();
  ASSERT_TRUE(test::waitFor([&] { return result().contains(QStringLiteral("неверное")); }, 5000))
      << result().toStdString();
  control<QLineEdit>("CALLBOOK:PASSWORD")->setText(QStringLiteral("secret"));
  control<QPushButton>("CHECKBUTTON")->click();
  ASSERT_TRUE(
      test::waitFor([&] { return result().startsWith(QStringLiteral("Вход выполнен")); }, 5000))
      << result().toStdString();
  EXPECT_EQ(result(), QString::fromUtf8("Вход выполнен: HamQTH, пользователь op."));
  QTest::keyClick(control<QLineEdit>("CALLBOOK:USER"), Qt::Key_Escape);
  ASSERT_TRUE(test::waitFor([] { return !Runtime::instance().frameSuspended(); }));
  EXPECT_FALSE(m_folder.read(QStringLiteral("config.ini")).contains("[Callbook]"));
  EXPECT_TRUE(m_folder.read(QString::fromLatin1(PasswordStore::kFileName)).isEmpty());
}

TEST_F(CallbookSetupTest, OkWritesTheSectionAndThePasswordApart) {
  open();
  fill(2, "op", QStringLiteral("s3cret!"), QStringLiteral(" http://127.0.0.1:9/ "));
  control<QPushButton>("OKBUTTON")->click();
  ASSERT_TRUE(test::waitFor([] { return !Runtime::instance().frameSuspended(); }));
  const CallbookSettings saved = loadCallbookSettings("./config.ini");
  EXPECT_EQ(saved, (CallbookSettings{CallbookService::Qrz, "op", "http://127.0.0.1:9/"}));
  EXPECT_FALSE(m_folder.read(QStringLiteral("config.ini")).contains("s3cret"));
  EXPECT_EQ(m_folder.read(QString::fromLatin1(PasswordStore::kFileName)), QByteArray("s3cret!"));

  // Opened again: the settings are shown, and an empty password keeps the stored one.
  open();
  EXPECT_EQ(control<QComboBox>("CALLBOOK:SERVICE")->currentIndex(), 2);
  EXPECT_EQ(control<QLineEdit>("CALLBOOK:USER")->text(), QStringLiteral("op"));
  EXPECT_TRUE(control<QLineEdit>("CALLBOOK:PASSWORD")->text().isEmpty());
  control<QPushButton>("OKBUTTON")->click();
  ASSERT_TRUE(test::waitFor([] { return !Runtime::instance().frameSuspended(); }));
  EXPECT_EQ(m_folder.read(QString::fromLatin1(PasswordStore::kFileName)), QByteArray("s3cret!"));
}

}  // namespace
}  // namespace jurnal
