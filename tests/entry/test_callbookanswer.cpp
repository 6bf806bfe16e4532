// The contact form and the callbook: asked when the callsign is left or typing pauses, the
// answer fills only the empty fields the operator has not typed into (the town cut to its
// field, the whole kept with the contact), its locator moves distance and bearing, a late
// answer for a call no longer on the form is dropped, RADIO mode's hand-back comes first and
// errors are one line of the strip, never a message box.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "core/files/contactextras.h"
#include "core/settings/stationsettings.h"
#include "entrytestsupport.h"
#include "platform/callbooklookup.h"
#include "platform/inisections.h"
#include "support/countryfixture.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

// A callbook that answers from a table: "kept" calls at once, the others when the test says.
class FakeCallbook final : public CallbookLookup {
 public:
  std::optional<CallbookEntry> lookup(const QString& call) override {
    const std::string base = callbookBaseCall(call.toStdString());
    asked.push_back(base);
    if (kept.count(base)) return kept[base];
    return std::nullopt;
  }
  void answer(const CallbookEntry& e) { emit answered(e); }
  void fail(const QString& call, const QString& text) { emit failed(call, text); }

  std::map<std::string, CallbookEntry> kept;
  std::vector<std::string> asked;
};

// RADIO mode's lookup, open until the test closes it, handing back a town only.
class HeldLook final : public Procedure {
 public:
  explicit HeldLook(ContextPtr c) : Procedure(QStringLiteral("LookContact"), std::move(c)) {
    setPlacement(Placement::TopLevel);
  }
  static inline QPointer<HeldLook> g_open;

 protected:
  QWidget* createWindow() override { return new QWidget; }
  void windowOpened() override {
    globals().lookQth.set(utf8ToCp1251("Тверь"));
    globals().lookOperator.set("");
    g_open = this;
  }
};

const CallbookEntry kUa3abc{.call = "UA3ABC",
                            .name = "Александр",
                            .qth = "Сергиев Посад Московской области",
                            .grid = "KO86ug",
                            .dxcc = 54,
                            .source = "hamqth"};

class CallbookAnswerTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    m_countries = std::make_unique<CountryFixture>(m_folder.path());
    ASSERT_TRUE(saveStationIdentity(iniFilePath().toStdString(), {"R3ABC", "KO85ts", ""}));
    CallbookLookup::install(&m_callbook);
  }
  void TearDown() override {
    EntryTest::TearDown();
    CallbookLookup::install(nullptr);
    m_countries.reset();
  }
  QString strip() const { return label("CALLINFO"); }

  FakeCallbook m_callbook;
  std::unique_ptr<CountryFixture> m_countries;
};

TEST_F(CallbookAnswerTest, LeavingTheCallFillsNameTownAndLocatorAndSavesTheWholeTown) {
  m_callbook.kept["UA3ABC"] = kUa3abc;
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  typeCallAndLeave("ua3abc");
  EXPECT_EQ(m_callbook.asked, std::vector<std::string>{"UA3ABC"});
  EXPECT_EQ(text("JUR:OPERATOR"), QString::fromUtf8("Александр"));
  EXPECT_EQ(text("JUR:QTH"), QString::fromUtf8("Сергиев Посад М")) << "cut to the field";
  // From KO85ts to KO86ug rather than to the entity's centre.
  EXPECT_TRUE(strip().contains(QString::fromUtf8("56 км, 5°"))) << strip().toStdString();
  click("OK");
  ASSERT_EQ(stored().size(), 1u);
  const JurnalRecord saved = stored().front().rec;  // a copy: stored() reads the log anew
  EXPECT_EQ(cp1251ToUtf8(trimRight(fieldView(saved.qth))), "Сергиев Посад М");
  EXPECT_EQ(cp1251ToUtf8(trimRight(fieldView(saved.operatorName))), "Александр");
  ContactExtras& extras = store().files().jurnalFile()->extras();
  const std::int64_t id = stored().front().id;
  EXPECT_EQ(extras.get(id, "QTH_INTL"), kUa3abc.qth);
  EXPECT_EQ(extras.get(id, "GRIDSQUARE"), "KO86ug");
}

