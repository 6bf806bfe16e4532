// The main frame offscreen: its menu exactly as designed, its status bar, and the settings
// file it leaves behind.
#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>

#include "core/daytime.h"
#include "core/settings/globals.h"
#include "frame/frameprocedures.h"
#include "frame/mainframe.h"
#include "platform/dialogunits.h"
#include "platform/inisections.h"
#include "platform/procedure.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "support/countryfixture.h"
#include "support/testsupport.h"
#include "version.h"

using namespace jurnal;

namespace {

// The open «О программе» window, or null where none is shown.
QWidget* visibleAbout() {
  // The first visible top-level window with exactly this title is returned, so an about window
  // that was closed and only hidden is not found again.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QString::fromUtf8("О программе")) return w;
  return nullptr;
}

// Opens «О программе» from the menu of `frame`; the window, or null where none opened.
QWidget* openAbout(MainFrame& frame) {
  // The search for the window follows the trigger with no event pumping in between, so the about
  // window must already be shown when trigger returns; otherwise null comes back.
  frame.findChild<QAction*>(QString::fromUtf8("ОПРОГРАММЕ"))->trigger();
  return visibleAbout();
}

// Each test builds its own frame over a scratch folder, where the settings file is read back. It
// also uses a fixed clock, so the status-bar zones show known text.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::registerOnce(registerFrameProcedures);
    // 5 March 2004 at 9:07:03 gives the zone texts "Friday,  5/03/2004" and " 9:07:03" that the
    // tests expect.
    m_clock.set(dateFromCalendar(2004, 3, 5), timeFromClock(9, 7, 3));
    Clock::setCurrent(&m_clock);
  }
  // The fixed clock is a member that dies with the fixture, so it must stop being the current
  // clock before the next test starts.
  void TearDown() override { Clock::setCurrent(nullptr); }

  test::ScratchFolder m_folder;
  FixedClock m_clock{0, 0};
};

}  // namespace

// Three things are checked here: the bar's exact captions, a unique label on every item, the file
// menu's layout with its separators, the frame's own shortcuts and the two clock zones.
TEST_F(MainFrameTest, MenuBarHasEveryCaptionLabelAndMessageInOrder) {
  MainFrame frame;
  frame.start();
  EXPECT_EQ(frame.windowTitle().toStdString(), "Журнал оператора");

  QStringList bar;
  for (QAction* a : frame.menuBar()->actions()) bar << a->text();
  // The ampersands are Qt's mnemonic markers and are part of text(). The last two entries have
  // none.
  EXPECT_EQ(bar.join(QLatin1Char('|')).toStdString(),
            "&Файл|&Открыть|&Отчеты|&Подтверждения|&Настройки|&Окно|О программе|Help");

  // Every item has a caption and a label of its own (the settings file and the tests find items
  // by label).
  QSet<QString> labels;
  int items = 0;
  for (QAction* top : frame.menuBar()->actions()) {
    // A bar entry without a submenu is a command in its own right, so it is checked and counted
    // like a menu entry.
    QList<QAction*> entries = top->menu() ? top->menu()->actions() : QList<QAction*>{top};
    for (QAction* item : entries) {
      // Separators carry no caption or label, so they are neither checked nor counted.
      if (item->isSeparator()) continue;
      SCOPED_TRACE(item->objectName().toStdString());
      ++items;
      EXPECT_FALSE(item->text().isEmpty());
      EXPECT_FALSE(item->objectName().isEmpty());
      // The duplicate check comes before the insert; a label met a second time fails here.
      EXPECT_FALSE(labels.contains(item->objectName())) << "label used twice";
      labels.insert(item->objectName());
    }
  }
  // The 30 covers every non-separator entry, bar-level commands included. Adding or removing any
  // menu item changes it.
  EXPECT_EQ(items, 30);
  EXPECT_EQ(frame.findChild<QAction*>(QStringLiteral("EXIT"))->statusTip(),
            "Exit this application");

  // The two separators of the file menu sit before the printer set-up and before Exit.
  QStringList fileMenu;
  // The first bar action is "&Файл", as the caption order above fixes. A dash stands for each
  // separator, so their positions are part of the expected string.
  for (QAction* a : frame.menuBar()->actions().first()->menu()->actions())
    fileMenu << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  EXPECT_EQ(fileMenu.join(QLatin1Char(' ')).toStdString(),
            "SOHR ZAGRUZ ADIFEXPORT ADIFIMPORT RESOLVE - PRINTSETUP - EXIT");

  QStringList keys;
  // Only the frame's QShortcut children are counted here, not the key sequences set on menu
  // actions.
  for (QShortcut* s : frame.findChildren<QShortcut*>()) keys << s->key().toString();
  keys.sort();
  // The keys are sorted as plain strings, which is why "F10" comes before "F3".
  EXPECT_EQ(keys.join(QLatin1Char(' ')).toStdString(), "F10 F3 F7 F9 Shift+F2");
  EXPECT_EQ(frame.menuBar()->objectName().toStdString(), "MENUBAR");

  auto* zone3 = frame.findChild<QLabel*>(QStringLiteral("ZONE3"));
  auto* zone4 = frame.findChild<QLabel*>(QStringLiteral("ZONE4"));
  ASSERT_TRUE(zone3 && zone4);
  // The day of the month is padded with a blank, not a zero, which gives two spaces after the
  // comma.
  EXPECT_EQ(zone3->text().toStdString(), "Friday,  5/03/2004");
  EXPECT_EQ(zone4->text().toStdString(), " 9:07:03");
  frame.close();
}

