// Windows built from tables of controls: every control made with its kind, label, text, font
// and tips where its rectangle says, never cutting a text, and moving or stretching by its rule
// when the window grows.
#include <gtest/gtest.h>

#include <memory>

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

#include "platform/windowlayout.h"

using namespace jurnal;

namespace {

const WindowDesc kWindow = {"Окно", {"MS Sans Serif", 8}, {200, 120}};
const ControlDesc kControls[] = {
    {ControlKind::Tabs,
     "TABS",
     "Первая|Вторая",
     {2, 2, 196, 80},
     Resizer::StretchX | Resizer::StretchY},
    {ControlKind::List, "LIST", "", {6, 18, 188, 60}, 0, {"Arial", 8, true}, "Browsing Records"},
    {ControlKind::Prompt, "PROMPT", "Очень длинная подпись, которая не влезает", {4, 84, 20, 10}},
    {ControlKind::Field,
     "FIELD",
     "UA6MKQ",
     {60, 84, 40, 10},
     Resizer::MoveY,
     {"Arial CYR", 9, true}},
    {ControlKind::Entry, "ENTRY", "Дата", {110, 84, 48, 10}, Resizer::Fixed, {}, nullptr, "Дата"},
    {ControlKind::CheckBox, "CHECK", "Режим CQ", {4, 96, -1, -1}, Resizer::MoveY, {}, "Вкл/Выкл"},
    {ControlKind::Line, "LINE", "", {4, 94, 100, 1}, Resizer::StretchX},
    {ControlKind::Panel, "PANEL", "", {110, 96, 40, 20}},
    {ControlKind::Progress, "THERMOMETER", "", {4, 108, 60, 8}},
    {ControlKind::Button, "OK", "Сохранить", {150, 102, 45, 14}, Resizer::MoveX | Resizer::MoveY},
    {ControlKind::Combo,
     "MODE",
     "|USB|LSB",
     {70, 108, 30, 10},
     Resizer::Fixed,
     {"MS Sans Serif", 9, true, true}},
    {ControlKind::EditCombo, "SPEED", "4800|9600", {104, 108, 30, 10}},
};

template <typename T>
T* control(const WindowLayout& layout, const char* name) {
  T* c = layout.get<T>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

}  // namespace

TEST(WindowLayout, BuildsEveryControlOfTheTableWhereItsRectangleSays) {
  const WindowLayout layout(kWindow, kControls);
  std::unique_ptr<QWidget> window(layout.window());
  const DialogUnits& u = layout.units();
  EXPECT_EQ(window->windowTitle(), "Окно");
  EXPECT_EQ(window->font().family(), QFont(QStringLiteral("MS Sans Serif")).family());
  EXPECT_EQ(window->size(), u.size(200, 120));
  EXPECT_EQ(window->minimumSize(), u.size(200, 120));

  auto* tabs = control<QTabWidget>(layout, "TABS");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "Вторая");
  auto* list = control<QTableView>(layout, "LIST");
  auto* bar = control<QScrollBar>(layout, "LIST:SCROLL");
  ASSERT_TRUE(list && bar);
  const QRect listArea = u.rect(6, 18, 188, 60);
  EXPECT_EQ(list->geometry().united(bar->geometry()), listArea)
      << "list and bar share the rectangle";
  EXPECT_EQ(bar->geometry().right(), listArea.right());
  EXPECT_TRUE(list->font().bold());
  EXPECT_EQ(list->statusTip(), "Browsing Records");

  // A text is never cut: the prompt is wider than its rectangle when its text needs it.
  auto* prompt = control<QLabel>(layout, "PROMPT");
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->pos(), u.rect(4, 84, 20, 10).topLeft());
  EXPECT_GE(prompt->width(), prompt->fontMetrics().horizontalAdvance(prompt->text()));
  auto* field = control<QLabel>(layout, "FIELD");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), "UA6MKQ");
  EXPECT_EQ(field->font().pointSize(), 9);
  EXPECT_EQ(field->palette().color(QPalette::WindowText), QColor(Qt::blue));
  auto* entry = control<QLineEdit>(layout, "ENTRY");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->geometry(), u.rect(110, 84, 48, 10));
  EXPECT_EQ(entry->placeholderText(), "Дата");
  EXPECT_EQ(entry->toolTip(), "Дата");
  auto* check = control<QCheckBox>(layout, "CHECK");
  ASSERT_TRUE(check);
  EXPECT_EQ(check->size(), check->sizeHint()) << "a width and height of -1 are the natural size";
  EXPECT_EQ(check->statusTip(), "Вкл/Выкл");
  auto* line = control<QFrame>(layout, "LINE");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->frameShape(), QFrame::HLine);
  auto* panel = control<QFrame>(layout, "PANEL");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
  auto* thermometer = control<QProgressBar>(layout, "THERMOMETER");
  ASSERT_TRUE(thermometer);
  EXPECT_EQ(thermometer->value(), 0);
  auto* ok = control<QPushButton>(layout, "OK");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->geometry(), u.rect(150, 102, 45, 14));
  auto* mode = control<QComboBox>(layout, "MODE");
  auto* speed = control<QComboBox>(layout, "SPEED");
  ASSERT_TRUE(mode && speed);
  EXPECT_EQ(mode->count(), 3);
  EXPECT_EQ(mode->itemText(0), "") << "a leading '|' gives an empty first item";
  EXPECT_EQ(mode->itemText(2), "LSB");
  EXPECT_FALSE(mode->isEditable());
  EXPECT_TRUE(mode->font().italic());
  EXPECT_TRUE(speed->isEditable());
  EXPECT_EQ(speed->count(), 2);
  EXPECT_EQ(layout.control("NONE"), nullptr);
  EXPECT_EQ(layout.get<QPushButton>("ENTRY"), nullptr) << "a label of another kind";

  // Grown by 40 × 30 pixels: each control follows its rule; fixed ones stay.
  const QRect okAt = ok->geometry(), fieldAt = field->geometry(), entryAt = entry->geometry();
  const QRect tabsAt = tabs->geometry(), lineAt = line->geometry(), barAt = bar->geometry();
  window->show();
  window->resize(window->size() + QSize(40, 30));
  EXPECT_EQ(ok->geometry(), okAt.translated(40, 30));
  EXPECT_EQ(field->geometry(), fieldAt.translated(0, 30));
  EXPECT_EQ(entry->geometry(), entryAt);
  EXPECT_EQ(tabs->geometry(), tabsAt.adjusted(0, 0, 40, 30));
  EXPECT_EQ(line->geometry(), lineAt.adjusted(0, 0, 40, 0));
  EXPECT_EQ(bar->geometry(), barAt.translated(40, 0).adjusted(0, 0, 0, 30));
}

TEST(WindowLayout, FixedWindowsAndWindowsOfTheirOwnClass) {
  const WindowDesc fixed = {"Настройки", {"MS Sans Serif", 8}, {100, 50}, false};
  const ControlDesc controls[] = {{ControlKind::Button, "OK", "OK", {10, 30, 35, 14}}};
  QWidget own;
  const WindowLayout layout(&own, fixed, controls);
  EXPECT_EQ(layout.window(), &own);
  EXPECT_EQ(own.minimumSize(), own.maximumSize())
      << "a window that is not resizable keeps its size";
  EXPECT_EQ(own.size(), layout.designed());
  ASSERT_NE(layout.get<QPushButton>("OK"), nullptr);
  EXPECT_EQ(layout.get<QPushButton>("OK")->parentWidget(), &own);
}
