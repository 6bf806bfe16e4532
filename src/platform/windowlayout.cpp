/*
 * Builds Qt widgets from a window description and a table of control rows, converting every size
 * and position from dialog units with the window's font. The constructor sets the window's
 * caption, font and size, makes a Resizer for it, then for each row creates the widget through
 * make(), names it by its layout label, applies the row's font and tips, places it and registers
 * it with the Resizer unless its anchors are Fixed. Each built control is kept in a hash by object
 * name, which control(), get() and setPromptBuddy() search later. place() adds widgets made
 * elsewhere to the same Resizer and hash.
 */
#include "platform/windowlayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

namespace jurnal {

namespace {

// A null text gives an empty string instead of reaching fromUtf8.
QString utf8(const char* text) {
  return text ? QString::fromUtf8(text) : QString();
}

// A null family returns the fallback unchanged; otherwise the row's points, bold and italic go to
// layoutFont with the Latin-1 family.
QFont fontOf(const LayoutFontDesc& font, const QFont& fallback) {
  return font.family
             ? layoutFont(QString::fromLatin1(font.family), font.points, font.bold, font.italic)
             : fallback;
}

// Every widget is parented to the window, so the window owns it once built; a kind no case handles
// falls through to null.
QWidget* make(const ControlDesc& row, QWidget* window) {
  switch (row.kind) {
    case ControlKind::Button:
      return new QPushButton(utf8(row.text), window);
    case ControlKind::CheckBox:
      return new QCheckBox(utf8(row.text), window);
    case ControlKind::Prompt:
      return new QLabel(utf8(row.text), window);
    case ControlKind::Field: {
      auto* field = new QLabel(utf8(row.text), window);
      QPalette palette = field->palette();
      // A Field is a label whose text colour is set through the palette's WindowText role, leaving
      // the rest of the palette as inherited.
      palette.setColor(QPalette::WindowText, Qt::blue);
      field->setPalette(palette);
      return field;
    }
    case ControlKind::Entry: {
      auto* entry = new QLineEdit(window);
      entry->setPlaceholderText(utf8(row.text));
      return entry;
    }
    case ControlKind::Line: {
      auto* line = new QFrame(window);
      line->setFrameShape(QFrame::HLine);
      return line;
    }
    case ControlKind::Panel: {
      auto* panel = new QFrame(window);
      panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      return panel;
    }
    case ControlKind::Progress: {
      auto* bar = new QProgressBar(window);
      bar->setRange(0, 100);
      bar->setValue(0);
      bar->setTextVisible(false);
      return bar;
    }
    case ControlKind::Combo:
    case ControlKind::EditCombo: {
      auto* combo = new QComboBox(window);
      // The entry is made with the list, so it follows the list in the tab order.
      combo->setEditable(row.kind == ControlKind::EditCombo);
      // A null or empty text adds no items, so the window fills the list itself; split keeps empty
      // parts, so "a|b" gives two items and "|a|b" gives an empty first item.
      if (row.text && *row.text) combo->addItems(utf8(row.text).split(QLatin1Char('|')));
      return combo;
    }
    case ControlKind::List:
      return new QTableView(window);
    case ControlKind::Tabs: {
      auto* tabs = new QTabWidget(window);
      // Empty parts are skipped, so "Main||Other|" gives two tabs; each page is a blank widget
      // that the tab sheet takes over.
      const QStringList captions = utf8(row.text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
      for (const QString& caption : captions) tabs->addTab(new QWidget, caption);
      return tabs;
    }
  }
  return nullptr;
}

}  // namespace

WindowLayout::WindowLayout(const WindowDesc& window, std::span<const ControlDesc> controls)
    : WindowLayout(new QWidget, window, controls) {}

WindowLayout::WindowLayout(QWidget* into, const WindowDesc& window,
                           std::span<const ControlDesc> controls)
    : m_window(into), m_units(fontOf(window.font, QApplication::font())) {
  m_window->setWindowTitle(utf8(window.caption));
  m_window->setFont(fontOf(window.font, QApplication::font()));
  m_designed = m_units.size(window.designed.width(), window.designed.height());
  // A resizable window opens at its designed size and cannot shrink below it; any other window is
  // fixed to that size.
  if (window.resizable) {
    m_window->setMinimumSize(m_designed);
    m_window->resize(m_designed);
  } else {
    m_window->setFixedSize(m_designed);
  }
  m_resizer = new Resizer(m_window, m_designed);
  for (const ControlDesc& row : controls) {
    QWidget* control = make(row, m_window);
    control->setObjectName(QString::fromLatin1(row.name));
    if (row.font.family) control->setFont(fontOf(row.font, m_window->font()));
    if (row.statusTip) control->setStatusTip(utf8(row.statusTip));
    if (row.toolTip) control->setToolTip(utf8(row.toolTip));
    m_controls.insert(control->objectName(), control);
    // The list and its scroll bar share the row's rectangle and the row's anchors are ignored.
    // With a converted rectangle at x 10, width 200 (right edge 209) and a bar 17 wide, the list
    // is cut to width 183 and the bar sits at x 193, width 17.
    if (row.kind == ControlKind::List) {
      auto* bar = new QScrollBar(Qt::Vertical, m_window);
      bar->setObjectName(control->objectName() + QStringLiteral(":SCROLL"));
      const int barWidth = bar->sizeHint().width();
      const QRect rect = m_units.rect(row.dlu.x(), row.dlu.y(), row.dlu.width(), row.dlu.height());
      control->setGeometry(rect.adjusted(0, 0, -barWidth, 0));
      bar->setGeometry(rect.right() - barWidth + 1, rect.top(), barWidth, rect.height());
      m_resizer->add(control, Resizer::StretchX | Resizer::StretchY);
      m_resizer->add(bar, Resizer::MoveX | Resizer::StretchY);
      m_controls.insert(bar->objectName(), bar);
      // The list and bar are already placed and registered, so the general placement below is
      // skipped.
      continue;
    }
    placeDlu(m_units, control, row.dlu.x(), row.dlu.y(), row.dlu.width(), row.dlu.height());
    // A fixed control stays where it was put, widened or not.
    if (row.anchors != Resizer::Fixed) m_resizer->add(control, row.anchors);
  }
}

// A control without an object name is placed and resized but cannot be found through control() or
// get().
void WindowLayout::place(QWidget* control, QRect dlu, int anchors) {
  placeDlu(m_units, control, dlu.x(), dlu.y(), dlu.width(), dlu.height());
  if (anchors != Resizer::Fixed) m_resizer->add(control, anchors);
  if (!control->objectName().isEmpty()) m_controls.insert(control->objectName(), control);
}

// The prompt is the label named name + ":PROMPT"; if none exists, or it is no QLabel, nothing is
// changed, and a null buddy is passed through as is.
void WindowLayout::setPromptBuddy(const char* name, QWidget* buddy) const {
  if (auto* prompt = get<QLabel>((QByteArray(name) + ":PROMPT").constData()))
    prompt->setBuddy(buddy);
}

}  // namespace jurnal
