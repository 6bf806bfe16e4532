// A setup dialog: a fixed-size MDI child built from its table, whose controls are filled from a
// section of the settings file, with OK and «Отмена» (OKBUTTON and CANCELBUTTON, last in the
// table) and their keys as dialogbuttons.h wires them. A dialog fills its controls and says
// which fields take Enter as OK and the tab order; OK calls accept(), which writes the section.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <QList>

#include "core/messages.h"
#include "platform/procedure.h"
#include "platform/windowlayout.h"

class QLineEdit;
class QPushButton;

namespace jurnal {

class PasswordKeeper;

// What a filled dialog hands back: the controls in tab order (OK and «Отмена» follow them), the
// fields in which Enter is OK, and the control with the focus at first (the first one if null).
struct SetupKeys {
  QList<QWidget*> tabOrder;
  QList<QLineEdit*> enterIsOk;
  QWidget* focus = nullptr;
};

class SetupDialog : public Procedure {
  Q_OBJECT
 public:
  SetupDialog(const QString& name, ContextPtr context, const WindowTable& table);

 protected:
  // Fills the built window's controls.
  virtual SetupKeys fill(const WindowLayout& layout) = 0;
  // OK: checks and writes what the form holds and closes the window (or keeps it open to
  // have a value corrected).
  virtual void accept() = 0;

  QPushButton* okButton() const { return m_ok; }

  // False, with the notice `code` naming the settings file `ini`, when writing it failed.
  static bool written(bool saved, MessageCode code, const QString& ini);
  // The end of OK for settings written at once: where writing the settings file `ini` failed
  // (`saved` false), the notice `code` naming it, and the dialog stays open; else `apply` (where
  // given) puts them in force and the dialog closes.
  void closeWhenWritten(bool saved, MessageCode code, const QString& ini,
                        const std::function<void()>& apply = {});

  // The entry `name` (its prompt's buddy) holding `text`, at most `maxLength` characters long.
  static QLineEdit* textEntry(const WindowLayout& layout, const char* name, const std::string& text,
                              int maxLength = 32767);
  // The entry `name` (its prompt's buddy) of a TCP or UDP port, 1 to 65535, holding `port`.
  static QLineEdit* portEntry(const WindowLayout& layout, const char* name, int port);
  // The port typed in a port entry, or `fallback` when it holds none.
  static std::uint16_t typedPort(const QLineEdit* entry, std::uint16_t fallback);

  // Where `keeper` keeps its password, said by `inFile` (naming the file) or `inStore`.
  static QString passwordPlace(const PasswordKeeper& keeper, MessageCode inFile,
                               MessageCode inStore);
  // Hands `use` the password `typed`, or where none is typed the one `keeper` keeps (nullopt:
  // none), at once or when the store answers; a dialog closed meanwhile drops it.
  void withPassword(const PasswordKeeper& keeper, const QString& typed,
                    std::function<void(std::optional<QString>)> use);
  // Keeps `password` with `keeper`, OK disabled meanwhile; then `kept`, or the notice
  // `notSaved` with the reason and the dialog stays open.
  void keepPassword(const PasswordKeeper& keeper, const QString& password, MessageCode notSaved,
                    std::function<void()> kept);

 private:
  QWidget* createWindow() final;

  const WindowTable& m_table;
  QPushButton* m_ok = nullptr;
};

}  // namespace jurnal
