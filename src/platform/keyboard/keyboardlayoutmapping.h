// The keyboard-layout backend of a desktop that does not let a program switch its layout (a
// Wayland session, X11 without the keyboard extension): the program keeps the layout itself
// and maps the keys. The layout steps through English, Russian as the XKB one does; while the
// focus is in the window that asked last (the contact form), every typed character becomes the
// one its physical key gives in that layout, whatever the desktop's layout: the key under "Й"
// gives "Й" in a Russian field and "Q" in an English one; text an input method commits is
// mapped by its character. Other windows, keys with Ctrl, Alt or Meta and keys off the main
// block pass untouched.
#pragma once

#include <string>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/keyboard/keyboardlayout.h"

class QEvent;
class QObject;

namespace jurnal {

class KeyboardLayoutMapping final : public KeyboardLayout {
 public:
  // Watches the application's key events from now on (the application must exist).
  KeyboardLayoutMapping();
  ~KeyboardLayoutMapping() override;

  // The layout the program maps to; asking also makes the window holding the focus the one
  // whose keys are mapped, as the form asks on every change of field.
  std::string activeName() override;
  void activateNext() override;

  // The text the key gives in `layout`: by its XKB key code (`scanCode`, 0 when unknown), else
  // by the character `text` the desktop's layout gave (only a character the wanted layout
  // cannot type itself). Empty when there is nothing to map. `shift`: the Shift key is down (the
  // case of a typed letter wins, so Caps Lock carries over).
  static QString mapKey(const std::string& layout, quint32 scanCode, const QString& text,
                        bool shift);

  // The window whose keys are mapped (tests); null when none.
  QWidget* scope() const { return m_scope; }

 private:
  bool filter(QObject* receiver, QEvent* event);

  std::size_t m_active = 0;  // index in {English, Russian}
  QPointer<QWidget> m_scope;
  QPointer<QWidget> m_lastFocus;  // the last widget a focus event went to
  QPointer<QObject> m_filter;     // owned by the application, so it never outlives it
  bool m_sending = false;         // the mapped event is on its way: let it pass
};

}  // namespace jurnal
