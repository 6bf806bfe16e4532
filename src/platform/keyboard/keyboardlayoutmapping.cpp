// Key mapping between the English (US) and Russian layouts by physical key.
#include "platform/keyboard/keyboardlayoutmapping.h"

#include <array>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWidget>

#include "platform/handlerfilter.h"

namespace jurnal {
namespace {

// The main block of a PC keyboard by XKB key code (evdev code + 8, as Qt reports it on X11 and
// Wayland): the character of each layout, without and with Shift.
struct KeyChars {
  quint32 code;
  char16_t us, usShift, ru, ruShift;
};
constexpr KeyChars kKeys[] = {
    {10, u'1', u'!', u'1', u'!'},   {11, u'2', u'@', u'2', u'"'},  {12, u'3', u'#', u'3', u'№'},
    {13, u'4', u'$', u'4', u';'},   {14, u'5', u'%', u'5', u'%'},  {15, u'6', u'^', u'6', u':'},
    {16, u'7', u'&', u'7', u'?'},   {17, u'8', u'*', u'8', u'*'},  {18, u'9', u'(', u'9', u'('},
    {19, u'0', u')', u'0', u')'},   {20, u'-', u'_', u'-', u'_'},  {21, u'=', u'+', u'=', u'+'},
    {24, u'q', u'Q', u'й', u'Й'},   {25, u'w', u'W', u'ц', u'Ц'},  {26, u'e', u'E', u'у', u'У'},
    {27, u'r', u'R', u'к', u'К'},   {28, u't', u'T', u'е', u'Е'},  {29, u'y', u'Y', u'н', u'Н'},
    {30, u'u', u'U', u'г', u'Г'},   {31, u'i', u'I', u'ш', u'Ш'},  {32, u'o', u'O', u'щ', u'Щ'},
    {33, u'p', u'P', u'з', u'З'},   {34, u'[', u'{', u'х', u'Х'},  {35, u']', u'}', u'ъ', u'Ъ'},
    {38, u'a', u'A', u'ф', u'Ф'},   {39, u's', u'S', u'ы', u'Ы'},  {40, u'd', u'D', u'в', u'В'},
    {41, u'f', u'F', u'а', u'А'},   {42, u'g', u'G', u'п', u'П'},  {43, u'h', u'H', u'р', u'Р'},
    {44, u'j', u'J', u'о', u'О'},   {45, u'k', u'K', u'л', u'Л'},  {46, u'l', u'L', u'д', u'Д'},
    {47, u';', u':', u'ж', u'Ж'},   {48, u'\'', u'"', u'э', u'Э'}, {49, u'`', u'~', u'ё', u'Ё'},
    {51, u'\\', u'|', u'\\', u'/'}, {52, u'z', u'Z', u'я', u'Я'},  {53, u'x', u'X', u'ч', u'Ч'},
    {54, u'c', u'C', u'с', u'С'},   {55, u'v', u'V', u'м', u'М'},  {56, u'b', u'B', u'и', u'И'},
    {57, u'n', u'N', u'т', u'Т'},   {58, u'm', u'M', u'ь', u'Ь'},  {59, u',', u'<', u'б', u'Б'},
    {60, u'.', u'>', u'ю', u'Ю'},   {61, u'/', u'?', u'.', u','},
};

const std::array<const char*, 2> kLayouts = {kLayoutEnglish, kLayoutRussian};

// The window a widget's keys belong to: its MDI child window, else its top-level window.
QWidget* scopeOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(p)) return p;
  return w ? w->window() : nullptr;
}

}  // namespace

KeyboardLayoutMapping::KeyboardLayoutMapping() {
  auto* filter = new HandlerFilter(
      QCoreApplication::instance(),
      [this](QObject* receiver, QEvent* event) { return this->filter(receiver, event); });
  QCoreApplication::instance()->installEventFilter(filter);
  m_filter = filter;
}

KeyboardLayoutMapping::~KeyboardLayoutMapping() {
  delete m_filter.data();
}

