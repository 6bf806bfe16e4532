// The DX cluster's settings dialog: the menu item opens it, OK writes section "Cluster" of the
// settings file and the dialog shows it the next time; Esc writes nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "core/settings/clustersettings.h"
#include "frame/mainframe.h"
#include "platform/errormanager.h"
#include "platform/procedure.h"
#include "platform/runtime.h"
#include "setupdialogtest.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

class ClusterSetupTest : public SetupDialogTest {
 protected:
  ClusterSettings saved() const { return loadClusterSettings(iniFile()); }
};

TEST_F(ClusterSetupTest, TheMenuItemOpensItAndEscWritesNothing) {
  MainFrame frame;
  frame.start();
  auto* item = frame.findChild<QAction*>(QStringLiteral("CLUSTERSETUP"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text(), QString::fromUtf8("&DX-кластер..."));
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(Runtime::instance().frameSuspended());
  auto* host = frame.findChild<QLineEdit*>(QStringLiteral("CLUSTER:HOST"));
  ASSERT_TRUE(host);
  QTest::keyClick(host, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  EXPECT_FALSE(m_folder.read(QStringLiteral("config.ini")).contains("[Cluster]"));
  frame.close();
}

// The list of known nodes is one line, as the entries below it: nothing covers the host, the
// port or the callsign (it was drawn 60 units high over them).
TEST_F(ClusterSetupTest, NoControlCoversAnother) {
  MainFrame frame;
  frame.start();
  frame.findChild<QAction*>(QStringLiteral("CLUSTERSETUP"))->trigger();
  ASSERT_TRUE(Runtime::instance().frameSuspended());
  const char* names[] = {"CLUSTER:NODES", "CLUSTER:HOST",     "CLUSTER:PORT",
                         "CLUSTER:CALL",  "CLUSTER:PASSWORD", "CLUSTER:CONNECT"};
  QList<QRect> places;
  for (const char* name : names) {
    auto* control = frame.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(control) << name;
    places.append(control->geometry());
  }
  for (int i = 0; i < places.size(); ++i)
    for (int j = i + 1; j < places.size(); ++j)
      EXPECT_FALSE(places[i].intersects(places[j])) << names[i] << " covers " << names[j];
  QTest::keyClick(frame.findChild<QLineEdit*>(QStringLiteral("CLUSTER:HOST")), Qt::Key_Escape);
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  frame.close();
}

TEST_F(ClusterSetupTest, OkWritesTheSectionAndTheDialogShowsItNextTime) {
  Procedure* dialog = Runtime::instance().runOnFrameThread(QStringLiteral("ClusterSetup"));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(entry(dialog, "CLUSTER:PORT")->text(), "7300");  // the default
  entry(dialog, "CLUSTER:HOST")->setText(QStringLiteral(" dx.example.org "));
  entry(dialog, "CLUSTER:PORT")->setText(QStringLiteral("8000"));
  entry(dialog, "CLUSTER:CALL")->setText(QStringLiteral("r3abc"));
  entry(dialog, "CLUSTER:PASSWORD")->setText(QStringLiteral("pw"));
  dialog->window()->findChild<QCheckBox*>(QStringLiteral("CLUSTER:CONNECT"))->setChecked(true);
  QTest::keyClick(entry(dialog, "CLUSTER:PASSWORD"), Qt::Key_Return);  // Enter in a field is OK
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty());
  EXPECT_EQ(saved(), (ClusterSettings{"dx.example.org", 8000, "R3ABC", "pw", true}));

  dialog = Runtime::instance().runOnFrameThread(QStringLiteral("ClusterSetup"));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(entry(dialog, "CLUSTER:HOST")->text(), "dx.example.org");
  EXPECT_EQ(entry(dialog, "CLUSTER:CALL")->text(), "R3ABC");
  EXPECT_TRUE(
      dialog->window()->findChild<QCheckBox*>(QStringLiteral("CLUSTER:CONNECT"))->isChecked());
  entry(dialog, "CLUSTER:CALL")->clear();  // empty: the station's callsign
  dialog->window()->findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->click();
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  EXPECT_EQ(saved().call, "");
}

TEST_F(ClusterSetupTest, AWellKnownNodeFillsNodeAndPortWhichStayEditable) {
  Procedure* dialog = Runtime::instance().runOnFrameThread(QStringLiteral("ClusterSetup"));
  ASSERT_TRUE(dialog);
  auto* nodes = dialog->window()->findChild<QComboBox*>(QStringLiteral("CLUSTER:NODES"));
  ASSERT_TRUE(nodes);
  EXPECT_EQ(nodes->currentIndex(), 0) << "no node set: none of the list";
  ASSERT_GT(nodes->count(), 4);
  // Picked from the keyboard as the operator would: the list's own keys.
  nodes->setFocus();
  QTest::keyClick(nodes, Qt::Key_Down);
  EXPECT_EQ(entry(dialog, "CLUSTER:HOST")->text(), "dxc.ve7cc.net");
  EXPECT_EQ(entry(dialog, "CLUSTER:PORT")->text(), "23");
  entry(dialog, "CLUSTER:PORT")->setText(QStringLiteral("7300"));  // the port changed by hand
  dialog->window()->findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->click();
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
  EXPECT_EQ(saved().host, "dxc.ve7cc.net");
  EXPECT_EQ(saved().port, 7300);

  // A node of the list shows as picked when the dialog opens again.
  ClusterSettings known = saved();
  known.host = "w3lpl.net";
  known.port = 7373;
  ASSERT_TRUE(
      saveClusterSettings(m_folder.file(QStringLiteral("config.ini")).toStdString(), known));
  dialog = Runtime::instance().runOnFrameThread(QStringLiteral("ClusterSetup"));
  ASSERT_TRUE(dialog);
  nodes = dialog->window()->findChild<QComboBox*>(QStringLiteral("CLUSTER:NODES"));
  EXPECT_TRUE(nodes->currentText().contains(QStringLiteral("w3lpl.net:7373")));
  QTest::keyClick(entry(dialog, "CLUSTER:HOST"), Qt::Key_Escape);
  ASSERT_TRUE(waitFor([] { return !Runtime::instance().frameSuspended(); }));
}

}  // namespace
