// The input-language switch against a fake keyboard: the rule on its own (compare, step once
// only when different, GLO:KBD from the request) and the moment each control of the contact
// form asks for its language.
#include <QApplication>

#include "entry/entrytestsupport.h"
#include "entry/switchkbd.h"
#include "platform/keyboard/keyboardlayoutnull.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {
const std::string kEn = kLayoutEnglish;
const std::string kRu = kLayoutRussian;
// A third layout name, neither the English nor the Russian one, used to stand between them or to
// be missing.
const std::string kDe = "00000407";
}  // namespace

// A switch value of exactly "OFF" turns switching off, after trailing blanks are trimmed;
// lower-case "off" or empty counts as on. When on, the active layout's name is compared with the
// request, and only a differing one is stepped once to the next installed layout. GLO:KBD shows
// the request, not where the step landed. For example, with {En, De, Ru} active at 0 and Russian
// asked, one step lands on De while GLO:KBD says RU.
TEST(SwitchKbd, StepsOnceOnlyWhenTheActiveLayoutDiffers) {
  struct Case {
    const char* name;
    const char* swkbd;
    std::vector<std::string> installed;
    std::size_t active;
    const char* request;
    const char* kbd;  // GLO:KBD afterwards
    int steps;
    std::string activeAfter;
  };
  const Case cases[] = {
      {"english to russian", "", {kEn, kRu}, 0, kLayoutRussian, "RU", 1, kRu},
      {"already russian", "ON", {kEn, kRu}, 1, kLayoutRussian, "RU", 0, kRu},
      {"russian to english", "ON", {kEn, kRu}, 1, kLayoutEnglish, "EN", 1, kEn},
      {"switching off", "OFF", {kEn, kRu}, 0, kLayoutRussian, "OFF", 0, kEn},
      {"off with trailing blank", "OFF ", {kEn, kRu}, 0, kLayoutRussian, "OFF", 0, kEn},
      {"lower-case off is on", "off", {kEn, kRu}, 0, kLayoutRussian, "RU", 1, kRu},
      // A third layout between the two: the single step lands on it, GLO:KBD says RU anyway.
      {"third layout between", "ON", {kEn, kDe, kRu}, 0, kLayoutRussian, "RU", 1, kDe},
      // An English layout other than the US one differs by name.
      {"other english", "ON", {"00000809", kRu}, 0, kLayoutEnglish, "EN", 1, kRu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset per case so one case's switch value or GLO:KBD does not leak into the next.
    resetGlobals();
    globals().swkbd.set(c.swkbd);
    KeyboardLayoutFake keyboard(c.installed);
    keyboard.setActive(c.active);
    switchKbd(c.request, keyboard);
    EXPECT_EQ(globals().kbd.trimmed(), c.kbd);
    EXPECT_EQ(keyboard.steps(), c.steps);
    EXPECT_EQ(keyboard.activeName(), c.activeAfter);
  }
  resetGlobals();
}

// A layout whose name cannot be read, either the null backend or an empty name, never equals the
// request. It is therefore stepped once, and GLO:KBD still shows the request.
TEST(SwitchKbd, UnreadableLayoutStepsOnceAndStillShowsTheRequest) {
  resetGlobals();
  KeyboardLayoutNull none;
  switchKbd(kLayoutRussian, none);
  EXPECT_EQ(globals().kbd.trimmed(), "RU");
  KeyboardLayoutFake empty(std::vector<std::string>{""});
  switchKbd(kLayoutEnglish, empty);
  EXPECT_EQ(empty.steps(), 1);
  EXPECT_EQ(globals().kbd.trimmed(), "EN");
  resetGlobals();
}

// restoreLayout steps until the active name matches, going round the installed list at most once.
// With {En, De, Ru} active at 1, going back to En takes 2 steps (De, Ru, En). A name that is not
// installed goes all the way round (2 steps over two layouts) and ends where it started. An empty
// name means no steps.
TEST(SwitchKbd, RestoreStepsToTheGivenLayoutAtMostOnceRound) {
  struct Case {
    const char* name;
    std::vector<std::string> installed;
    std::size_t active;
    std::string wanted;
    int steps;
    std::string activeAfter;
  };
  const Case cases[] = {
      {"russian back to english", {kEn, kRu}, 1, kEn, 1, kEn},
      {"already there", {kEn, kRu}, 0, kEn, 0, kEn},
      {"two steps round three layouts", {kEn, kDe, kRu}, 1, kEn, 2, kEn},
      {"not installed: once round and back", {kEn, kRu}, 1, kDe, 2, kRu},
      {"nothing to give back", {kEn, kRu}, 1, "", 0, kRu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyboardLayoutFake keyboard(c.installed);
    keyboard.setActive(c.active);
    restoreLayout(c.wanted, keyboard);
    EXPECT_EQ(keyboard.steps(), c.steps);
    EXPECT_EQ(keyboard.activeName(), c.activeAfter);
  }
  // There is no name to reach on the null backend, so the only check is that the call returns.
  KeyboardLayoutNull none;  // a layout that cannot be read: bounded, never endless
  restoreLayout(kEn, none);
}

class SwitchKbdFormTest : public EntryTest {};

// Cancel gives back the layout active when the form opened, whichever field switched it last. The
// assertion before the click makes sure a field really did switch, so the restore can be seen.
TEST_F(SwitchKbdFormTest, ClosingTheFormGivesBackTheLayoutItFound) {
  struct Case {
    const char* name;
    std::size_t before;  // the layout when the form opened
    const char* lastField;
  };
  const Case cases[] = {
      {"english, closed from the location", 0, "JUR:QTH"},
      {"english, closed from the remark", 0, "JUR:REMARKS"},
      {"russian, closed from the callsign", 1, "JUR:RADIO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_keyboard.setActive(c.before);
    const std::string found = m_keyboard.activeName();
    openForm(Request::Insert);
    ASSERT_TRUE(formOpen());
    focusIn(control<QWidget>(c.lastField));
    ASSERT_NE(m_keyboard.activeName(), found) << "the field switched the layout";
    click("CANCEL");
    ASSERT_TRUE(waitFor([&] { return !formOpen(); }));
    EXPECT_EQ(m_keyboard.activeName(), found);
  }
}

// Focus is waited for before focusIn so that the location owns the focus when the application goes
// inactive. Going inactive gives back the layout the form found, and going active again lets the
// focused field ask for its language once more.
TEST_F(SwitchKbdFormTest, LeavingTheProgramGivesTheLayoutBackAndComingBackTakesTheFieldsAgain) {
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  QWidget* qth = control<QWidget>("JUR:QTH");
  m_form->window()->activateWindow();
  qth->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == qth; }));
  focusIn(qth);
  ASSERT_EQ(m_keyboard.activeName(), kRu);

  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(m_keyboard.activeName(), kEn) << "another program gets the layout the form found";
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(m_keyboard.activeName(), kRu) << "the location asks for Russian again";
  EXPECT_TRUE(formOpen());
}