// Only the frame's own procedures are part of this test program: the items of the other
// features stay visible but disabled; the frame's own commands always work.
TEST_F(MainFrameTest, ItemsWhoseProcedureIsMissingAreDisabled) {
  MainFrame frame;
  const struct {
    const char* label;
    bool enabled;
  } cases[] = {
      {"SOHR", false},
      {"ZAGRUZ", false},
      {"ADIFIMPORT", false},
      {"BROWSEJURNAL", false},
      {"STATISTICS", false},
      {"AWARDS", false},
      {"PRINTJUR:BAND_KEY", false},
      {"PRINTJUR:INDEX", false},
      {"НАСТРОЙКИITEM15", false},
      {"RIGSETUP", false},
      {"STATIONSETUP", false},
      {"CLUSTERSETUP", false},
      {"CLUSTERSPOTS", false},
      {"ITEM16", false},
      {"ОПРОГРАММЕ", true},
      {"EXIT", true},
      {"PRINTSETUP", true},
      {"TILE", true},
  };
  // The ASSERT stops the test at the first label with no action, and the trace names that label.
  // Labels in Cyrillic need the UTF-8 conversion below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto* action = frame.findChild<QAction*>(QString::fromUtf8(c.label));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->isEnabled(), c.enabled);
  }
  frame.close();
}

TEST_F(MainFrameTest, AboutRunsOnTheFrameThreadSuspendingMenuAndClock) {
  MainFrame frame;
  frame.start();
  auto* about = frame.findChild<QAction*>(QString::fromUtf8("ОПРОГРАММЕ"));
  ASSERT_TRUE(about);
  ASSERT_TRUE(about->isEnabled());
  // The checks below run straight after trigger returns, with no event pumping, so the frame is
  // already suspended while the about window is open.
  about->trigger();
  ASSERT_TRUE(Runtime::instance().frameSuspended());
  EXPECT_FALSE(frame.menuBar()->isEnabled());
  // The fixed clock moves two seconds on. The predicate never holds, so waitFor takes its whole
  // 1300 ms. Even so, the clock zone must still read 9:07:03.
  m_clock.set(dateFromCalendar(2004, 3, 5), timeFromClock(9, 7, 5));
  test::waitFor([] { return false; }, 1300);
  auto* zone4 = frame.findChild<QLabel*>(QStringLiteral("ZONE4"));
  EXPECT_EQ(zone4->text().toStdString(), " 9:07:03")
      << "the clock waits while the about window is open";

  QWidget* window = visibleAbout();
  ASSERT_TRUE(window);
  frame.close();
  // Closing is refused while the about window runs, so the frame stays up.
  EXPECT_TRUE(frame.isVisible()) << "the frame does not close while a window runs on its thread";
  window->close();
  // Once the about window closes and its events are handled, the suspension ends. The menu comes
  // back and the clock zone catches up to 9:07:05, the time set earlier.
  test::pumpEvents();
  EXPECT_FALSE(Runtime::instance().frameSuspended());
  EXPECT_TRUE(frame.menuBar()->isEnabled());
  EXPECT_EQ(zone4->text().toStdString(), " 9:07:05");
  // This second close succeeds, because nothing now runs on the frame's thread.
  frame.close();
}

