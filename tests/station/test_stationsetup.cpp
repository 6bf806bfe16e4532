// The station's identity dialog: where it sits in the settings menu, its keys, a locator that is
// not one refused with the rule, and OK writing section "Station" of the settings file; the
// confirmations dialog writing whether eQSL counts, by keys alone.
#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "core/messages.h"
#include "core/settings/confirmsettings.h"
#include "core/settings/stationsettings.h"
#include "frame/mainframe.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedure.h"
#include "platform/runtime.h"
#include "setupdialogtest.h"
#include "station/stationservice.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

// Fixture for the station identity dialog; the helpers used below (entry, waitFor, pumpEvents,
// iniFile, m_folder) come with SetupDialogTest or the test namespace.
class StationSetupTest : public SetupDialogTest {
 protected:
  // ASSERT_* cannot be used in a function that returns a pointer, so EXPECT_NE records the failure
  // and each caller still asserts the result before using it.
  Procedure* open() {
    Procedure* dialog = Runtime::instance().runOnFrameThread(QStringLiteral("StationSetup"));
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // Reads the identity back from the settings file itself, so the checks see what was written, not
  // what the dialog still holds.
  StationIdentity saved() const { return loadStationIdentity(iniFile()); }
};

TEST_F(StationSetupTest, TheItemFollowsTheOtherSettingsAndOpensTheDialog) {
  MainFrame frame;
  frame.start();
  // The menu is found by its object name; the item texts below are checked separately.
  auto* menu = frame.menuBar()->findChild<QMenu*>(QString::fromUtf8("НАСТРОЙКИ"));
  ASSERT_TRUE(menu);
  QStringList items;
  for (QAction* a : menu->actions()) items << a->text();
  // Joining the texts with '|' checks both the items and their order in one comparison; '&' marks
  // each item's mnemonic letter.
  EXPECT_EQ(items.join(QLatin1Char('|')),
            QString::fromUtf8(
                "Открыть|&Трансивер...|&WSJT-X...|&Станция...|&DX-кластер...|&Подтверждения..."
                "|Справочник &позывных...|Сервер &журнала..."));
  // Index 3 is the fourth text above, "&Станция..."; if the menu is reordered, this index must
  // move with it.
  QAction* item = menu->actions().at(3);
  EXPECT_EQ(item->objectName(), "STATIONSETUP");
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  // frameSuspended stays true while the dialog holds the frame's thread, and the tests below take
  // its return to false as the sign that the dialog closed.
  ASSERT_TRUE(Runtime::instance().frameSuspended()) << "runs on the frame's thread";
  auto* callsign = frame.findChild<QLineEdit*>(QStringLiteral("STATION:CALLSIGN"));
  ASSERT_TRUE(callsign);
  QWidget* sub = callsign;
  while (sub && !qobject_cast<QMdiSubWindow*>(sub)) sub = sub->parentWidget();
  ASSERT_TRUE(sub) << "a child window of the frame";
  EXPECT_EQ(sub->windowTitle(), QString::fromUtf8("Станция"));
  // Esc is «Отмена»: nothing is written.
  QTest::keyClick(callsign, Qt::Key_Escape);
  // The dialog closes after the key event has been handled, so the test polls until the frame
  // thread is free again.
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  // The raw file is checked: after Cancel it must hold no [Station] section at all.
  EXPECT_FALSE(m_folder.read(QStringLiteral("config.ini")).contains("[Station]"));
  frame.close();
}

TEST_F(StationSetupTest, TabGoesThroughTheFieldsThenOkAndCancel) {
  Procedure* dialog = open();
  ASSERT_TRUE(dialog);
  QWidget* w = entry(dialog, "STATION:CALLSIGN");
  QStringList order;
  // Collects up to five tab stops; the inner loop skips widgets that take no Tab focus, such as
  // labels, so only the fields and buttons are named.
  for (int i = 0; i < 5 && w; ++i, w = w->nextInFocusChain()) {
    while (w && !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
    if (w) order << w->objectName();
  }
  EXPECT_EQ(order.join(QLatin1Char(' ')),
            "STATION:CALLSIGN STATION:LOCATOR STATION:OPERATOR OKBUTTON CANCELBUTTON");
  // The events are pumped so that the dialog is really gone before the next test starts.
  dialog->requestClose();
  pumpEvents();
}

TEST_F(StationSetupTest, ALocatorThatIsNotOneIsRefusedWithTheRuleAndNothingIsWritten) {
  Procedure* dialog = open();
  ASSERT_TRUE(dialog);
  QLineEdit* callsign = entry(dialog, "STATION:CALLSIGN");
  QLineEdit* locator = entry(dialog, "STATION:LOCATOR");
  // The callsign is filled in, so the locator is the field under test.
  callsign->setText(QStringLiteral("r3abc"));
  // Each text breaks the Maidenhead form in a different way: it is too short, has an odd length,
  // has a letter out of range in the field or subsquare, has a seventh character, has its pairs
  // swapped, or has letters where the eighth pair needs digits.
  for (const char* bad : {"KO8", "KO85t", "SO85", "KO85tz", "KO85ts1", "85KO", "KO85ts1x"}) {
    SCOPED_TRACE(bad);
    locator->setText(QString::fromLatin1(bad));
    // Return in a field acts as OK, so this is the save attempt.
    QTest::keyClick(locator, Qt::Key_Return);
    pumpEvents();
    EXPECT_TRUE(Runtime::instance().frameSuspended()) << "the dialog stays open";
    // takeMessages empties the captured messages, so each round sees only its own refusal, and
    // exactly one.
    const auto messages = ErrorManager::instance().takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QString::fromLatin1(bad)));
    // The message quotes the bad text, the allowed lengths and the sample locator KO85ts.
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8("4, 6 или 8 знаков")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("KO85ts")));
    EXPECT_EQ(QApplication::focusWidget(), locator) << "back to the locator to mend it";
    // A default StationIdentity means nothing was written to the settings file.
    EXPECT_EQ(saved(), StationIdentity{});
  }
  dialog->requestClose();
  pumpEvents();
}

