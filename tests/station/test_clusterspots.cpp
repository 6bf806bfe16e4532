// The DX cluster's spots window against a node played by the test and a log made for it: rows
// newest first with the status against the log as text and colour (and again after the log
// changes), the legend, the filters, the limit of a thousand spots, the console's commands and
// spot, the link's state and back-off, connecting at start, and a spot picked with Enter or a
// double click: the rig tuned (the dummy rig) and the contact form opened with the callsign and
// frequency.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

#include "browse/browseprocedures.h"
#include "core/files/contactextras.h"
#include "core/settings/clustersettings.h"
#include "core/settings/stationsettings.h"
#include "entry/entrytestsupport.h"
#include "frame/mainframe.h"
#include "platform/inisections.h"
#include "platform/stationstate.h"
#include "station/clusternode.h"
#include "station/clusterservice.h"
#include "station/spotlistmodel.h"
#include "station/stationprocedures.h"
#include "station/stationservice.h"
#include "stationtestsupport.h"
#include "support/countryfixture.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

// An entry of the open contact form; null while no form is open.
QLineEdit* formField(const char* name) {
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName() == QLatin1String(name) && w->isVisible())
      return qobject_cast<QLineEdit*>(w);
  }
  return nullptr;
}

QPushButton* formButton(const char* name) {
  QLineEdit* radio = formField("JUR:RADIO");
  return radio ? radio->window()->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

QByteArray spotLine(const char* spotter, const char* khz, const char* call, const char* comment) {
  return QByteArray("DX de ") + spotter + ":  " + khz + "  " + call + "  " + comment +
         "  1234Z\r\n";
}

class ClusterSpotsTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    registerOnce(registerStationProcedures);
    registerOnce(registerBrowseProcedures);
    m_countries = std::make_unique<CountryFixture>(m_folder.path());
    ClusterService::instance().setSecondMs(40);
    saveSettings(false);
  }
  void TearDown() override {
    if (m_window) m_window->finish(Response::Cancelled);
    ClusterService::instance().stop();
    StationService::instance().applyRig(RigSettings{});
    StationService::instance().stop();
    globals().radio2.set("OFF");
    EntryTest::TearDown();
    m_countries.reset();
  }
  void saveSettings(bool connectAtStart) {
    ASSERT_TRUE(saveClusterSettings(iniFilePath().toStdString(),
                                    {"127.0.0.1", m_node.port(), "UA3ABC", "", connectAtStart}));
  }
  // The log: Japan worked on 40 m CW, Germany worked on 40 m CW with the card received.
  void makeLog() {
    const std::int64_t ja = storeContact(storedContact("JA1ABC"));
    JurnalRecord dl = storedContact("DL1AA");
    dl.qslRes[0] = '#';
    const std::int64_t de = storeContact(dl);
    for (const std::int64_t id : {ja, de})
      ASSERT_TRUE(store().files().jurnalFile()->extras().set(id, "MODE", "CW"));
  }
  void openWindow() {
    m_window = Runtime::instance().startOnNewThread(QStringLiteral("ClusterSpots"));
    ASSERT_TRUE(m_window);
    ASSERT_TRUE(m_node.logIn());
  }
  template <class T>
  T* find(const char* name) const {
    T* w = m_window && m_window->window()
               ? m_window->window()->findChild<T*>(QString::fromLatin1(name))
               : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QTableView* list() const { return find<QTableView>("SPOTS:LIST"); }
  int rows() const { return list() ? list()->model()->rowCount() : -1; }
  QString cell(int row, int column) const {
    return list()->model()->index(row, column).data().toString();
  }
  QColor colour(int row) const {
    return list()->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
  }
  // Which calls the list shows, top to bottom.
  QStringList calls() const {
    QStringList out;
    for (int r = 0; r < rows(); ++r) out << cell(r, SpotListModel::Call);
    return out;
  }
  bool waitForRows(int n) const {
    return waitFor([&] { return rows() == n; }, 5000);
  }

  std::unique_ptr<CountryFixture> m_countries;
  ClusterNode m_node;
  QPointer<Procedure> m_window;
};

