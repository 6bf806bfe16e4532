// The key-mapping keyboard backend: the character each physical key gives in the layout asked
// for, and the contact form on it (Russian in the location, Latin in the callsign, whatever the
// desktop's layout; other windows untouched). Under run_wayland_test.sh the same form tests run
// on a real Wayland connection with the backend the program picks there.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "entry/entrytestsupport.h"
#include "platform/keyboard/keyboardlayoutmapping.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

constexpr quint32 kKeyQ = 24, kKeySemicolon = 47, kKey3 = 12, kKeyY = 29, kKeyEscape = 9;

TEST(KeyMapping, CharacterOfAPhysicalKey) {
  const struct {
    const char* layout;
    quint32 code;
    const char* typed;
    bool shift;
    const char* expected;  // "" = left as typed
  } cases[] = {
      {kLayoutRussian, kKeyQ, "q", false, "й"},
      {kLayoutRussian, kKeyQ, "Q", true, "Й"},
      {kLayoutRussian, kKeyQ, "Q", false, "Й"},  // Caps Lock: the typed case counts
      {kLayoutRussian, kKeyQ, "q", true, "й"},   // Shift with Caps Lock
      {kLayoutEnglish, kKeyQ, "й", false, "q"},
      {kLayoutRussian, kKeySemicolon, ";", false, "ж"},
      {kLayoutRussian, kKeySemicolon, ":", true, "Ж"},
      {kLayoutEnglish, kKeySemicolon, "Ж", true, ":"},
      {kLayoutRussian, kKey3, "#", true, "№"},
      {kLayoutEnglish, kKey3, "№", true, "#"},
      {kLayoutRussian, kKeyY, "z", false, "н"},  // a third layout's letter on that key
      {kLayoutEnglish, kKeyY, "z", false, "y"},
      {kLayoutRussian, kKeyEscape, "\x1b", false, ""},
      // Without a key code only what the wanted layout cannot type is mapped.
      {kLayoutRussian, 0, "q", false, "й"},
      {kLayoutEnglish, 0, "Й", true, "Q"},
      {kLayoutEnglish, 0, ".", false, ""},
      {kLayoutRussian, 0, "1", false, ""},
      {kLayoutRussian, 0, "й", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.code) + " " + c.typed);
    EXPECT_EQ(KeyboardLayoutMapping::mapKey(c.layout, c.code, QString::fromUtf8(c.typed), c.shift),
              QString::fromUtf8(c.expected));
  }
}

bool onWayland() {
  return !qgetenv("JURNAL_WAYLAND_TEST").isEmpty();
}

class KeyMappingFormTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    if (onWayland()) {
      ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
      KeyboardLayout::setCurrent(nullptr);  // the program's own choice
      m_backend = dynamic_cast<KeyboardLayoutMapping*>(&KeyboardLayout::current());
      ASSERT_NE(m_backend, nullptr) << "Wayland did not get the key-mapping backend";
    } else {
      m_own = std::make_unique<KeyboardLayoutMapping>();
      m_backend = m_own.get();
      KeyboardLayout::setCurrent(m_backend);
    }
  }
  void TearDown() override {
    EntryTest::TearDown();
    m_own.reset();
  }

  // A key as the desktop delivers it: its XKB code and the text the desktop's layout gave.
  static void press(QWidget* w, quint32 code, const QString& typed, bool shift = false) {
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent key(QEvent::KeyPress, typed[0].toUpper().unicode(), mods, code, 0, 0, typed);
    QCoreApplication::sendEvent(w, &key);
  }
  // Moves the focus into an entry as the operator does with Tab.
  void enter(const char* name) {
    QWidget* w = control<QWidget>(name);
    w->window()->activateWindow();
    w->setFocus(Qt::TabFocusReason);
    focusIn(w);
  }

  std::unique_ptr<KeyboardLayoutMapping> m_own;
  KeyboardLayoutMapping* m_backend = nullptr;
};

TEST_F(KeyMappingFormTest, EachFieldGetsItsLanguageWhateverTheDesktopGives) {
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  enter("JUR:QTH");
  EXPECT_EQ(label("GLO:KBD"), "RU");
  auto* qth = control<QLineEdit>("JUR:QTH");
  press(qth, kKeyQ, "q");  // the desktop in English
  press(qth, kKeySemicolon, ":", true);
  press(qth, kKeyQ, "й");  // the desktop already in Russian
  EXPECT_EQ(qth->text(), QString::fromUtf8("йЖй"));

  enter("JUR:RADIO");
  EXPECT_EQ(label("GLO:KBD"), "EN");
  auto* radio = control<QLineEdit>("JUR:RADIO");
  press(radio, kKeyQ, "Й", true);  // the desktop in Russian
  press(radio, kKey3, "3");
  EXPECT_EQ(radio->text(), "Q3");
  // Text an input method commits, with no key code.
  QInputMethodEvent committed;
  committed.setCommitString(QString::fromUtf8("ц"));
  QCoreApplication::sendEvent(radio, &committed);
  EXPECT_EQ(radio->text(), "Q3w");

  // Another window keeps the desktop's own characters.
  QLineEdit elsewhere;
  elsewhere.show();
  press(&elsewhere, kKeyQ, "q");
  EXPECT_EQ(elsewhere.text(), "q");
}

TEST_F(KeyMappingFormTest, SwitchingOffLeavesTheDesktopsLayout) {
  globals().swkbd.set("OFF");
  openForm(Request::Insert);
  ASSERT_TRUE(formOpen());
  enter("JUR:QTH");
  EXPECT_EQ(label("GLO:KBD"), "OFF");
  auto* qth = control<QLineEdit>("JUR:QTH");
  press(qth, kKeyQ, "q");
  EXPECT_EQ(qth->text(), "q");
  globals().swkbd.set("");
}

}  // namespace
