// The digital-mode program's logged contacts reach the log as an ADIF import puts them there:
// Cyrillic texts and the fields the record has no place for kept, a contact sent twice
// stored once, and an open journal window showing the new contact by itself.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "browse/browseprocedures.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/text/win1251.h"
#include "frame/mainframe.h"
#include "platform/context.h"
#include "platform/errormanager.h"
#include "platform/procedure.h"
#include "platform/runtime.h"
#include "station/stationprocedures.h"
#include "station/stationservice.h"
#include "stationtestsupport.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

// Switches the listener on at a free port and waits until it listens there; 0 when it does not.
quint16 listenOnFreePort(StationService& service) {
  const quint16 port = freePort();
  service.applyWsjtx(WsjtxSettings{true, port, "127.0.0.1"});
  // listenerStatus names the port once the listener is bound; if waitFor gives up, the function
  // returns 0, and callers assert a nonzero port.
  const bool listening =
      waitFor([&] { return service.listenerStatus().contains(QString::number(port)); });
  return listening ? port : 0;
}

}  // namespace

TEST(WsjtxLog, LoggedContactsGoIntoTheLogOnceWithTheirFieldsAndShowInAnOpenJournal) {
  ScratchFolder folder;
  // The browse procedures are registered so that "BrowseJurnal" can be started below.
  registerBrowseProcedures(Runtime::instance().registry());
  // Messages left over from earlier tests are drained, so the later checks for no messages see
  // only this test's messages.
  ErrorManager::instance().takeMessages();
  MainFrame frame;
  frame.start();
  // The journal window runs on a thread of its own, away from the listener and the frame.
  Procedure* browse = Runtime::instance().startOnNewThread(QStringLiteral("BrowseJurnal"));
  ASSERT_NE(browse, nullptr);
  auto* list = browse->window()->findChild<QTableView*>(QStringLiteral("BROWSE:1"));
  ASSERT_TRUE(list);
  // The log starts empty, so the single row checked later is the contact from the datagrams.
  EXPECT_EQ(list->model()->rowCount(), 0);

  StationService& service = StationService::instance();
  service.setStore({});  // the program's own store: the log of the working folder
  const quint16 port = freePort();
  service.applyWsjtx(WsjtxSettings{true, port, "127.0.0.1"});
  ASSERT_TRUE(waitFor([&] { return service.listenerStatus().contains(QString::number(port)); }));
  QStringList handled;
  QObject receiver;
  QObject::connect(
      &service, &StationService::contactHandled, &receiver,
      [&](const QString& call, int added, int duplicates, const QString& error) {
        // Each handled contact is recorded as "call +added =duplicates error"; the error is empty
        // when the store succeeds, which leaves a trailing space.
        handled << QStringLiteral("%1 +%2 =%3 %4").arg(call).arg(added).arg(duplicates).arg(error);
      });

  QUdpSocket sender;
  const QByteArray contact = adifContact("UA1AAA", "Пётр");
  // The heartbeat and the junk datagram must be dropped without being handled, so only the two
  // logged datagrams count toward the two entries.
  sender.writeDatagram(heartbeat(), QHostAddress::LocalHost, port);
  sender.writeDatagram(loggedAdif(contact), QHostAddress::LocalHost, port);
  sender.writeDatagram(QByteArray("\xad\xbc\xcb\xda junk", 9), QHostAddress::LocalHost, port);
  sender.writeDatagram(loggedAdif(contact), QHostAddress::LocalHost, port);  // sent again
  ASSERT_TRUE(waitFor([&] { return handled.size() == 2; })) << handled.join('|').toStdString();
  // First send: one contact added, none duplicate. The repeated send adds none and counts one
  // duplicate, so the contact is stored once.
  EXPECT_EQ(handled.join('|'), QStringLiteral("UA1AAA +1 =0 |UA1AAA +0 =1 "));
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());

  // The open journal window picks the contact up without being touched; the frame says so.
  ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() == 1; }));
  EXPECT_EQ(frame.statusBar()->currentMessage(),
            QString::fromUtf8("Связь UA1AAA из WSJT-X записана в журнал"));

  // The log is read back through a ThreadFiles of its own and closed again after the checks.
  ThreadFiles files;
  ASSERT_TRUE(FileManager::jurnal().open(files));
  JurnalFile& log = *files.jurnalFile();
  const auto rows = log.read(JurSelection{}, std::nullopt, true, true, 10);
  ASSERT_EQ(rows.size(), 1u);
  // Text fields are stored in CP1251 and padded on the right, so they are trimmed and converted
  // back before they are compared with the UTF-8 values.
  EXPECT_EQ(cp1251ToUtf8(trimRight(fieldView(rows[0].rec.radio))), "UA1AAA");
  EXPECT_EQ(cp1251ToUtf8(trimRight(fieldView(rows[0].rec.operatorName))), "Пётр");
  EXPECT_DOUBLE_EQ(rows[0].rec.band, 14.075512);
  // MODE and GRIDSQUARE have no field in the record, so they are kept in the extras, keyed by the
  // row id.
  EXPECT_EQ(log.extras().get(rows[0].id, "MODE"), "FT8");
  EXPECT_EQ(log.extras().get(rows[0].id, "GRIDSQUARE"), "KO85");
  FileManager::jurnal().close(files);

  // Teardown order: the listener is switched off, the service stopped, the journal window
  // finished, its events pumped, then the frame closed.
  service.applyWsjtx(WsjtxSettings{});
  service.stop();
  browse->finish(Response::Cancelled);
  pumpEvents();
  frame.close();
}