TEST_F(ClusterSpotsTest, RowsNewestFirstWithTheirStatusAsTextAndColourAndTheLegend) {
  makeLog();
  openWindow();
  m_node.send(spotLine("DL3DTH-#", "14025.0", "UA3XYZ", "599") +
              spotLine("W3LPL-2-#", "14025.0", "JA2XYZ", "CW") +
              "WWV de VE7CC <18>:   SFI=70, A=5, K=1\r\n" +
              spotLine("R1AN", "7074.0", "JA2XYZ", "FT8 -12") +
              spotLine("DL1XX", "7010.0", "JA3AAA", "CW") +
              spotLine("UA9AA", "7010.0", "DL2BB", ""));
  ASSERT_TRUE(waitForRows(5));
  const struct {
    const char* call;
    const char* status;
    SpotNeed need;
    const char* band;
    const char* mode;
    const char* entity;
  } expected[] = {
      {"DL2BB", "Подтверждена", SpotNeed::Confirmed, "40m", "CW", "Германия"},
      {"JA3AAA", "Работали", SpotNeed::Worked, "40m", "CW", "Япония"},
      {"JA2XYZ", "Новый вид работы на диапазоне", SpotNeed::NewMode, "40m", "FT8", "Япония"},
      {"JA2XYZ", "Новая страна на диапазоне", SpotNeed::NewBand, "20m", "CW", "Япония"},
      {"UA3XYZ", "Новая страна", SpotNeed::NewEntity, "20m", "CW", "Европейская Россия"},
  };
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(r);
    const auto& e = expected[r];
    EXPECT_EQ(cell(r, SpotListModel::Call), QString::fromLatin1(e.call));
    EXPECT_EQ(cell(r, SpotListModel::Status), QString::fromUtf8(e.status));
    EXPECT_EQ(colour(r), SpotListModel::needColour(e.need));
    EXPECT_EQ(cell(r, SpotListModel::Band), QString::fromLatin1(e.band));
    EXPECT_EQ(cell(r, SpotListModel::Mode), QString::fromLatin1(e.mode));
    EXPECT_EQ(cell(r, SpotListModel::Entity), QString::fromUtf8(e.entity));
    EXPECT_EQ(cell(r, SpotListModel::Time), QStringLiteral("1234"));
  }
  EXPECT_EQ(cell(4, SpotListModel::Frequency), QStringLiteral("14025.0"));
  EXPECT_EQ(cell(4, SpotListModel::Comment), QStringLiteral("599"));
  EXPECT_EQ(cell(4, SpotListModel::Spotter), QStringLiteral("DL3DTH-#"));
  // Five colours, all different, each explained by the legend with the column's text.
  for (const SpotNeed need : {SpotNeed::NewEntity, SpotNeed::NewBand, SpotNeed::NewMode,
                              SpotNeed::Worked, SpotNeed::Confirmed}) {
    auto* legend = find<QLabel>(QStringLiteral("LEGEND:%1").arg(int(need)).toLatin1().constData());
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->text(), SpotListModel::needText(need));
    EXPECT_EQ(legend->palette().color(QPalette::Window), SpotListModel::needColour(need));
  }
  // The bulletin went to the console only.
  EXPECT_TRUE(find<QPlainTextEdit>("CONSOLE:TEXT")->toPlainText().contains("WWV de VE7CC"));

  // A contact with Russia on 20 m CW goes into the log: the spot is worked now.
  const std::int64_t id = storeContact(makeContact(
      {.date = dateFromCalendar(2004, 3, 5), .band = 14.025, .radio = "UA3XYZ", .rss = "599"}));
  ASSERT_TRUE(store().files().jurnalFile()->extras().set(id, "MODE", "CW"));
  EXPECT_TRUE(waitFor([&] { return cell(4, SpotListModel::Status) == "Работали"; }, 5000))
      << cell(4, SpotListModel::Status).toStdString();
  EXPECT_EQ(colour(4), SpotListModel::needColour(SpotNeed::Worked));
}

