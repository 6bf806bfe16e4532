// The contact form's information strip: what it says key by key as the callsign is typed (the
// entity in Russian, continent, zones, distance and bearing from the station, local time
// there), the contact's own locator before the entity's position, no country data, its place
// below the form's controls, and the contact's confirmations beside the QSL boxes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "core/files/contactextras.h"
#include "core/settings/confirmsettings.h"
#include "core/settings/stationsettings.h"
#include "entrytestsupport.h"
#include "platform/inisections.h"
#include "platform/stationstate.h"
#include "support/countryfixture.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

class CallInfoStripTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    // 10:15:30 on the local clock, three hours ahead of UTC: 7:15 UTC.
    globals().utsEdit.set("-3");
    m_countries = std::make_unique<CountryFixture>(m_folder.path());
  }
  void TearDown() override {
    EntryTest::TearDown();
    m_countries.reset();
  }
  static void setStation(const char* locator) {
    ASSERT_TRUE(saveStationIdentity(iniFilePath().toStdString(), {"R3ABC", locator, ""}));
  }
  // Types `call` into the emptied callsign entry key by key.
  void typeCall(const char* call) {
    QLineEdit* radio = control<QLineEdit>("JUR:RADIO");
    if (!radio) return;
    radio->clear();
    QTest::keyClicks(radio, QString::fromLatin1(call));
  }
  QString strip() const { return label("CALLINFO"); }
  // The strip without its status line: where the call is.
  QString place() const { return strip().section(QLatin1Char('\n'), 0, 1); }

  std::unique_ptr<CountryFixture> m_countries;
};

TEST_F(CallInfoStripTest, EachKeystrokeShowsWhereTheCallIsAtOnce) {
  setStation("KO85ts");
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(strip(), "") << "nothing typed, nothing said";
  QLineEdit* radio = control<QLineEdit>("JUR:RADIO");
  ASSERT_TRUE(radio);
  // No event loop runs between the keys: the strip follows each one by itself.
  const struct {
    char key;
    const char* shown;
  } keys[] = {
      {'D', "страна не определена"},  // no digit yet: not a callsign
      {'L', "страна не определена"},
      {'1', "Германия, EU, CQ 14, ITU 28\n1893 км, 265°, местное время 8:15"},
      {'A', "Германия, EU, CQ 14, ITU 28\n1893 км, 265°, местное время 8:15"},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    QTest::keyClick(radio, k.key);
    EXPECT_EQ(place(), QString::fromUtf8(k.shown));
  }
  radio->clear();
  EXPECT_EQ(strip(), "");
}

TEST_F(CallInfoStripTest, EntityZonesDistanceAndLocalTimeForEachKindOfCall) {
  setStation("KO85ts");
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  const struct {
    const char* call;
    const char* shown;
  } cases[] = {
      {"JA1ABC", "Япония, AS, CQ 25, ITU 45\n7343 км, 60°, местное время 16:15"},
      {"ua3abc", "Европейская Россия, EU, CQ 16, ITU 29\n337 км, 133°, местное время 11:15"},
      // The prefix's own zones; the exact call before its prefix.
      {"UA0ABC", "Азиатская Россия, AS, CQ 19, ITU 33"},
      {"R1ABC/9", "Европейская Россия, EU, CQ 16, ITU 29"},
      {"UA3ABC/9", "Азиатская Россия, AS, CQ 17, ITU 30"},
      // A starred entity by its own name, not its parent's.
      {"IT9ABC", "Сицилия, EU, CQ 15, ITU 28"},
      {"I1ABC", "Италия, EU, CQ 15, ITU 28"},
      {"R1ABC/MM", "страна не определена"},
      {"ZZ9ZZ", "страна не определена"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    typeCall(c.call);
    const QString shown = QString::fromUtf8(c.shown);
    if (shown.contains(QLatin1Char('\n')) || !shown.contains(QLatin1Char(',')))
      EXPECT_EQ(place(), shown);
    else
      EXPECT_EQ(strip().section(QLatin1Char('\n'), 0, 0), shown);
  }
}

TEST_F(CallInfoStripTest, WithoutTheStationsLocatorOnlyTheLocalTimeIsShown) {
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  typeCall("JA1ABC");
  EXPECT_EQ(strip(),
            QString::fromUtf8("Япония, AS, CQ 25, ITU 45\nместное время 16:15\nНовая страна"));
}

TEST_F(CallInfoStripTest, AStoredContactsOwnLocatorWinsOverItsEntitysPosition) {
  setStation("KO85ts");
  const std::int64_t id = storeContact(storedContact("UA3ABC"));
  JurnalFile* file = store().files().jurnalFile();
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->extras().set(id, "GRIDSQUARE", "PM95").ok());
  openForm(Request::Change, storedContact("UA3ABC"), id);
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(place(),
            QString::fromUtf8(
                "Европейская Россия, EU, CQ 16, ITU 29\n7456 км, 60°, местное время 11:15"));
}