TEST_F(MainFrameTest, ClosingWritesTheFrameSectionAndTheNextStartRestoresIt) {
  {
    MainFrame frame;
    frame.start();
    frame.move(40, 30);
    frame.close();
  }
  const QByteArray first = m_folder.read(QStringLiteral("config.ini"));
  // The section is written with CRLF line endings, and Maximize comes before XPos.
  EXPECT_TRUE(first.startsWith("[Main]\r\nMaximize=No\r\nXPos=")) << first.toStdString();
  EXPECT_TRUE(first.contains("\r\nHeight=") && first.contains("\r\nWidth=")) << first.toStdString();
  {
    MainFrame frame;
    frame.start();
    // Positions are kept in dialog units, so the frame comes back within one unit of where it was.
    EXPECT_NEAR(frame.x(), 40, 2);
    EXPECT_NEAR(frame.y(), 30, 2);
    // The frame is closed while maximised, so the close writes the maximised state.
    frame.showMaximized();
    frame.close();
  }
  const QByteArray second = m_folder.read(QStringLiteral("config.ini"));
  // Maximised: only the state changes; the position entries stay from the last normal close.
  QByteArray expected = first;
  expected.replace("Maximize=No", "Maximize=Yes");
  // The whole file must match byte for byte with only Maximize flipped. Section order, positions
  // and sizes all stay as the first close wrote them.
  EXPECT_EQ(second.toStdString(), expected.toStdString());
  {
    MainFrame frame;
    frame.start();
    // The third start reads Maximize=Yes and opens maximised.
    EXPECT_TRUE(frame.isMaximized());
    frame.close();
  }
}

TEST_F(MainFrameTest, TileCascadeAndArrangeNeverResizeTheFrame) {
  // Two windows whose minimum width is more than half the area: Qt's own tiler would grow the
  // frame to fit them side by side.
  MainFrame frame;
  frame.start();
  // The area is 800 × 600, and each child has a minimum width of 600, more than half of 800.
  frame.setGeometry(50, 40, 800, 600);
  test::pumpEvents();
  for (int i = 0; i < 2; ++i) {
    auto* content = new QWidget;
    content->setMinimumSize(600, 300);
    QMdiSubWindow* sub = frame.mdiArea()->addSubWindow(content);
    sub->show();
  }
  test::pumpEvents();
  // The area's rectangle is taken once. Since the frame may not change size, it stays the bound
  // for every command.
  const QRect area = frame.mdiArea()->viewport()->rect();
  // TILE runs a second time, after cascade and arrange, so tiling from a cascaded layout is
  // covered too.
  for (const char* command : {"TILE", "CASCADE", "ARRANGE", "TILE"}) {
    SCOPED_TRACE(command);
    QAction* action = frame.findChild<QAction*>(QString::fromLatin1(command));
    ASSERT_TRUE(action);
    action->trigger();
    test::pumpEvents();
    EXPECT_EQ(frame.size(), QSize(800, 600));
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) {
      // Each window must lie wholly inside the viewport, so no part of it is reached only by
      // scrolling.
      EXPECT_TRUE(area.contains(sub->geometry()))
          << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
          << sub->height();
    }
  }
  frame.mdiArea()->closeAllSubWindows();
  frame.close();
}