std::string KeyboardLayoutMapping::activeName() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus)
    focus = m_lastFocus;  // the window is not active (yet): the entry that got the focus event
  if (focus) m_scope = scopeOf(focus);
  return kLayouts[m_active];
}

void KeyboardLayoutMapping::activateNext() {
  m_active = (m_active + 1) % kLayouts.size();
}

QString KeyboardLayoutMapping::mapKey(const std::string& layout, quint32 scanCode,
                                      const QString& text, bool shift) {
  const bool russian = layout == kLayoutRussian;
  const auto pick = [russian](const KeyChars& k, bool shifted) {
    return QString(QChar(russian ? (shifted ? k.ruShift : k.ru) : (shifted ? k.usShift : k.us)));
  };
  const QChar typed = text.size() == 1 ? text[0] : QChar();
  for (const KeyChars& k : kKeys) {
    if (scanCode == 0 || k.code != scanCode) continue;
    const QChar plain = russian ? QChar(k.ru) : QChar(k.us);
    // A typed letter brings its case (Shift and Caps Lock as the desktop applied them).
    bool shifted = shift;
    if (plain.isLetter() && typed.isLetter()) shifted = typed.isUpper();
    return pick(k, shifted);
  }
  if (typed.isNull()) return {};
  // No key code: the character tells the key, but only a character the wanted layout cannot
  // type itself; "." or "1" might come from either layout and stays as typed.
  for (const KeyChars& k : kKeys)
    if (typed == QChar(russian ? k.ru : k.us) || typed == QChar(russian ? k.ruShift : k.usShift))
      return {};
  for (const KeyChars& k : kKeys) {
    if (typed == QChar(russian ? k.us : k.ru)) return pick(k, false);
    if (typed == QChar(russian ? k.usShift : k.ruShift)) return pick(k, true);
  }
  return {};
}

bool KeyboardLayoutMapping::filter(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::FocusIn && receiver->isWidgetType())
    m_lastFocus = static_cast<QWidget*>(receiver);
  const bool key = event->type() == QEvent::KeyPress,
             composed = event->type() == QEvent::InputMethod;
  if ((!key && !composed) || m_sending || !m_scope || !receiver->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(receiver);
  if (widget != m_scope && !m_scope->isAncestorOf(widget)) return false;
  if (composed) {
    // An input method (IBus and the like) hands over text instead of keys: one committed
    // character is mapped by itself, since no key code comes with it.
    auto* im = static_cast<QInputMethodEvent*>(event);
    if (!im->preeditString().isEmpty() || im->commitString().size() != 1) return false;
    const QString mapped = mapKey(kLayouts[m_active], 0, im->commitString(), false);
    if (!mapped.isEmpty())
      im->setCommitString(mapped, im->replacementStart(), im->replacementLength());
    return false;
  }
  auto* pressed = static_cast<QKeyEvent*>(event);
  if (pressed->modifiers() &
      (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))
    return false;
  if (pressed->text().size() != 1 || !pressed->text()[0].isPrint()) return false;
  const QString mapped = mapKey(kLayouts[m_active], pressed->nativeScanCode(), pressed->text(),
                                pressed->modifiers() & Qt::ShiftModifier);
  if (mapped.isEmpty() || mapped == pressed->text()) return false;
  // Qt names a letter's key by its upper case, as the desktop's own layout would have.
  const int code = mapped[0].isLetter() ? mapped[0].toUpper().unicode() : mapped[0].unicode();
  QKeyEvent replaced(QEvent::KeyPress, code, pressed->modifiers(), pressed->nativeScanCode(),
                     pressed->nativeVirtualKey(), pressed->nativeModifiers(), mapped,
                     pressed->isAutoRepeat(), pressed->count());
  m_sending = true;
  QCoreApplication::sendEvent(receiver, &replaced);
  m_sending = false;
  pressed->setAccepted(replaced.isAccepted());
  return true;
}

}  // namespace jurnal