TEST_F(ClusterSpotsTest, FiltersByBandModeGroupNewOnesAndSpotterContinent) {
  makeLog();
  openWindow();
  m_node.send(spotLine("DL3DTH-#", "14025.0", "UA3XYZ", "") +  // EU spotter, 20m CW, new
              spotLine("JA1YAA", "14200.0", "JA2XYZ", "") +    // AS spotter, 20m SSB, new band
              spotLine("VE3AAA", "7010.0", "JA3AAA", "") +     // NA spotter, 40m CW, worked
              spotLine("UA9AA", "7074.0", "DL2BB", ""));       // AS spotter, 40m FT8, new mode
  ASSERT_TRUE(waitForRows(4));
  const struct {
    int band, group;
    bool onlyNew;
    int continent;
    QStringList calls;
  } cases[] = {
      {0, 0, false, 0, {"DL2BB", "JA3AAA", "JA2XYZ", "UA3XYZ"}},
      {6, 0, false, 0, {"JA2XYZ", "UA3XYZ"}},          // 20m
      {0, 1, false, 0, {"JA3AAA", "UA3XYZ"}},          // CW
      {0, 2, false, 0, {"JA2XYZ"}},                    // telephony
      {0, 3, false, 0, {"DL2BB"}},                     // data
      {0, 0, true, 0, {"DL2BB", "JA2XYZ", "UA3XYZ"}},  // only new
      {0, 0, false, 2, {"DL2BB", "JA2XYZ"}},           // spotters in Asia
      {4, 0, true, 2, {"DL2BB"}},                      // 40m, new, Asia
      {4, 1, true, 0, {}},                             // 40m CW new: none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls.join(' ').toStdString());
    find<QComboBox>("SPOTS:BAND")->setCurrentIndex(c.band);
    find<QComboBox>("SPOTS:GROUP")->setCurrentIndex(c.group);
    find<QCheckBox>("SPOTS:ONLYNEW")->setChecked(c.onlyNew);
    find<QComboBox>("SPOTS:CONTINENT")->setCurrentIndex(c.continent);
    EXPECT_EQ(calls(), c.calls);
  }
  // A filter in force also holds for spots that come later: a European spotter's is hidden.
  find<QComboBox>("SPOTS:GROUP")->setCurrentIndex(0);
  find<QComboBox>("SPOTS:CONTINENT")->setCurrentIndex(2);  // 40m, new, Asia as above
  m_node.send(spotLine("DL1XX", "7010.0", "UA3ZZZ", ""));
  ASSERT_TRUE(waitFor([] { return ClusterService::instance().spots().size() == 5; }, 2000));
  pumpEvents();
  EXPECT_EQ(calls(), QStringList{"DL2BB"});
  find<QComboBox>("SPOTS:CONTINENT")->setCurrentIndex(0);
  EXPECT_EQ(calls(), (QStringList{"UA3ZZZ", "DL2BB"}));
}

TEST_F(ClusterSpotsTest, AThousandSpotsStayAndTheOldestLeave) {
  openWindow();
  QByteArray burst;
  for (int i = 0; i < 1005; ++i)
    burst += spotLine("DL3DTH", "14025.0", QByteArray("UA3N") + QByteArray::number(i), "");
  m_node.send(burst);
  ASSERT_TRUE(waitFor([&] { return cell(0, SpotListModel::Call) == "UA3N1004"; }, 10000));
  EXPECT_EQ(rows(), 1000);
  EXPECT_EQ(cell(999, SpotListModel::Call), QStringLiteral("UA3N5"));
  EXPECT_EQ(ClusterService::instance().spots().size(), 1000u);
}