TEST_F(MainFrameTest, ZoneOneShowsTheTextOfTheControlThatTakesTheFocus) {
  MainFrame frame;
  frame.start();
  auto* content = new QWidget;
  auto* list = new QLineEdit(content);
  list->setStatusTip(QStringLiteral("Browsing Records"));
  auto* plain = new QLineEdit(content);
  plain->move(0, 40);
  auto* box = new QCheckBox(QStringLiteral("Режим CQ"), content);
  box->setStatusTip(QStringLiteral("Вкл/Выкл Режима CQ"));
  box->move(0, 80);
  frame.mdiArea()->addSubWindow(content)->show();
  // Focus changes only land while the frame is the active window. The wait below covers focus
  // arriving later than setFocus returns.
  frame.activateWindow();
  const struct {
    QWidget* control;
    const char* expected;
  } steps[] = {{list, "Browsing Records"},
               {box, "Вкл/Выкл Режима CQ"},
               {plain, ""},
               {list, "Browsing Records"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.expected);
    step.control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitFor([&] { return QApplication::focusWidget() == step.control; }));
    EXPECT_EQ(frame.statusBar()->currentMessage().toStdString(), step.expected);
  }
  frame.mdiArea()->closeAllSubWindows();
  frame.close();
}

TEST_F(MainFrameTest, QtsOwnWindowsSpeakRussianAndPrinterSetUpOffersNoPrintButton) {
  // The skip covers systems where the translations cannot be loaded.
  if (!installQtTranslations())
    GTEST_SKIP() << "Qt's Russian translations are not installed (qt6-translations-l10n)";
  // Qt's texts now come in Russian: the file chooser's and the print dialog's.
  for (const auto& [context, english] :
       {std::pair{"QFileDialog", "Look in:"}, std::pair{"QPrintDialog", "Print"},
        std::pair{"QPageSetupWidget", "Orientation"}}) {
    // translate hands back the English source when no translation is loaded, so a different text
    // proves the Russian one is in use.
    const QString shown = QCoreApplication::translate(context, english);
    EXPECT_NE(shown.toStdString(), english) << context;
  }
  MainFrame frame;
  frame.start();
  frame.findChild<QAction*>(QStringLiteral("PRINTSETUP"))->trigger();
  // The print dialog is expected as a child of the frame that still exists after trigger returns,
  // so the test can inspect it and then reject it.
  QPrintDialog* dialog = frame.findChild<QPrintDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Настройки принтера");
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  for (QAbstractButton* b : buttons->buttons()) {
    // Mnemonic ampersands are removed before comparing, so "&Print" and its translation with a
    // different marker both count as Print.
    const QString name = b->text().remove(QLatin1Char('&'));
    EXPECT_NE(name, QStringLiteral("Print"));
    EXPECT_NE(name, QCoreApplication::translate("QPrintDialog", "Print").remove(QLatin1Char('&')));
  }
  // The page-range choice is turned off as well, since there is nothing to print from this dialog.
  EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
  dialog->reject();
  frame.close();
}

namespace {

// A child window of the frame's area of a given size.
class SizedChild final : public Procedure {
 public:
  // The child is an MDI child with a minimum size only, so the frame's own sizing logic decides
  // how it is shown.
  SizedChild(QSize size, ContextPtr context)
      : Procedure(QStringLiteral("SizedChild"), std::move(context)), m_size(size) {
    setPlacement(Placement::MdiChild);
    setResizable(true);
  }

 protected:
  QWidget* createWindow() override {
    auto* w = new QWidget;
    w->setMinimumSize(m_size);
    return w;
  }

 private:
  QSize m_size;
};

}  // namespace