TEST(WsjtxLog, AContactTheLogCannotTakeIsReportedOnceAndTheListenerGoesOn) {
  ScratchFolder folder;
  // A folder named like the database file stops the log from opening, so every store attempt
  // fails.
  ASSERT_TRUE(
      QDir(folder.path()).mkdir(QStringLiteral("JURNAL.db")));  // no database can open there
  ErrorManager::instance().takeMessages();
  StationService& service = StationService::instance();
  // The program's own store is used so that the failure comes from the real log.
  service.setStore({});
  const quint16 port = listenOnFreePort(service);
  ASSERT_NE(port, 0);
  int handled = 0;
  QObject receiver;
  // The slot takes no arguments and only counts contacts, whatever their outcome.
  QObject::connect(&service, &StationService::contactHandled, &receiver, [&] { ++handled; });
  QUdpSocket sender;
  sender.writeDatagram(loggedAdif(adifContact("UA1AAA")), QHostAddress::LocalHost, port);
  sender.writeDatagram(loggedAdif(adifContact("RA9XYZ")), QHostAddress::LocalHost, port);
  // Both contacts are handled, so the listener went on after the first failure.
  ASSERT_TRUE(waitFor([&] { return handled == 2; }));
  const auto messages = ErrorManager::instance().takeMessages();
  // Two contacts failed, but the operator is told once, and the message names the first callsign.
  ASSERT_EQ(messages.size(), 1) << "one message, not one per contact";
  EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8("Связь UA1AAA не записана в журнал")))
      << messages[0].text.toStdString();
  service.applyWsjtx(WsjtxSettings{});
  service.stop();
}

TEST(WsjtxLog, DialogWritesTheSectionAndRestartsTheListenerOrRefusesABadAddress) {
  ScratchFolder folder;
  // The station procedures are registered so that "WsjtxSetup" can be run.
  registerStationProcedures(Runtime::instance().registry());
  StationService& service = StationService::instance();
  // The service is started on a fresh settings file in the scratch folder.
  service.start(folder.file(QStringLiteral("config.ini")));
  EXPECT_TRUE(service.listenerStatus().isEmpty()) << "off unless switched on";
  Procedure* dialog = Runtime::instance().runOnFrameThread(QStringLiteral("WsjtxSetup"));
  ASSERT_NE(dialog, nullptr);
  QWidget* window = dialog->window();
  auto* listen = window->findChild<QCheckBox*>(QStringLiteral("WSJTX:LISTEN"));
  auto* port = window->findChild<QLineEdit*>(QStringLiteral("WSJTX:PORT"));
  auto* address = window->findChild<QLineEdit*>(QStringLiteral("WSJTX:ADDRESS"));
  auto* status = window->findChild<QLabel*>(QStringLiteral("WSJTX:STATUS"));
  ASSERT_TRUE(listen && port && address && status);
  EXPECT_FALSE(listen->isChecked());
  // With no section in the file, the dialog shows port 2237 and address 127.0.0.1.
  EXPECT_EQ(port->text(), "2237");
  EXPECT_EQ(address->text(), "127.0.0.1");

  listen->setChecked(true);
  const quint16 free = freePort();
  port->setText(QString::number(free));
  // 300 is out of range for an IPv4 octet, which runs from 0 to 255, so the address is refused.
  address->setText(QStringLiteral("127.0.0.300"));
  // Return in a field acts as OK.
  QTest::keyClick(address, Qt::Key_Return);
  pumpEvents();
  EXPECT_TRUE(Runtime::instance().frameSuspended()) << "a bad address keeps the dialog open";
  EXPECT_TRUE(status->text().contains(QString::fromUtf8("Неверный адрес")))
      << status->text().toStdString();
  // The refused OK writes nothing, so listen is still off in the file.
  EXPECT_FALSE(loadWsjtxSettings(folder.file(QStringLiteral("config.ini")).toStdString()).listen);

  address->setText(QStringLiteral("127.0.0.1"));
  QTest::keyClick(address, Qt::Key_Return);
  pumpEvents();
  EXPECT_FALSE(Runtime::instance().frameSuspended());
  // All three values, listen, port and address, are written together.
  EXPECT_EQ(loadWsjtxSettings(folder.file(QStringLiteral("config.ini")).toStdString()),
            (WsjtxSettings{true, free, "127.0.0.1"}));
  // The listener is restarted on the new port and names it in its status.
  EXPECT_TRUE(waitFor([&] { return service.listenerStatus().contains(QString::number(free)); }));
  service.applyWsjtx(WsjtxSettings{});
  service.stop();
}