TEST_F(StationSetupTest, OkWritesTheSectionAndTheDialogShowsItNextTime) {
  Procedure* dialog = open();
  ASSERT_TRUE(dialog);
  entry(dialog, "STATION:CALLSIGN")->setText(QStringLiteral("r3abc/p"));
  entry(dialog, "STATION:LOCATOR")->setText(QStringLiteral("ko85TS"));
  QLineEdit* op = entry(dialog, "STATION:OPERATOR");
  op->setText(QStringLiteral("ua3xyz"));
  QTest::keyClick(op, Qt::Key_Return);  // Enter in a field is OK
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
  // The values are traced from the input: "r3abc/p" becomes "R3ABC/P", "ko85TS" becomes "KO85ts"
  // with the square in upper case and the subsquare in lower case, and "ua3xyz" becomes "UA3XYZ".
  EXPECT_EQ(saved(), (StationIdentity{"R3ABC/P", "KO85ts", "UA3XYZ"}));
  const QByteArray ini = m_folder.read(QStringLiteral("config.ini"));
  EXPECT_TRUE(ini.contains("[Station]")) << ini.toStdString();
  // The raw file is checked as well, so the normalised form is what is stored on disk.
  EXPECT_TRUE(ini.contains("Locator=KO85ts")) << ini.toStdString();

  // The second opening fills the fields from the file, not from the closed dialog.
  dialog = open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(entry(dialog, "STATION:CALLSIGN")->text(), "R3ABC/P");
  EXPECT_EQ(entry(dialog, "STATION:LOCATOR")->text(), "KO85ts");
  // A locator emptied is no locator; Cyrillic cannot be typed into a callsign.
  entry(dialog, "STATION:LOCATOR")->clear();
  // The insert is refused, so the operator field keeps its old text, as the next line checks.
  entry(dialog, "STATION:OPERATOR")->insert(QString::fromUtf8("Ж"));
  EXPECT_EQ(entry(dialog, "STATION:OPERATOR")->text(), "UA3XYZ");
  dialog->window()->findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->click();
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  // The cleared locator is saved as an empty string; the other fields stay as they were.
  EXPECT_EQ(saved(), (StationIdentity{"R3ABC/P", "", "UA3XYZ"}));
}