TEST_F(CallbookAnswerTest, FieldsTheOperatorTypedIntoStayAsTyped) {
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  type("JUR:OPERATOR", QString::fromUtf8("Саша"));
  QLineEdit* qth = control<QLineEdit>("JUR:QTH");
  qth->insert(QStringLiteral("x"));
  qth->backspace();  // typed into, then emptied again: still the operator's
  typeCallAndLeave("UA3ABC");
  m_callbook.answer(kUa3abc);
  EXPECT_EQ(text("JUR:OPERATOR"), QString::fromUtf8("Саша"));
  EXPECT_EQ(text("JUR:QTH"), "");
  click("OK");
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(store().files().jurnalFile()->extras().get(stored().front().id, "QTH_INTL"), "");
}

TEST_F(CallbookAnswerTest, ALateAnswerForAnEarlierCallIsDroppedAndAChangedCallTakesItsFillBack) {
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  typeCallAndLeave("UA3ABC");
  typeCallAndLeave("OK7AK");
  m_callbook.answer(kUa3abc);  // the answer for the call typed first comes now
  EXPECT_EQ(text("JUR:OPERATOR"), "");
  EXPECT_EQ(text("JUR:QTH"), "");
  m_callbook.answer({.call = "OK7AK", .name = "Petr", .qth = "Neratovice"});
  EXPECT_EQ(text("JUR:OPERATOR"), "Petr");
  // The call is typed on: what the callbook put in for the old one goes.
  QTest::keyClicks(control<QLineEdit>("JUR:RADIO"), QStringLiteral("X"));
  EXPECT_EQ(text("JUR:OPERATOR"), "");
  EXPECT_EQ(text("JUR:QTH"), "");
}

TEST_F(CallbookAnswerTest, APauseInTypingAsksAndErrorsAreOneLineOfTheStrip) {
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  QLineEdit* radio = control<QLineEdit>("JUR:RADIO");
  QTest::keyClicks(radio, QStringLiteral("OK7AK"));
  EXPECT_TRUE(m_callbook.asked.empty()) << "not while typing";
  ASSERT_TRUE(waitFor([&] { return !m_callbook.asked.empty(); }, 2000));
  EXPECT_EQ(m_callbook.asked, std::vector<std::string>{"OK7AK"});
  const qsizetype lines = strip().count(QLatin1Char('\n'));
  m_callbook.fail(QStringLiteral("OK7AK"), QString::fromUtf8("Справочник недоступен: нет сети."));
  EXPECT_TRUE(strip().endsWith(QString::fromUtf8("\nСправочник недоступен: нет сети.")))
      << strip().toStdString();
  EXPECT_EQ(strip().count(QLatin1Char('\n')), lines + 1);
  EXPECT_TRUE(ErrorManager::instance().takeMessages().isEmpty()) << "no message box";
  m_callbook.fail(QStringLiteral("W1AW"), QStringLiteral("other call"));
  EXPECT_FALSE(strip().contains(QStringLiteral("other call")));
  QTest::keyClick(radio, Qt::Key_Backspace);
  EXPECT_FALSE(strip().contains(QString::fromUtf8("недоступен"))) << "typing clears it";
}

TEST_F(CallbookAnswerTest, RadioModesHandBackComesFirstThenTheCallbookFillsTheRest) {
  Runtime::instance().registry().add(QStringLiteral("LookContact"),
                                     [](ContextPtr c) { return new HeldLook(std::move(c)); });
  globals().radio2.set("ON");
  m_callbook.kept["UA3ABC"] = kUa3abc;  // answered at once, while the lookup is open
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  typeCallAndLeave("UA3ABC");
  ASSERT_TRUE(HeldLook::g_open);
  EXPECT_EQ(text("JUR:QTH"), "") << "nothing filled while the lookup is open";
  HeldLook::g_open->finish(Response::Completed);
  pumpEvents();
  EXPECT_EQ(text("JUR:QTH"), QString::fromUtf8("Тверь"));
  EXPECT_EQ(text("JUR:OPERATOR"), QString::fromUtf8("Александр"));
  globals().radio2.set("");
}

TEST_F(CallbookAnswerTest, AStoredContactIsLookedUpOnlyWhenItsCallIsChanged) {
  m_callbook.kept["UA3ABC"] = kUa3abc;
  const std::int64_t id = storeContact(storedContact("UA3ABC"));
  openForm(Request::Change, storedContact("UA3ABC"), id);
  ASSERT_TRUE(formOpen());
  leave(control<QLineEdit>("JUR:RADIO"));
  EXPECT_TRUE(m_callbook.asked.empty());
  EXPECT_EQ(text("JUR:OPERATOR"), "");
}

}  // namespace