TEST(WsjtxLog, GoodAndBadContactsInTurnShowOneNoticeAtATimeAndCountTheRest) {
  // Real message boxes: each waits for OK in an event loop of its own while datagrams keep
  // coming. A log that takes every other contact once stacked a box for each failure.
  ScratchFolder folder;
  MainFrame frame;
  frame.start();
  // With capture off, notices open as real message boxes; capture is turned back on after the
  // wait.
  ErrorManager::instance().setCaptureMode(false);
  StationService& service = StationService::instance();
  service.setStore([](const std::string& adif) {
    WsjtxListener::Stored s;
    // Calls that start with BAD fail with a foreign failure and add nothing; the other calls add
    // one contact each.
    const bool bad = adif.find("<call:4>BAD") != std::string::npos;
    // "<call:" is six characters, then the length digit and '>', so +8 skips "<call:4>" and takes
    // four characters. This works only for a one-digit length and four-letter calls like those
    // below.
    s.callsign = adif.substr(adif.find("<call:") + 8, 4);
    s.added = bad ? 0 : 1;
    if (bad) s.problem = foreignFailure("database or disk is full");
    return s;
  });
  const quint16 port = listenOnFreePort(service);
  ASSERT_NE(port, 0);
  int handled = 0;
  QObject receiver;
  QObject::connect(&service, &StationService::contactHandled, &receiver, [&] { ++handled; });

  // Failing and good calls alternate, four failing and three good.
  const QByteArray calls[] = {"BAD1", "UA1A", "BAD2", "UA2A", "BAD3", "UA3A", "BAD4"};
  const int total = static_cast<int>(std::size(calls));
  int mostBoxes = 0;
  QStringList texts;
  QTimer watch;
  // Every 10 ms the timer counts the visible boxes and records each distinct text. It accepts a
  // box only once all contacts are handled, so the first box stays open while the rest arrive.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        ++open;
        if (!texts.contains(box->text())) texts << box->text();
        if (handled == total) box->accept();  // OK, once everything has arrived
      }
    mostBoxes = std::max(mostBoxes, open);
  });
  watch.start(10);
  QUdpSocket sender;
  for (const QByteArray& call : calls)
    sender.writeDatagram(loggedAdif(adifContact(call)), QHostAddress::LocalHost, port);
  // The result is kept instead of asserted, so the cleanup below runs even when the wait times
  // out.
  const bool done = waitFor([&] { return handled == total; }, 10000);
  // A further 100 ms lets a box that opens late still be counted.
  waitFor([] { return false; }, 100);
  watch.stop();
  ErrorManager::instance().setCaptureMode(true);
  service.applyWsjtx(WsjtxSettings{});
  service.stop();
  // The default store is restored so that later tests write to the real log.
  service.setStore({});
  ASSERT_TRUE(done) << handled;

  // The number of boxes open at once never went above one.
  EXPECT_EQ(mostBoxes, 1);
  ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
  // BAD1 opens the notice. BAD2, BAD3 and BAD4 fail while it is open, which gives the count 3 and
  // the last call BAD4 on the status bar.
  EXPECT_TRUE(texts[0].contains(QString::fromUtf8("Связь BAD1 не записана в журнал")))
      << texts[0].toStdString();
  // The three failures after the notice are counted where the operator sees them.
  EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(),
            "Ещё связей из WSJT-X не записано в журнал: 3 (последняя — BAD4)");
  // The frame is closed last, after the service has stopped.
  frame.close();
}
