// The transceiver end to end with the dummy rig behind the rig library's network daemon: the
// frame's status zone, a new contact's frequency, CQ mode following the rig, the lost link
// and its recovery, the command line, and the transceiver dialog's check.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>

#include "core/files/jurnalfile.h"
#include "entry/entrytestsupport.h"
#include "frame/mainframe.h"
#include "platform/stationstate.h"
#include "station/rigconnection.h"
#include "station/stationprocedures.h"
#include "station/stationservice.h"
#include "stationtestsupport.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

const QString kNoLink = QString::fromUtf8("нет связи с трансивером");

class RigTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    if (!DummyRig::available())
      GTEST_SKIP() << "rigctld is not installed (package libhamlib-utils)";
    registerOnce(registerStationProcedures);
    ASSERT_TRUE(m_rig.start());
    StationService::instance().setPollInterval(200);
  }
  void TearDown() override {
    StationService::instance().applyRig(RigSettings{});
    StationService::instance().stop();
    EntryTest::TearDown();
  }
  QString zone(const MainFrame& frame) const {
    auto* z = frame.findChild<QLabel*>(QStringLiteral("ZONE2"));
    return z ? z->text() : QStringLiteral("(no zone)");
  }

  DummyRig m_rig;
};

// A rig at the far end of a TCP line that answers every command line with `answer` (nothing: a
// rig that stays silent). It serves on a thread of its own, since the rig library blocks its
// caller while it waits for the answer.
class ScriptedRig {
 public:
  explicit ScriptedRig(std::string answer) : m_answer(std::move(answer)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const auto* any = reinterpret_cast<sockaddr*>(&address);
    if (::bind(m_listener, any, length) == 0 && ::listen(m_listener, 4) == 0 &&
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
  }
  ~ScriptedRig() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
  }
  RigSettings settings() const { return RigSettings{2, "127.0.0.1:" + std::to_string(m_port), 0}; }

 private:
  void serve() {
    std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
    while (!m_stop) {
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      for (std::size_t i = fds.size(); i-- > 1;) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char bytes[512];
        const ssize_t n = ::read(fds[i].fd, bytes, sizeof bytes);
        if (n <= 0) {
          ::close(fds[i].fd);
          fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        for (ssize_t k = 0; k < n; ++k)
          if (bytes[k] == '\n' && !m_answer.empty() &&
              ::write(fds[i].fd, m_answer.data(), m_answer.size()) < 0)
            break;
      }
      if (fds[0].revents & POLLIN) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) fds.push_back({client, POLLIN, 0});
      }
    }
    for (std::size_t i = 1; i < fds.size(); ++i) ::close(fds[i].fd);
  }

  std::string m_answer;
  int m_listener = -1;
  quint16 m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace

TEST(RigLink, AnAnswerThatMakesNoSenseIsToldFromSilence) {
  // The rig library reports both as a time-out; the operator checks the cable for a silent rig
  // and the model or the speed for one that answers.
  const struct {
    const char* answer;
    const char* reason;
  } cases[] = {
      {"\x01\xfe zzz 14.074?\n", "непонятный ответ трансивера"},
      {"", "трансивер не отвечает"},
  };
  RigConnection::prepareProcess();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ScriptedRig rig(c.answer);
    RigConnection connection;
    std::string error;
    EXPECT_FALSE(connection.open(rig.settings(), &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// The transceiver dialog alone, no rig behind it.
class RigDialogTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    registerOnce(registerStationProcedures);
  }
};

TEST_F(RigDialogTest, EscInAnOpenDropDownClosesOnlyTheListAndThenTheDialog) {
  // The dialog is a child window of the frame, as in the program.
  MainFrame frame;
  frame.start();
  for (const char* list : {"RIG:MODEL", "RIG:SPEED"}) {
    SCOPED_TRACE(list);
    QPointer<Procedure> dialog = Runtime::instance().runOnFrameThread(QStringLiteral("RigSetup"));
    ASSERT_TRUE(dialog);
    QPointer<QComboBox> combo = dialog->window()->findChild<QComboBox*>(QString::fromLatin1(list));
    ASSERT_TRUE(combo);
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(waitFor([&] { return combo->view()->isVisible(); }));
    // The key comes as the X11 platform sends it: to the window with the keyboard focus, the
    // frame (the list's popup never takes it).
    QTest::keyClick(frame.windowHandle(), Qt::Key_Escape);
    pumpEvents();
    ASSERT_TRUE(dialog && combo) << "the dialog stays open";
    EXPECT_TRUE(dialog->window()->isVisible());
    EXPECT_TRUE(Runtime::instance().frameSuspended());
    EXPECT_FALSE(combo->view()->isVisible()) << "the list closed";
    // With the list closed, Esc is «Отмена».
    QTest::keyClick(combo, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  }
  frame.close();
}

TEST_F(RigTest, ZoneShowsTheRigAndANewContactTakesItsFrequency) {
  MainFrame frame;
  frame.start();
  EXPECT_EQ(zone(frame), "") << "no rig, nothing shown";
  ASSERT_TRUE(m_rig.command({"F", "14074000", "M", "USB", "2400"}));
  StationService::instance().applyRig(m_rig.settings());
  ASSERT_TRUE(waitFor([&] { return zone(frame) == "14.074 USB"; })) << zone(frame).toStdString();

  ASSERT_TRUE(m_rig.command({"F", "7050400", "M", "CW", "500"}));
  ASSERT_TRUE(waitFor([&] { return zone(frame) == "7.050 CW"; })) << zone(frame).toStdString();
  openForm(Request::Insert);
  EXPECT_EQ(text("JUR:BAND"), "7.05");
  click("OK");
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_DOUBLE_EQ(stored()[0].rec.band, 7.05);
  // The rig's mode is kept beside the contact, in ADIF's terms.
  JurnalFile& log = *store().files().jurnalFile();
  EXPECT_EQ(log.extras().get(stored()[0].id, "MODE"), "CW");
  EXPECT_EQ(log.extras().get(stored()[0].id, "SUBMODE"), "");

  // A stored contact opened for a change keeps its own frequency (CQ mode off).
  openForm(Request::Change, storedContact("UA3AAA"), stored()[0].id);
  EXPECT_EQ(text("JUR:BAND"), "7");
  click("CANCEL");
  frame.close();
}

TEST_F(RigTest, CqFrequencyFollowsTheRigAndATypedOneHoldsUntilTheRigMoves) {
  globals().cq.set("ON");
  globals().band = 3.5;
  ASSERT_TRUE(m_rig.command({"F", "14074000"}));
  StationService::instance().applyRig(m_rig.settings());
  ASSERT_TRUE(waitFor([] { return globals().band == 14.074; })) << globals().band;

  openForm(Request::Insert);
  EXPECT_EQ(text("JUR:BAND"), "14.074");
  EXPECT_EQ(label("GLO:BAND"), "14.074");
  type("JUR:BAND", QStringLiteral("14.08"));  // the CQ rule: a typed frequency is the CQ frequency
  EXPECT_EQ(globals().band, 14.08);
  waitFor([] { return false; }, 600);
  EXPECT_EQ(globals().band, 14.08) << "the rig has not moved";

  ASSERT_TRUE(m_rig.command({"F", "21074000"}));
  ASSERT_TRUE(waitFor([] { return globals().band == 21.074; })) << globals().band;
  ASSERT_TRUE(waitFor([&] { return label("GLO:BAND") == "21.074"; }))
      << "the open form's status follows";

  // CQ mode off: the rig no longer changes the CQ frequency.
  globals().cq.set("OFF");
  ASSERT_TRUE(m_rig.command({"F", "28074000"}));
  ASSERT_TRUE(waitFor([] { return StationState::instance().rigReading().hz == 28'074'000; }));
  EXPECT_EQ(globals().band, 21.074);
}

TEST_F(RigTest, StoppedDaemonShowsTheMessageOnceAndTheRigComesBackByItself) {
  MainFrame frame;
  frame.start();
  ASSERT_TRUE(m_rig.command({"F", "14074000", "M", "USB", "2400"}));
  StationService::instance().applyRig(m_rig.settings());
  ASSERT_TRUE(waitFor([&] { return zone(frame) == "14.074 USB"; }));

  int changes = 0;
  QObject counter;
  QObject::connect(&StationState::instance(), &StationState::rigChanged, &counter,
                   [&] { ++changes; });
  m_rig.stop();
  ASSERT_TRUE(waitFor([&] { return zone(frame) == kNoLink; })) << zone(frame).toStdString();
  waitFor([] { return false; }, 1000);  // several failed polls and reopens
  EXPECT_EQ(changes, 1) << "the lost link is reported once";
  EXPECT_EQ(zone(frame), kNoLink);

  // Meanwhile a new contact opens at once and keeps its own frequency.
  openForm(Request::Insert);
  EXPECT_EQ(text("JUR:BAND"), "");
  click("CANCEL");
  ErrorManager::instance().takeMessages();

  ASSERT_TRUE(m_rig.start());  // the restarted dummy rig is back on its own default frequency
  ASSERT_TRUE(m_rig.command({"F", "10136000", "M", "PKTUSB", "3000"}));
  ASSERT_TRUE(waitFor([&] { return zone(frame) == "10.136 PKTUSB"; }, 5000))
      << zone(frame).toStdString();
  frame.close();
}

TEST_F(RigTest, CommandLinePrintsTheRigOnceOrFailsClearly) {
  const auto run = [&](QString* out, QString* err) {
    QProcess cli;
    cli.setWorkingDirectory(m_folder.path());
    cli.start(QStringLiteral(JURNAL_CLI_PATH), {QStringLiteral("rig")});
    EXPECT_TRUE(cli.waitForFinished(10000));
    *out = QString::fromUtf8(cli.readAllStandardOutput());
    *err = QString::fromUtf8(cli.readAllStandardError());
    return cli.exitCode();
  };
  QString out, err;
  EXPECT_EQ(run(&out, &err), 1);
  EXPECT_TRUE(err.contains("no transceiver")) << err.toStdString();

  ASSERT_TRUE(saveRigSettings(m_folder.file("config.ini").toStdString(), m_rig.settings()));
  ASSERT_TRUE(m_rig.command({"F", "14074000", "M", "USB", "2400"}));
  EXPECT_EQ(run(&out, &err), 0) << err.toStdString();
  EXPECT_EQ(out, "14.074000 USB\n");

  m_rig.stop();
  EXPECT_EQ(run(&out, &err), 1);
  EXPECT_EQ(out, "");
  EXPECT_TRUE(err.contains(kNoLink)) << err.toStdString();
}

TEST_F(RigTest, DialogChecksTheRigOffTheWindowThreadAndOkWritesTheSection) {
  const QString ini = m_folder.file("config.ini");
  StationService::instance().start(ini);
  ASSERT_TRUE(m_rig.command({"F", "3573000", "M", "USB", "2400"}));
  Procedure* dialog = Runtime::instance().runOnFrameThread(QStringLiteral("RigSetup"));
  ASSERT_NE(dialog, nullptr);
  QWidget* window = dialog->window();
  auto* model = window->findChild<QComboBox*>(QStringLiteral("RIG:MODEL"));
  ASSERT_TRUE(model);
  EXPECT_GT(model->count(), 100) << "the rig library's model list";
  EXPECT_EQ(model->currentData().toInt(), 0);
  model->setCurrentIndex(model->findData(2));
  window->findChild<QLineEdit*>(QStringLiteral("RIG:DEVICE"))->setText(m_rig.address());
  auto* result = window->findChild<QLabel*>(QStringLiteral("RESULT"));
  window->findChild<QPushButton*>(QStringLiteral("CHECK"))->click();
  ASSERT_TRUE(waitFor([&] { return result->text() == "3.573000 USB"; }))
      << result->text().toStdString();

  // Enter in a field is OK.
  QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("RIG:DEVICE")), Qt::Key_Return);
  pumpEvents();
  EXPECT_FALSE(Runtime::instance().frameSuspended());
  EXPECT_EQ(loadRigSettings(ini.toStdString()), m_rig.settings());
  ASSERT_TRUE(waitFor([] { return StationState::instance().rigZoneText() == "3.573 USB"; }));
}
