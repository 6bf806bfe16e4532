// The log server's dialog: the menu item opens it, «Проверить» runs the server check on a worker
// while the windows go on, one check at a time, with its outcome in the dialog; OK writes
// [Storage] Server= and keeps a typed password apart from config.ini; an address that carries a
// password or is no address is refused; Esc and closing during a check write nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/settings/storagesettings.h"
#include "frame/mainframe.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "server/serverprocedures.h"
#include "server/serversetup.h"
#include "support/testsupport.h"

namespace jurnal {
namespace {

// A server check the test holds: it answers when released (or at once when `hold` is false),
// and notes what it was asked.
struct HeldCheck {
  std::atomic<bool> hold{false};
  std::atomic<bool> released{false};
  std::atomic<int> calls{0};
  std::atomic<int> finished{0};
  Result answer;
  std::mutex mutex;
  std::string uri;
  std::string password;

  ServerChecker checker(const std::shared_ptr<HeldCheck>& self) {
    return [self](const std::string& uri, const std::string& password) {
      ++self->calls;
      {
        const std::lock_guard lock(self->mutex);
        self->uri = uri;
        self->password = password;
      }
      // Held at most 20 s, so a test that fails never leaves the worker behind for good.
      for (int i = 0; i < 2000 && self->hold && !self->released; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ++self->finished;
      return self->answer;
    };
  }
};

class ServerSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    ErrorManager::instance().takeMessages();
    const ServerChecker checker = m_check->checker(m_check);
    Runtime::instance().registry().add(name::ServerSetup, [checker](ContextPtr context) {
      return new ServerSetup(std::move(context), checker);
    });
    m_frame = std::make_unique<MainFrame>();
    m_frame->start();
  }
  void TearDown() override {
    m_check->released = true;
    // A dialog still open goes first: the frame is not destroyed under a window of its thread.
    if (!closed()) control<QPushButton>("CANCELBUTTON")->click();
    test::waitFor(closed);
    m_frame->close();
    test::pumpEvents();
  }
  void open() {
    test::pumpEvents();  // a dialog closed before is gone
    auto* item = m_frame->findChild<QAction*>(QStringLiteral("SERVERSETUP"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(Runtime::instance().frameSuspended()) << "runs on the frame's thread";
  }
  static bool closed() { return !Runtime::instance().frameSuspended(); }
  template <class T>
  T* control(const char* name) {
    auto* c = m_frame->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  QLineEdit* uri() { return control<QLineEdit>("SERVER:URI"); }
  QLineEdit* password() { return control<QLineEdit>("SERVER:PASSWORD"); }
  QPushButton* checkButton() { return control<QPushButton>("CHECKBUTTON"); }
  QString result() { return control<QLabel>("SERVER:RESULT")->text(); }
  QByteArray ini() const { return m_folder.read(QStringLiteral("config.ini")); }
  QByteArray passwordFile() const {
    return m_folder.read(QString::fromLatin1(ServerSetup::kPasswordFile));
  }
  static QString noticeTexts() {
    QStringList texts;
    for (const auto& m : ErrorManager::instance().takeMessages()) texts << m.text;
    return texts.join(QLatin1Char('\n'));
  }

  test::ScratchFolder m_folder;
  std::shared_ptr<HeldCheck> m_check = std::make_shared<HeldCheck>();
  std::unique_ptr<MainFrame> m_frame;
};

const char* const kClub = "postgresql://op1@clubpc:5432/clublog";

TEST_F(ServerSetupTest, TheLastSettingsItemOpensItForTheKeyboardAndEscWritesNothing) {
  registerServerProcedures(Runtime::instance().registry());  // the program's own checker
  auto* menu = m_frame->menuBar()->findChild<QMenu*>(QString::fromUtf8("НАСТРОЙКИ"));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->actions().last()->objectName(), "SERVERSETUP");
  EXPECT_EQ(menu->actions().last()->text(), QString::fromUtf8("Сервер &журнала..."));
  open();
  QWidget* sub = uri();
  while (sub && !qobject_cast<QMdiSubWindow*>(sub)) sub = sub->parentWidget();
  ASSERT_TRUE(sub) << "a child window of the frame";
  EXPECT_EQ(sub->windowTitle(), QString::fromUtf8("Сервер журнала"));
  EXPECT_TRUE(control<QLabel>("SERVER:HELP")->text().contains(QString::fromUtf8("папке данных")));
  EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(control<QPushButton>("OKBUTTON")->isDefault()) << "Enter is OK";

  // Mnemonics lead to the fields; Tab runs address, password, «Проверить», OK, «Отмена».
  EXPECT_EQ(control<QLabel>("SERVER:URI:PROMPT")->buddy(), uri());
  EXPECT_EQ(control<QLabel>("SERVER:PASSWORD:PROMPT")->buddy(), password());
  EXPECT_TRUE(control<QLabel>("SERVER:URI:PROMPT")->text().contains(QLatin1Char('&')));
  EXPECT_TRUE(control<QLabel>("SERVER:PASSWORD:PROMPT")->text().contains(QLatin1Char('&')));
  EXPECT_TRUE(checkButton()->text().contains(QLatin1Char('&')));
  QStringList chain;
  for (QWidget* w = uri(); chain.size() < 5; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) chain << w->objectName();
  EXPECT_EQ(chain.join(QLatin1Char(' ')),
            "SERVER:URI SERVER:PASSWORD CHECKBUTTON OKBUTTON CANCELBUTTON");

  QTest::keyClicks(uri(), QString::fromLatin1(kClub));
  QTest::keyClicks(password(), QStringLiteral("secret"));
  QTest::keyClick(password(), Qt::Key_Escape);
  ASSERT_TRUE(test::waitFor(closed));
  EXPECT_FALSE(ini().contains("[Storage]"));
  EXPECT_TRUE(passwordFile().isEmpty());
  EXPECT_TRUE(noticeTexts().isEmpty());
}

TEST_F(ServerSetupTest, OkKeepsTheAddressAndThePasswordApartAndSaysWhenItTakesEffect) {
  open();
  EXPECT_TRUE(uri()->text().isEmpty()) << "the data folder's log by default";
  EXPECT_TRUE(control<QLabel>("SERVER:KEPT")
                  ->text()
                  .contains(m_folder.file(QString::fromLatin1(ServerSetup::kPasswordFile))))
      << "no secret store runs: the dialog names the file";
  QTest::keyClicks(uri(), QStringLiteral(" %1 ").arg(QString::fromLatin1(kClub)));
  QTest::keyClicks(password(), QStringLiteral("s3cret!"));
  QTest::keyClick(password(), Qt::Key_Return);
  ASSERT_TRUE(test::waitFor(closed));
  EXPECT_EQ(loadStorageSettings("./config.ini").server, kClub);
  EXPECT_FALSE(ini().contains("s3cret")) << ini().toStdString();
  EXPECT_EQ(passwordFile(), QByteArray("s3cret!"));
  EXPECT_TRUE(noticeTexts().contains(QString::fromUtf8("при следующем запуске")));

  // Opened again: the address is shown; OK unchanged writes the same and says nothing.
  open();
  EXPECT_EQ(uri()->text(), QString::fromLatin1(kClub));
  EXPECT_TRUE(password()->text().isEmpty());
  control<QPushButton>("OKBUTTON")->click();
  ASSERT_TRUE(test::waitFor(closed));
  EXPECT_EQ(loadStorageSettings("./config.ini").server, kClub);
  EXPECT_EQ(passwordFile(), QByteArray("s3cret!")) << "an empty field keeps the stored password";
  EXPECT_TRUE(noticeTexts().isEmpty());

  // Emptied: the data folder's log again from the next start.
  open();
  uri()->clear();
  control<QPushButton>("OKBUTTON")->click();
  ASSERT_TRUE(test::waitFor(closed));
  EXPECT_EQ(loadStorageSettings("./config.ini").server, "");
  EXPECT_TRUE(noticeTexts().contains(QString::fromUtf8("журнал в папке данных")));
  EXPECT_EQ(m_check->calls, 0) << "saving runs no check";
}

TEST_F(ServerSetupTest, AnAddressWithAPasswordOrNoAddressIsRefusedBeforeAnyCheck) {
  open();
  const struct {
    const char* uri;
    const char* said;
  } cases[] = {
      {"postgresql://op1:secret@clubpc:5432/clublog", "~/.pgpass"},
      {"postgresql://op1@clubpc/clublog?password=secret", "~/.pgpass"},
      {"clubpc:5432/clublog", "postgresql://"},
      {"postgresql://clubpc:99999/clublog", "99999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    uri()->setText(QString::fromLatin1(c.uri));
    checkButton()->click();
    EXPECT_TRUE(result().contains(QString::fromUtf8(c.said))) << result().toStdString();
    control<QLabel>("SERVER:RESULT")->clear();
    QTest::keyClick(uri(), Qt::Key_Return);
    EXPECT_FALSE(closed()) << "OK refuses it and the dialog stays";
    EXPECT_TRUE(result().contains(QString::fromUtf8(c.said))) << result().toStdString();
  }
  EXPECT_EQ(m_check->calls, 0);
  EXPECT_FALSE(ini().contains("[Storage]"));
  EXPECT_FALSE(ini().contains("secret"));

  // An empty address is always fine: the data folder's log, nothing to connect to.
  uri()->clear();
  checkButton()->click();
  EXPECT_TRUE(result().contains(QString::fromUtf8("папке данных"))) << result().toStdString();
  EXPECT_EQ(m_check->calls, 0);
}

TEST_F(ServerSetupTest, ASlowCheckRunsAsideOnceAndShowsItsOutcome) {
  m_check->hold = true;
  open();
  uri()->setText(QString::fromLatin1(kClub));
  password()->setText(QStringLiteral("typed"));
  checkButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return m_check->calls == 1; }));
  EXPECT_EQ(m_check->finished, 0) << "the click returned while the check still runs";
  EXPECT_FALSE(checkButton()->isEnabled());
  EXPECT_EQ(checkButton()->text(), QString::fromUtf8("Проверка…"));