TEST_F(StationSetupTest, TheConfirmationsDialogSetsWhetherEqslCountsByKeys) {
  // loadConfirmRule takes a std::string path, so the Qt path is converted once here.
  const std::string ini = m_folder.file(QStringLiteral("config.ini")).toStdString();
  EXPECT_FALSE(loadConfirmRule(ini).eqslCounts) << "eQSL does not count until ticked";
  // The first round ticks the box and the second unticks it, so each opening shows what the round
  // before left; hence the check against !tick.
  for (const bool tick : {true, false}) {
    SCOPED_TRACE(tick);
    Procedure* dialog = Runtime::instance().runOnFrameThread(QStringLiteral("ConfirmSetup"));
    ASSERT_TRUE(dialog);
    auto* eqsl = dialog->window()->findChild<QCheckBox*>(QStringLiteral("CONFIRM:EQSL"));
    ASSERT_TRUE(eqsl);
    EXPECT_EQ(eqsl->isChecked(), !tick) << "shows what is set";
    // Space ticks the box, Tab goes on to OK, Space presses it.
    QTest::keyClick(eqsl, Qt::Key_Space);
    QWidget* next = eqsl->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    ASSERT_TRUE(next);
    ASSERT_EQ(next->objectName(), "OKBUTTON");
    // Space on a focused push button presses it, so the whole change is made by keys.
    QTest::keyClick(next, Qt::Key_Space);
    ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
    EXPECT_EQ(loadConfirmRule(ini).eqslCounts, tick);
    // The parsed value and the raw ON/OFF text are both checked.
    EXPECT_TRUE(m_folder.read(QStringLiteral("config.ini"))
                    .contains(tick ? "EqslCounts=ON" : "EqslCounts=OFF"));
  }
}

// A settings file that cannot be written (a folder stands in its place): OK in each station
// dialog tells so once, naming the file, and keeps the dialog open; once the file can be
// written, OK writes it and closes the dialog.
TEST_F(StationSetupTest, OkWhereTheSettingsFileCannotBeWrittenSaysSoAndKeepsTheDialogOpen) {
  const QString ini = m_folder.file(QStringLiteral("config.ini"));
  // The station service is started on the same path, so either side may be the one that reports
  // the failure.
  StationService::instance().start(ini);
  // Each dialog is paired with the message code it uses when its settings cannot be saved.
  const std::pair<const char*, MessageCode> dialogs[] = {
      {"StationSetup", MessageCode::StationNotSaved},
      {"ConfirmSetup", MessageCode::ConfirmSettingsNotSaved},
      {"ClusterSetup", MessageCode::ClusterNotSaved},
      {"RigSetup", MessageCode::RigSettingsNotSaved},
      {"WsjtxSetup", MessageCode::WsjtxSettingsNotSaved}};
  for (const auto& [procedure, notSaved] : dialogs) {
    SCOPED_TRACE(procedure);
    // A folder is made at the file's path so the write fails. It is made again in each round
    // because the round before removed it.
    ASSERT_TRUE(QDir().mkpath(ini));
    Procedure* dialog = Runtime::instance().runOnFrameThread(QString::fromLatin1(procedure));
    ASSERT_TRUE(dialog);
    auto* ok = dialog->window()->findChild<QPushButton*>(QStringLiteral("OKBUTTON"));
    ASSERT_TRUE(ok);
    ok->click();
    pumpEvents();
    EXPECT_TRUE(Runtime::instance().frameSuspended()) << "the dialog stays open";
    const auto messages = ErrorManager::instance().takeMessages();
    ASSERT_EQ(messages.size(), 1);
    // The file as the dialog names it: the settings file's own path, or the station service's.
    const std::string said = messages[0].text.toStdString();
    // messageWith builds the expected text, and both paths are accepted because the dialogs may
    // name the file differently.
    EXPECT_TRUE(said == messageWith(notSaved, {iniFilePath().toStdString()}) ||
                said == messageWith(notSaved, {ini.toStdString()}))
        << said;

    // Removing the folder frees the path, so the second click must write the file and close the
    // dialog.
    ASSERT_TRUE(QDir().rmdir(ini));
    ok->click();
    ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); })) << "closed";
    EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
    EXPECT_TRUE(QFileInfo(ini).isFile());
    // The file is deleted so that the next round can make a folder in its place.
    ASSERT_TRUE(QFile::remove(ini));
  }
  // Stops the service started at the top of the test.
  StationService::instance().stop();
}

}  // namespace