TEST_F(ClusterSpotsTest, ConsoleSendsCommandsAndSpotsAndTheStateShowsTheBackOff) {
  openWindow();
  auto* state = find<QLabel>("CLUSTER:STATE");
  EXPECT_EQ(state->text(),
            QString::fromUtf8("Подключено к 127.0.0.1:%1 как UA3ABC").arg(m_node.port()));
  auto* command = find<QLineEdit>("CONSOLE:COMMAND");
  command->setText(QStringLiteral("sh/dx 30"));
  QTest::keyClick(command, Qt::Key_Return);
  EXPECT_TRUE(m_node.waitFor("sh/dx 30\r\n"));
  EXPECT_EQ(command->text(), QString());

  find<QLineEdit>("SPOT:CALL")->setText(QStringLiteral("ua9xyz"));
  find<QLineEdit>("SPOT:KHZ")->setText(QStringLiteral("14025"));
  find<QLineEdit>("SPOT:COMMENT")->setText(QStringLiteral("599 tnx"));
  find<QPushButton>("SPOT:SEND")->click();
  EXPECT_TRUE(m_node.waitFor("dx 14025.0 UA9XYZ 599 tnx\r\n"));
  // Without a frequency nothing is sent and the console says why.
  find<QLineEdit>("SPOT:CALL")->setText(QStringLiteral("UA9XYZ"));
  find<QLineEdit>("SPOT:KHZ")->setText(QStringLiteral("abc"));
  m_node.received.clear();
  find<QPushButton>("SPOT:SEND")->click();
  pumpEvents();
  EXPECT_EQ(m_node.received, QByteArray());
  pumpEvents();
  EXPECT_TRUE(
      find<QPlainTextEdit>("CONSOLE:TEXT")
          ->toPlainText()
          .endsWith(QString::fromUtf8("Для спота нужны позывной корреспондента и частота в кГц.")));

  // The node drops the link: the window says so and when it tries again.
  m_node.peer->disconnectFromHost();
  EXPECT_TRUE(waitFor(
      [&] { return state->text().contains(QString::fromUtf8("новая попытка через 5 с")); }, 3000))
      << state->text().toStdString();
  ASSERT_TRUE(waitFor([&] { return m_node.connections == 2; }, 5000));
  // Disconnecting by hand stops the tries and says so.
  find<QPushButton>("CLUSTER:LINK")->click();
  EXPECT_EQ(state->text(), QString::fromUtf8("Не подключено"));
  EXPECT_FALSE(ClusterService::instance().isConnecting());
}

TEST_F(ClusterSpotsTest, ConnectOnConnectsAtStartAndTheMenuOpensTheWindow) {
  ClusterService::instance().start(iniFilePath());
  pumpEvents();
  EXPECT_EQ(m_node.connections, 0) << "Connect is off";
  saveSettings(true);
  ClusterService::instance().start(iniFilePath());
  ASSERT_TRUE(m_node.logIn());
  m_node.send(spotLine("DL3DTH", "14025.0", "UA3XYZ", ""));
  ASSERT_TRUE(waitFor([] { return ClusterService::instance().spots().size() == 1; }, 5000));

  // The window opened later shows what came before it, on the same link.
  MainFrame frame;
  frame.start();
  auto* item = frame.findChild<QAction*>(QStringLiteral("CLUSTERSPOTS"));
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->text().endsWith(QStringLiteral("\tF9")));
  item->trigger();
  auto* view = frame.findChild<QTableView*>(QStringLiteral("SPOTS:LIST"));
  ASSERT_TRUE(view);
  EXPECT_TRUE(waitFor([&] { return view->model()->rowCount() == 1; }, 3000));
  EXPECT_EQ(m_node.connections, 1);
  frame.close();
  pumpEvents();
  EXPECT_TRUE(ClusterService::instance().isConnecting()) << "the link was not the window's";
}