TEST_F(MainFrameTest, FrameAtItsDesignedSizeGrowsToShowAChildWholeASavedSizeStays) {
  // The first start: the journal window is wider than the frame's designed size.
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "size saved" : "designed size");
    // Removing config.ini makes the unsaved pass start with no stored Main section.
    QFile::remove(QStringLiteral("config.ini"));
    if (saved) {
      QWidget sample;
      sample.setGeometry(20, 30, 500, 350);
      // The sample's 500 × 350 geometry is stored under the Main name, so this pass starts from a
      // saved size.
      updateWindow(name::Main, &sample, true);
    }
    MainFrame frame;
    // In the unsaved pass the frame is resized before start, so both passes begin at about 500 ×
    // 350.
    if (!saved) frame.resize(500, 350);
    frame.start();
    test::pumpEvents();
    const QSize before = frame.size();
    const QSize area = frame.mdiArea()->viewport()->size();
    // The child is 60 pixels wider and 40 taller than the visible area, so it cannot be shown
    // whole unless the frame grows.
    auto* child = new SizedChild(area + QSize(60, 40), std::make_shared<Context>());
    ASSERT_TRUE(child->start());
    test::pumpEvents();
    QMdiSubWindow* sub = frame.mdiArea()->subWindowList().value(0);
    ASSERT_TRUE(sub);
    if (saved) {
      // With a saved size, the frame keeps it even though the child does not fit.
      EXPECT_EQ(frame.size(), before);
    } else {
      const QSize shown = frame.mdiArea()->viewport()->size();
      EXPECT_GE(shown.width(), sub->width());
      EXPECT_GE(shown.height(), sub->height());
      // When it grows, the frame must still fit inside the screen's available area.
      EXPECT_TRUE(frame.screen()->availableGeometry().contains(frame.frameGeometry()));
    }
    frame.mdiArea()->closeAllSubWindows();
    test::pumpEvents();
    frame.close();
  }
}

TEST_F(MainFrameTest, AChildWiderThanTheScreenIsCutOnlyAcross) {
  // The first start on a screen narrower than the journal: the frame takes the screen's width,
  // and its height leaves room for the horizontal scroll bar below the whole child.
  QFile::remove(QStringLiteral("config.ini"));
  MainFrame frame;
  frame.resize(500, 350);
  frame.start();
  test::pumpEvents();
  const QRect avail = frame.screen()->availableGeometry();
  const QSize area = frame.mdiArea()->viewport()->size();
  // The child is 200 pixels wider than the screen can offer, but only 40 taller than the area. So
  // only the width has to be cut, and the height can grow to fit.
  auto* child =
      new SizedChild(QSize(avail.width() + 200, area.height() + 40), std::make_shared<Context>());
  ASSERT_TRUE(child->start());
  test::pumpEvents();
  QMdiSubWindow* sub = frame.mdiArea()->subWindowList().value(0);
  ASSERT_TRUE(sub);
  EXPECT_TRUE(frame.mdiArea()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(frame.mdiArea()->verticalScrollBar()->isVisible());
  // The viewport left beside the horizontal scroll bar is still tall enough for the whole child,
  // which is why no vertical bar appears.
  EXPECT_GE(frame.mdiArea()->viewport()->height(), sub->height());
  EXPECT_TRUE(avail.contains(frame.frameGeometry()));
  frame.mdiArea()->closeAllSubWindows();
  test::pumpEvents();
  frame.close();
}

namespace {

// The child windows' frames as the area shows them, in the area's order.
std::vector<QRect> childGeometries(MainFrame& frame) {
  std::vector<QRect> result;
  // The order is the area's default list order, so two calls can be compared element by element.
  for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList()) result.push_back(sub->geometry());
  return result;
}

}  // namespace

