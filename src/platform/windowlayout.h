// Windows described as data: a window is its caption, font and designed size, and a table of
// controls (kind, layout label, text, rectangle in dialog units, resize rule), as the reports
// are tables of items. One builder makes every window from its table, so that a layout reads as
// the layout it is and a test can check the built window against the same table.
#pragma once

#include <span>

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include "platform/dialogunits.h"
#include "platform/resizer.h"

class QWidget;

namespace jurnal {

enum class ControlKind {
  Button,     // push button; text is its caption
  CheckBox,   // check box; text is its caption
  Prompt,     // fixed text
  Field,      // value shown, read-only, blue; text is its initial value
  Entry,      // one-line entry; text is its placeholder
  Line,       // horizontal line
  Tabs,       // tab sheet; text holds the tab captions separated by '|'
  Panel,      // sunken panel behind other controls
  Progress,   // thermometer, 0 to 100, without text
  Combo,      // drop-down list; text holds its fixed items separated by '|' (an empty text: none,
              // the window fills them; "|a|b": an empty first item)
  EditCombo,  // drop-down list with an entry to type into; text as for Combo
  List,       // browse list with its own vertical scroll bar (layout label + ":SCROLL") at the
         // right edge of the rectangle; the list stretches both ways, the bar keeps to the right
};

// A font as the layouts name it; an empty family means the window's own font.
struct LayoutFontDesc {
  const char* family = nullptr;
  int points = 8;  // 0: the default size
  bool bold = false;
  bool italic = false;
};

struct ControlDesc {
  ControlKind kind;
  const char* name;       // the layout label, which is the control's object name
  const char* text = "";  // UTF-8
  QRect dlu;              // x, y, width, height in dialog units; a width or height of -1: natural
                          // size; a text is never cut (a label is at least as wide as its text)
  int anchors = Resizer::Fixed;
  LayoutFontDesc font = {};
  const char* statusTip = nullptr;  // zone 1 of the status bar while the control has the focus
  const char* toolTip = nullptr;
};

struct WindowDesc {
  const char* caption;  // UTF-8
  LayoutFontDesc font;
  QSize designed;  // client size in dialog units; also the smallest size of a resizable window
  bool resizable = true;  // false: the window keeps its designed size
};

// A window's whole table, as a window's description (NAME.window.json beside its code) is made
// into at build time: windows::NAME::kTable.
struct WindowTable {
  const WindowDesc& window;
  std::span<const ControlDesc> controls;
};

// A window built from its table. The window is owned by the caller (a window procedure hands
// it to the runtime); the layout object may go once the controls have been fetched.
class WindowLayout {
 public:
  WindowLayout(const WindowDesc& window, std::span<const ControlDesc> controls);
  explicit WindowLayout(const WindowTable& table) : WindowLayout(table.window, table.controls) {}
  // Builds into a window that exists already (a window class of its own).
  WindowLayout(QWidget* into, const WindowDesc& window, std::span<const ControlDesc> controls);
  WindowLayout(QWidget* into, const WindowTable& table)
      : WindowLayout(into, table.window, table.controls) {}

  QWidget* window() const { return m_window; }
  const DialogUnits& units() const { return m_units; }
  Resizer* resizer() const { return m_resizer; }
  QSize designed() const { return m_designed; }  // pixels

  // The control of that layout label; null when the table has none (or of another kind).
  QWidget* control(const char* name) const { return m_controls.value(QString::fromLatin1(name)); }
  template <typename T>
  T* get(const char* name) const {
    return qobject_cast<T*>(control(name));
  }

  // The control of that layout label, made the buddy of its prompt (the label + ":PROMPT"),
  // so that the prompt's Alt key reaches it.
  template <typename T>
  T* prompted(const char* name) const {
    T* found = get<T>(name);
    setPromptBuddy(name, found);
    return found;
  }

  // Places a control made elsewhere (a list, a scroll bar) at a rectangle in dialog units.
  void place(QWidget* control, QRect dlu, int anchors);

 private:
  void setPromptBuddy(const char* name, QWidget* buddy) const;

  QWidget* m_window;
  DialogUnits m_units;
  QSize m_designed;
  Resizer* m_resizer;
  QHash<QString, QWidget*> m_controls;
};

}  // namespace jurnal