TEST_F(ClusterSpotsTest, EnterOrDoubleClickTunesTheRigAndOpensTheFormWithCallAndFrequency) {
  if (!DummyRig::available()) GTEST_SKIP() << "rigctld is not installed (package libhamlib-utils)";
  DummyRig rig;
  ASSERT_TRUE(rig.start());
  ASSERT_TRUE(rig.command({"F", "7050000", "M", "LSB", "2400"}));
  StationService::instance().setPollInterval(200);
  StationService::instance().applyRig(rig.settings());
  ASSERT_TRUE(waitFor([] { return StationState::instance().rigReading().hz == 7'050'000; }, 5000));
  openWindow();
  m_node.send(spotLine("DL3DTH", "14025.5", "UA9XYZ", "CW 599") +
              spotLine("DL3DTH", "21074.0", "JA1ABC", "FT8"));
  ASSERT_TRUE(waitForRows(2));

  // A double click on the CW spot: the rig goes there in CW, the form has the call.
  QTableView* view = list();
  const QRect cellRect = view->visualRect(view->model()->index(1, SpotListModel::Call));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect.center());
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellRect.center());
  ASSERT_TRUE(waitFor([] { return StationState::instance().rigReading().hz == 14'025'500; }, 5000))
      << StationState::instance().rigReading().hz;
  EXPECT_EQ(StationState::instance().rigReading().mode, "CW");
  ASSERT_TRUE(waitFor([] { return formField("JUR:RADIO") != nullptr; }));
  EXPECT_EQ(formField("JUR:RADIO")->text(), QStringLiteral("UA9XYZ"));
  EXPECT_EQ(formField("JUR:BAND")->text(), QStringLiteral("14.026"));
  formButton("OK")->click();
  ASSERT_TRUE(waitFor([] { return formField("JUR:RADIO") == nullptr; }));
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(QString::fromLatin1(fieldView(stored()[0].rec.radio)).trimmed(), "UA9XYZ");
  EXPECT_EQ(store().files().jurnalFile()->extras().get(stored()[0].id, "MODE"), "CW");

  // Enter on the FT8 spot: data on the upper sideband.
  view->setFocus();
  view->setCurrentIndex(view->model()->index(0, 0));
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(waitFor([] { return StationState::instance().rigReading().hz == 21'074'000; }, 5000));
  EXPECT_EQ(StationState::instance().rigReading().mode, "PKTUSB");
  ASSERT_TRUE(waitFor([] { return formField("JUR:RADIO") != nullptr; }));
  EXPECT_EQ(formField("JUR:RADIO")->text(), QStringLiteral("JA1ABC"));
  EXPECT_EQ(formField("JUR:BAND")->text(), QStringLiteral("21.074"));
  formButton("CANCEL")->click();
  ASSERT_TRUE(waitFor([] { return formField("JUR:RADIO") == nullptr; }));
}

TEST_F(ClusterSpotsTest, WithoutARigOnlyTheFormOpensAndRadioModeLooksTheCallUp) {
  globals().radio2.set("ON");
  openWindow();
  m_node.send(spotLine("DL3DTH", "7010.0", "UA9XYZ", ""));
  ASSERT_TRUE(waitForRows(1));
  list()->setFocus();
  list()->setCurrentIndex(list()->model()->index(0, 0));
  QTest::keyClick(list(), Qt::Key_Return);
  ASSERT_TRUE(waitFor([] { return formField("JUR:RADIO") != nullptr; }));
  EXPECT_EQ(formField("JUR:RADIO")->text(), QStringLiteral("UA9XYZ"));
  EXPECT_EQ(formField("JUR:BAND")->text(), QStringLiteral("7.01"));
  EXPECT_EQ(globals().radioLook.view().substr(0, 6), "UA9XYZ")
      << "the earlier contacts were looked up";
  EXPECT_FALSE(StationState::instance().rigConnected());
}

}  // namespace