TEST_F(MainFrameTest, TileSharesTheAreaWithoutOverlapCascadeStepsTitleBarsPrinterMovesNothing) {
  // Three windows of a journal's minimum size, in the frame at its designed size (which grows
  // for the first one) and in a 1270 × 990 frame.
  const QSize journal(950, 490);
  // An empty QSize marks the designed size, so that pass skips the resize below.
  for (const QSize frameSize : {QSize(), QSize(1270, 990)}) {
    SCOPED_TRACE(frameSize.isEmpty() ? "designed size" : "1270x990");
    QFile::remove(QStringLiteral("config.ini"));
    MainFrame frame;
    frame.start();
    if (!frameSize.isEmpty()) frame.resize(frameSize);
    test::pumpEvents();
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE((new SizedChild(journal, std::make_shared<Context>()))->start());
    test::pumpEvents();
    // The size is taken after the children are shown, so growth caused by the first child is not
    // blamed on tiling.
    const QSize frameBefore = frame.size();

    frame.findChild<QAction*>(QStringLiteral("TILE"))->trigger();
    test::pumpEvents();
    const QRect area = frame.mdiArea()->viewport()->rect();
    const std::vector<QRect> tiled = childGeometries(frame);
    ASSERT_EQ(tiled.size(), 3u);
    for (std::size_t i = 0; i < tiled.size(); ++i) {
      SCOPED_TRACE(i);
      const QRect& r = tiled[i];
      EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x"
                                    << r.height() << " in " << area.width() << "x" << area.height();
      // Each pair is compared only once, with j after i.
      for (std::size_t j = i + 1; j < tiled.size(); ++j)
        EXPECT_FALSE(r.intersects(tiled[j])) << "overlaps window " << j;
      // Two journals side by side would cut their columns: they stack in rows of full width.
      EXPECT_EQ(r.width(), area.width());
    }
    EXPECT_EQ(frame.size(), frameBefore);

    // The printer set-up leaves the windows where they are.
    frame.findChild<QAction*>(QStringLiteral("PRINTSETUP"))->trigger();
    test::pumpEvents();
    if (auto* dialog = frame.findChild<QPrintDialog*>()) dialog->reject();
    test::pumpEvents();
    // Comparing the vectors checks every window's geometry in order, so any move or resize caused
    // by the printer dialog fails here.
    EXPECT_EQ(childGeometries(frame), tiled);

    frame.findChild<QAction*>(QStringLiteral("CASCADE"))->trigger();
    test::pumpEvents();
    const std::vector<QRect> cascaded = childGeometries(frame);
    const auto subs = frame.mdiArea()->subWindowList();
    // The cascade step is the title bar's height. A zero height would make the offset check prove
    // nothing, hence the ASSERT.
    const int bar = subs[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs[0]);
    ASSERT_GT(bar, 0);
    for (std::size_t i = 0; i < cascaded.size(); ++i) {
      SCOPED_TRACE(i);
      // Window i sits i steps down and right of the first. With a bar of 20 pixels, window 2 is at
      // the first window's corner plus (40, 40).
      EXPECT_EQ(cascaded[i].topLeft(), cascaded[0].topLeft() + QPoint(bar, bar) * int(i));
      EXPECT_LE(cascaded[i].top() + bar, area.height()) << "its title bar shows";
      // A tile's shrinking ends: each window has its own size again.
      EXPECT_GE(cascaded[i].width(), journal.width());
      EXPECT_GE(cascaded[i].height(), journal.height());
    }
    // The last window in the list ends up active, on top of the others.
    EXPECT_EQ(frame.mdiArea()->activeSubWindow(), subs.last()) << "the last one is on top";
    frame.mdiArea()->closeAllSubWindows();
    test::pumpEvents();
    frame.close();
  }
}

TEST_F(MainFrameTest, AChildWiderThanAShrunkFrameIsReachedByScrolling) {
  MainFrame frame;
  frame.start();
  frame.resize(900, 600);
  test::pumpEvents();
  auto* content = new QWidget;
  // The 850-pixel minimum fits within the 900-pixel frame. Once the frame is shrunk to 500, it no
  // longer fits.
  content->setMinimumSize(850, 300);
  QMdiSubWindow* sub = frame.mdiArea()->addSubWindow(content);
  sub->move(0, 0);
  sub->show();
  test::pumpEvents();
  QScrollBar* across = frame.mdiArea()->horizontalScrollBar();
  EXPECT_FALSE(across->isVisible()) << "the window fits: no scroll bar";

  frame.resize(500, 600);
  test::pumpEvents();
  ASSERT_TRUE(across->isVisible());
  // The scroll bar is moved to its maximum, so the child's right edge should be at the viewport's
  // last column.
  across->setValue(across->maximum());
  test::pumpEvents();
  const int shownWidth = frame.mdiArea()->viewport()->width();
  // QRect::right() is x + width − 1, so it is compared with the viewport width minus one.
  EXPECT_EQ(sub->geometry().right(), shownWidth - 1) << "scrolled to the window's right edge";
  frame.mdiArea()->closeAllSubWindows();
  frame.close();
}