TEST_F(SwitchKbdFormTest, EachControlAsksForItsLanguageOnTheFocus) {
  // The keyboard starts Russian: opening the form asks for English.
  m_keyboard.setActive(1);
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  EXPECT_EQ(m_keyboard.activeName(), kEn);
  EXPECT_EQ(label("GLO:KBD"), "EN");

  struct Case {
    const char* control;
    const char* wanted;  // nullptr: the layout stays as it was
  };
  const Case cases[] = {
      {"JUR:DATE", kLayoutEnglish},
      {"JUR:UTS", kLayoutEnglish},
      {"JUR:BAND", kLayoutEnglish},
      {"JUR:RADIO", kLayoutEnglish},
      {"JUR:RSS", kLayoutEnglish},
      {"JUR:RSR", kLayoutEnglish},
      {"JUR:QTH", kLayoutRussian},
      {"JUR:OPERATOR", kLayoutRussian},
      {"JUR:DIPLOM", kLayoutRussian},
      {"JUR:BONUS", kLayoutEnglish},
      {"JUR:REMARKS", kLayoutRussian},
      {"JUR:QLS_SEND", nullptr},
      {"JUR:QSL_RES", nullptr},
      {"OK", nullptr},
      {"CANCEL", nullptr},
  };
  for (const Case& c : cases) {
    for (std::size_t start : {0u, 1u}) {
      SCOPED_TRACE(std::string(c.control) + (start ? " from russian" : " from english"));
      m_keyboard.setActive(start);
      m_keyboard.resetSteps();
      globals().kbd.set("??");
      focusIn(control<QWidget>(c.control));
      if (!c.wanted) {
        EXPECT_EQ(m_keyboard.steps(), 0);
        EXPECT_EQ(globals().kbd.trimmed(), "??");
        continue;
      }
      EXPECT_EQ(m_keyboard.activeName(), c.wanted);
      // No step when the start was already the wanted layout, and exactly one when it was the
      // other one.
      EXPECT_EQ(m_keyboard.steps(), m_keyboard.activeIndex() == start ? 0 : 1);
      EXPECT_EQ(globals().kbd.trimmed(), std::string(c.wanted) == kEn ? "EN" : "RU");
    }
  }
}

// Return and Ctrl+' in the date entry ask for English again even after a switch by hand. Return in
// the sent report leaves the hand-chosen Russian in place.
TEST_F(SwitchKbdFormTest, DateEntryReturnsToEnglishOnAcceptAndRecall) {
  openForm(Request::Insert);
  m_keyboard.setActive(1);  // the operator switched by hand inside the date
  QTest::keyClick(control<QLineEdit>("JUR:DATE"), Qt::Key_Return);
  EXPECT_EQ(m_keyboard.activeName(), kEn);
  m_keyboard.setActive(1);
  QTest::keyClick(control<QLineEdit>("JUR:DATE"), Qt::Key_Apostrophe, Qt::ControlModifier);
  EXPECT_EQ(m_keyboard.activeName(), kEn);
  // Elsewhere a hand-chosen layout stays until the next request.
  m_keyboard.setActive(1);
  QTest::keyClick(control<QLineEdit>("JUR:RSS"), Qt::Key_Return);
  EXPECT_EQ(m_keyboard.activeName(), kRu);
}

// With switching off, focus makes no steps and the label shows OFF. Closing the form also does not
// restore the layout it found, so the layout switched by hand to English remains.
TEST_F(SwitchKbdFormTest, SwitchingOffLeavesTheLayoutAloneAndShowsOff) {
  globals().swkbd.set("OFF");
  m_keyboard.setActive(1);
  openForm(Request::Insert);
  focusIn(control<QWidget>("JUR:BAND"));
  focusIn(control<QWidget>("JUR:QTH"));
  EXPECT_EQ(m_keyboard.steps(), 0);
  EXPECT_EQ(label("GLO:KBD"), "OFF");
  m_keyboard.setActive(0);  // switched by hand: closing the form does not undo it
  click("CANCEL");
  ASSERT_TRUE(waitFor([&] { return !formOpen(); }));
  EXPECT_EQ(m_keyboard.activeName(), kEn);
}
