// The report preview's page stepping: keys and tool-bar buttons, with tool tips that say
// where each button goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolBar>

#include "platform/report/reportpreview.h"
#include "support/testsupport.h"

using namespace jurnal;

namespace {

std::vector<ReportPage> blankPages(int count) {
  std::vector<ReportPage> pages(count);
  const auto layout = std::make_shared<const ReportLayout>();
  for (ReportPage& page : pages) page.layout = layout;
  return pages;
}

}  // namespace

TEST(ReportPreviewPages, KeysAndButtonsReachEveryPageAndSayWhereTheyGo) {
  test::ScratchFolder folder;
  ReportPreview preview(blankPages(5), QStringLiteral("тест"));
  preview.open();
  preview.activateWindow();
  ASSERT_TRUE(test::waitFor([&] { return QApplication::activeWindow() == &preview; }));
  // At its first size every button of the tool bar shows; none hides in the overflow.
  auto* bar = preview.findChild<QToolBar*>();
  ASSERT_TRUE(bar);
  for (QAction* action : bar->actions()) {
    if (action->isSeparator() || action->objectName().isEmpty()) continue;
    SCOPED_TRACE(action->objectName().toStdString());
    QWidget* button = bar->widgetForAction(action);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
  }
  ReportPageView* view = preview.previewWidget();
  auto* label = preview.findChild<QLabel*>(QStringLiteral("PAGE"));
  ASSERT_TRUE(label);

  const struct {
    const char* action;
    Qt::Key key;
    const char* tip;
    int from;
    int to;
  } cases[] = {
      {"FIRSTPAGE", Qt::Key_Home, "Первая страница", 4, 1},
      {"PREVPAGE", Qt::Key_PageUp, "Предыдущая страница", 4, 3},
      {"PREVPAGE", Qt::Key_PageUp, "Предыдущая страница", 1, 1},
      {"NEXTPAGE", Qt::Key_PageDown, "Следующая страница", 2, 3},
      {"LASTPAGE", Qt::Key_End, "Последняя страница", 2, 5},
      {"LASTPAGE", Qt::Key_End, "Последняя страница", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " from " + std::to_string(c.from));
    auto* action = preview.findChild<QAction*>(QString::fromLatin1(c.action));
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->toolTip().startsWith(QString::fromUtf8(c.tip)))
        << action->toolTip().toStdString();
    // By the key, then by the button.
    view->setCurrentPage(c.from);
    QTest::keyClick(view, c.key);
    EXPECT_EQ(view->currentPage(), c.to);
    EXPECT_EQ(label->text().trimmed().toStdString(), std::to_string(c.to) + " / 5");
    view->setCurrentPage(c.from);
    action->trigger();
    EXPECT_EQ(view->currentPage(), c.to);
  }
  preview.close();
}