  // The event loop goes on meanwhile: a timer ticks, and a second check cannot start.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  ASSERT_TRUE(test::waitFor([&] { return ticks >= 5; }));
  EXPECT_EQ(m_check->finished, 0);
  checkButton()->click();
  test::pumpEvents();
  EXPECT_EQ(m_check->calls, 1);

  m_check->released = true;
  ASSERT_TRUE(test::waitFor([&] { return checkButton()->isEnabled(); }));
  EXPECT_EQ(result(), QString::fromUtf8("Соединение установлено: журнал на сервере готов."));
  EXPECT_EQ(checkButton()->text(), QString::fromUtf8("Про&верить"));
  EXPECT_EQ(m_check->uri, kClub);
  EXPECT_EQ(m_check->password, "typed");
  EXPECT_EQ(m_check->calls, 1);
}

TEST_F(ServerSetupTest, AFailureShowsTheCheckersWordsAndTheKeptPasswordIsUsed) {
  m_check->answer = foreignFailure("could not connect to server: Connection refused");
  ASSERT_TRUE(
      ServerSetup::passwordKeeper(m_folder.path(), kClub).writeFile(QStringLiteral("kept")).ok());
  open();
  uri()->setText(QString::fromLatin1(kClub));
  checkButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return checkButton()->isEnabled(); }));
  EXPECT_EQ(result(), QStringLiteral("could not connect to server: Connection refused"));
  EXPECT_EQ(m_check->password, "kept") << "no password typed: the kept one";

  m_check->answer = Result(MessageCode::ServerNoLog);
  QFile::remove(m_folder.file(QString::fromLatin1(ServerSetup::kPasswordFile)));
  checkButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return m_check->calls == 2 && checkButton()->isEnabled(); }));
  EXPECT_EQ(result().toStdString(), messageWith(MessageCode::ServerNoLog, {}));
  EXPECT_EQ(m_check->password, "") << "none kept: libpq's ~/.pgpass";
}