TEST_F(MainFrameTest, FrameHasTheProgramsIconAndItsMinimiseMaximiseAndCloseBoxes) {
  MainFrame frame;
  EXPECT_FALSE(frame.windowIcon().isNull());
  const Qt::WindowFlags flags = frame.windowFlags();
  // The system-menu hint is checked along with the three boxes.
  for (const Qt::WindowType box : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                   Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint}) {
    EXPECT_TRUE(flags.testFlag(box)) << box;
  }
}

TEST_F(MainFrameTest, AboutShowsTheProgramsNameVersionDateAndAddressNoPlaceholders) {
  MainFrame frame;
  frame.start();
  QWidget* about = openAbout(frame);
  ASSERT_TRUE(about);
  const auto line = [about](const char* name) {
    auto* label = about->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text().toStdString() : std::string("(missing)");
  };
  // The ISO release date from version.h is turned into day.month.year, the form the window shows.
  const std::string released = QDate::fromString(QStringLiteral(JURNAL_RELEASE_DATE), Qt::ISODate)
                                   .toString(QStringLiteral("dd.MM.yyyy"))
                                   .toStdString();
  EXPECT_EQ(line("STRING1"), "Журнал оператора");
  // This is string-literal concatenation, so JURNAL_VERSION has to be a string literal.
  EXPECT_EQ(line("STRING2"), "Версия " JURNAL_VERSION);
  EXPECT_EQ(line("STRING6"), "от " + released);
  EXPECT_EQ(line("STRING5"), JURNAL_HOMEPAGE);
  EXPECT_TRUE(QUrl(QStringLiteral(JURNAL_HOMEPAGE)).isValid());
  for (QLabel* label : about->findChildren<QLabel*>()) {
    // Every label is scanned for these substrings, not just the four checked by name above.
    for (const char* placeholder : {"JURNAL", "git:", "localhost"})
      EXPECT_FALSE(label->text().contains(QLatin1String(placeholder)))
          << label->objectName().toStdString() << ": " << label->text().toStdString();
  }
  about->close();
  test::pumpEvents();
  frame.close();
}

TEST_F(MainFrameTest, AboutSaysWhichCountryFileAndVersionAreInUse) {
  const struct {
    bool withFile;
    QString shown;
  } cases[] = {
      {true, QString::fromUtf8("Файл стран cty.csv, VER20991231\n") + m_folder.path()},
      {false, QString::fromUtf8("нет данных о странах")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.withFile);
    // A new country fixture is set up for each case before the frame starts, so the about window
    // reflects whether the file is there.
    test::CountryFixture countries(m_folder.path(), c.withFile);
    MainFrame frame;
    frame.start();
    QWidget* about = openAbout(frame);
    ASSERT_TRUE(about);
    auto* file = about->findChild<QLabel*>(QStringLiteral("COUNTRYFILE"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text(), c.shown);
    // Both lines are seen whole, below the picture and the address.
    EXPECT_GE(file->height(), 2 * file->fontMetrics().lineSpacing());
    for (const QString& part : file->text().split(QLatin1Char('\n')))
      EXPECT_LE(file->fontMetrics().horizontalAdvance(part), file->width()) << part.toStdString();
    EXPECT_LE(file->geometry().bottom(), about->height());
    EXPECT_GT(file->geometry().top(),
              about->findChild<QLabel*>(QStringLiteral("STRING5"))->geometry().bottom());
    about->close();
    test::pumpEvents();
    frame.close();
  }
}