TEST_F(CallInfoStripTest, StatusOfTheCallAgainstTheLogOnTheFormsBandAndMode) {
  storeContact(storedContact("JA1ABC"));  // 7 MHz, no mode kept
  JurnalRecord confirmed = storedContact("DL1AA");
  confirmed.qslRes[0] = '#';
  storeContact(confirmed);
  // The transceiver on 7.010 MHz CW when the form opens: the new contact's band and mode.
  StationState::instance().setRigReading({7'010'000, "CW"});
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  const struct {
    const char* call;
    const char* band;
    const char* status;
  } cases[] = {
      {"UA3ABC", "7.010", "Новая страна"},
      {"JA2XYZ", "14.074", "Новая страна на диапазоне"},
      {"JA2XYZ", "7.010", "Новый вид работы на диапазоне"},
      {"ja1abc", "14.074", "Новая страна на диапазоне, Уже работали: 1"},
      {"DL2BB", "14.074", "Новая страна на диапазоне, Подтверждена"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + c.band);
    control<QLineEdit>("JUR:BAND")->setText(QString::fromLatin1(c.band));
    typeCall(c.call);
    EXPECT_EQ(strip().section(QLatin1Char('\n'), 2), QString::fromUtf8(c.status))
        << strip().toStdString();
  }
  StationState::instance().setRigNone();
}

TEST_F(CallInfoStripTest, AContactOpenedForChangeIsNotItsOwnEarlierContact) {
  const std::int64_t id = storeContact(storedContact("JA1ABC"));  // the log's only contact
  openForm(Request::Change, storedContact("JA1ABC"), id);
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(strip().section(QLatin1Char('\n'), 2), QString::fromUtf8("Новая страна"))
      << strip().toStdString();
}

TEST_F(CallInfoStripTest, StripSitsBelowTheButtonsAndTheWindowGrowsByIt) {
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  auto* info = control<QLabel>("CALLINFO");
  auto* ok = control<QPushButton>("OK");
  auto* tabs = control<QWidget>("CURRENTTAB");
  ASSERT_TRUE(info && ok && tabs);
  EXPECT_GE(info->geometry().top(), ok->geometry().bottom());
  EXPECT_GE(info->geometry().top(), tabs->geometry().bottom());
  EXPECT_LE(info->geometry().bottom(), info->parentWidget()->height());
  EXPECT_EQ(info->focusPolicy(), Qt::NoFocus) << "the tab order stays the form's";
  // Three lines fit.
  typeCall("JA1ABC");
  EXPECT_GE(info->height(), 3 * info->fontMetrics().lineSpacing());
}

TEST_F(CallInfoStripTest, WithoutAnyCountryFileTheStripSaysSoAndTheFormWorks) {
  m_countries.reset();
  m_countries = std::make_unique<CountryFixture>(m_folder.path(), false);
  ASSERT_TRUE(sharedCountryBook()->empty());
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  typeCall("JA1ABC");
  EXPECT_EQ(strip(), QString::fromUtf8("нет данных о странах"));
  click("OK");
  EXPECT_EQ(stored().size(), 1u) << "the contact is saved as before";
}

TEST_F(CallInfoStripTest, TheFormShowsTheConfirmationsAndTheStatusCountsEqslOnlyWhenSet) {
  // Two contacts with DL1AA on 7 MHz, both confirmed by eQSL; the first is opened for change
  // (the form's own contact is no earlier contact: the status comes from the second).
  JurnalFile* file = store().files().jurnalFile();
  ASSERT_TRUE(file);
  std::int64_t id = 0;
  for (int i = 0; i < 2; ++i) {
    const std::int64_t stored = storeContact(storedContact("DL1AA"));
    ASSERT_TRUE(file->extras().set(stored, "EQSL_QSL_RCVD", "Y").ok());
    if (id == 0) id = stored;
  }
  openForm(Request::Change, storedContact("DL1AA"), id);
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(label("JUR:CONFIRMS"), QString::fromUtf8("Подтверждена: eQSL"));
  // eQSL alone does not confirm the entity until the settings say it counts.
  type("JUR:BAND", QStringLiteral("14.074"));
  typeCall("DL2BB");
  EXPECT_EQ(strip().section(QLatin1Char('\n'), 2), QString::fromUtf8("Новая страна на диапазоне"));
  // The card ticked on the form shows at once, beside what eQSL said.
  click("JUR:QSL_RES");
  EXPECT_EQ(label("JUR:CONFIRMS"), QString::fromUtf8("Подтверждена: карточка, eQSL"));
  m_form->finish(Response::Cancelled);
  pumpEvents();

  ASSERT_TRUE(saveConfirmRule(iniFilePath().toStdString(), ConfirmRule{.eqslCounts = true}));
  openForm(Request::Change, storedContact("DL1AA"), id);
  ASSERT_TRUE(formOpen());
  type("JUR:BAND", QStringLiteral("14.074"));
  typeCall("DL2BB");
  EXPECT_EQ(strip().section(QLatin1Char('\n'), 2),
            QString::fromUtf8("Новая страна на диапазоне, Подтверждена"));
  m_form->finish(Response::Cancelled);
  pumpEvents();
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(label("JUR:CONFIRMS"), QString::fromUtf8("Не подтверждена"));
}

}  // namespace