TEST_F(ServerSetupTest, ClosedDuringACheckItNeitherWaitsNorWritesNorCrashes) {
  m_check->hold = true;
  open();
  uri()->setText(QString::fromLatin1(kClub));
  password()->setText(QStringLiteral("secret"));
  checkButton()->click();
  ASSERT_TRUE(test::waitFor([&] { return m_check->calls == 1; }));
  QTest::keyClick(uri(), Qt::Key_Escape);
  ASSERT_TRUE(test::waitFor(closed));
  EXPECT_EQ(m_check->finished, 0) << "closing did not wait for the check";

  // The check ends after the dialog has gone; its answer is dropped.
  m_check->released = true;
  ASSERT_TRUE(test::waitFor([&] { return m_check->finished == 1; }));
  test::waitFor([] { return false; }, 100);
  EXPECT_FALSE(ini().contains("[Storage]"));
  EXPECT_TRUE(passwordFile().isEmpty());
  EXPECT_TRUE(noticeTexts().isEmpty());

  // A dialog opened again works as before.
  open();
  EXPECT_TRUE(checkButton()->isEnabled());
  EXPECT_TRUE(result().isEmpty());
  QTest::keyClick(uri(), Qt::Key_Escape);
  ASSERT_TRUE(test::waitFor(closed));
}

}  // namespace
}  // namespace jurnal
