// The statistics window as the operator meets it: the numbers behind each chart for a small
// table of contacts, the Russian titles, a contact saved, changed or removed by another window
// showing within a second, the period typed in, the empty log, and the PNG, PDF and printed
// pages written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/knowledge/countrybook.h"
#include "platform/context.h"
#include "platform/procedurenames.h"
#include "platform/report/reportpreview.h"
#include "platform/runtime.h"
#include "stats/statistics.h"
#include "stats/statscharts.h"
#include "stats/statsprocedures.h"
#include "support/logwindowtest.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

using Points = std::vector<std::pair<QString, double>>;

class StatisticsTest : public LogWindowTest<Statistics> {
 protected:
  void SetUp() override {
    registerOnce(registerStatsProcedures);
    LogWindowTest::SetUp();
  }
  std::int64_t add(std::string_view call, std::int32_t date, double mhz,
                   std::string_view qsl = {}) {
    return LogWindowTest::add({.date = date, .band = mhz, .radio = call, .qslRes = qsl});
  }
  Statistics* open() {
    return openWindow(
        name::Statistics, [](Statistics* w) { return w->firstShownMs() >= 0; }, 5000);
  }
  Points points(StatsCharts::Chart chart, std::size_t series = 0) const {
    const auto all = StatsCharts::seriesOf(m_window->charts().view(chart)->chart());
    return series < all.size() ? all[series].points : Points{};
  }
  QStringList titles(StatsCharts::Chart chart) const {
    return StatsCharts::titlesOf(m_window->charts().view(chart)->chart());
  }
  // The labels the count axis at the left of `chart` draws, as its own format writes them.
  QStringList countLabels(StatsCharts::Chart chart) const {
    QStringList labels;
    for (QAbstractAxis* axis : m_window->charts().view(chart)->chart()->axes(Qt::Vertical)) {
      const auto* y = qobject_cast<QValueAxis*>(axis);
      if (!y) continue;
      std::vector<double> at;
      if (y->tickType() == QValueAxis::TicksDynamic) {
        for (double v = y->tickAnchor(); v <= y->max() + 1e-9; v += y->tickInterval())
          if (v >= y->min() - 1e-9) at.push_back(v);
      } else {
        for (int i = 0; i < y->tickCount(); ++i)
          at.push_back(y->min() + i * (y->max() - y->min()) / (y->tickCount() - 1));
      }
      for (double v : at) labels << QString::asprintf(y->labelFormat().toLatin1().constData(), v);
    }
    return labels;
  }
};

TEST_F(StatisticsTest, ChartsShowTheLogAndFollowItsChanges) {
  add("DL1ABC", dateFromCalendar(2023, 1, 15), 14.074, "#");
  add("JA1XYZ", dateFromCalendar(2023, 3, 2), 7.074);
  const std::int64_t ua = add("UA0ABC", dateFromCalendar(2024, 2, 20), 14.2);
  add("DL1ABC/MM", 0, 0);
  ASSERT_TRUE(open());

  EXPECT_EQ(points(StatsCharts::Years), (Points{{"2023", 2}, {"2024", 1}}));
  EXPECT_EQ(titles(StatsCharts::Years), (QStringList{"Связи по годам (всего 4)", "Год", "Связей"}));
  EXPECT_EQ(countLabels(StatsCharts::Years), (QStringList{"0", "1", "2", "3"}));
  const Points months = points(StatsCharts::Months);
  ASSERT_EQ(months.size(), 14u);  // 01.2023 .. 02.2024
  EXPECT_EQ(months.front(), (std::pair<QString, double>{"01.2023", 1}));
  EXPECT_EQ(months.back(), (std::pair<QString, double>{"02.2024", 1}));
  EXPECT_EQ(points(StatsCharts::Bands), (Points{{"40m", 1}, {"20m", 2}, {"нет", 1}}));
  EXPECT_EQ(titles(StatsCharts::Bands), (QStringList{"Связи по диапазонам", "Диапазон", "Связей"}));
  EXPECT_EQ(points(StatsCharts::Modes), (Points{{"нет", 4}}));
  EXPECT_EQ(points(StatsCharts::Continents), (Points{{"Африка", 0},
                                                     {"Антарктида", 0},
                                                     {"Азия", 2},
                                                     {"Европа", 1},
                                                     {"Сев. Америка", 0},
                                                     {"Океания", 0},
                                                     {"Юж. Америка", 0},
                                                     {"нет", 1}}));
  EXPECT_EQ(points(StatsCharts::Dxcc, 0).back(), (std::pair<QString, double>{"02.2024", 3}));
  EXPECT_EQ(points(StatsCharts::Dxcc, 1).back(), (std::pair<QString, double>{"02.2024", 1}));
  EXPECT_EQ(titles(StatsCharts::Dxcc),
            (QStringList{"Страны DXCC: сработано и подтверждено", "Месяц", "Стран DXCC"}));
  EXPECT_EQ(points(StatsCharts::Rate), (Points{{"40m", 0}, {"20m", 50}, {"нет", 0}}));
  EXPECT_EQ(titles(StatsCharts::Rate).last(), "Подтверждено, %");

  // Another window saves, changes and removes contacts: each shows within a second.
  QSignalSpy shown(m_window.data(), &Statistics::chartsShown);
  add("VK2ABC", dateFromCalendar(2024, 7, 1), 28.4);
  ASSERT_TRUE(shown.wait(1000));
  EXPECT_EQ(shown.last().at(0).value<StatsWorker::Kind>(), StatsWorker::Kind::Followed);
  EXPECT_EQ(points(StatsCharts::Years), (Points{{"2023", 2}, {"2024", 2}}));

  m_writer->files().jurnal = makeContact(
      {.date = dateFromCalendar(2024, 2, 20), .band = 21.1, .radio = "UA0ABC", .qslRes = "#"});
  ASSERT_TRUE(FileManager::jurnal().update(m_writer->files(), ua).ok());
  ASSERT_TRUE(shown.wait(1000));
  EXPECT_EQ(points(StatsCharts::Rate),
            (Points{{"40m", 0}, {"20m", 100}, {"15m", 100}, {"10m", 0}, {"нет", 0}}));

  ASSERT_TRUE(FileManager::jurnal().remove(m_writer->files(), ua).ok());
  ASSERT_TRUE(shown.wait(1000));
  EXPECT_EQ(points(StatsCharts::Years), (Points{{"2023", 2}, {"2024", 1}}));

  // The period typed in: Enter shows it; a text that is no date is refused.
  auto* from = m_window->window()->findChild<QLineEdit*>(QStringLiteral("FROM"));
  ASSERT_NE(from, nullptr);
  from->setText(QStringLiteral("01.01.2024"));
  QTest::keyClick(from, Qt::Key_Return);
  ASSERT_TRUE(shown.wait(1000));
  EXPECT_EQ(points(StatsCharts::Years), (Points{{"2024", 1}}));
  EXPECT_EQ(m_window->totals().contacts, 1);
  EXPECT_FALSE(m_window->applyPeriod(QStringLiteral("31.02.2024"), QString()));
  EXPECT_EQ(m_window->filter().from, dateFromCalendar(2024, 1, 1));
}

TEST_F(StatisticsTest, EmptyLogShowsZerosAndIsSavedAndPrinted) {
  ASSERT_TRUE(open());
  EXPECT_EQ(points(StatsCharts::Years), (Points{{"нет связей", 0}}));
  EXPECT_EQ(points(StatsCharts::Bands), (Points{{"нет связей", 0}}));
  EXPECT_EQ(points(StatsCharts::Modes), (Points{{"нет связей", 0}}));
  EXPECT_EQ(points(StatsCharts::Continents).size(), 7u);
  EXPECT_TRUE(points(StatsCharts::Dxcc).empty());
  EXPECT_EQ(titles(StatsCharts::Years).first(), "Связи по годам (всего 0)");
  // A scale of whole counts, each once: not «0 0 0 1 1» for the fifths of one contact.
  for (StatsCharts::Chart chart : {StatsCharts::Years, StatsCharts::Continents, StatsCharts::Dxcc})
    EXPECT_EQ(countLabels(chart), (QStringList{"0", "1"})) << chart;
  EXPECT_EQ(countLabels(StatsCharts::Rate), (QStringList{"0", "20", "40", "60", "80", "100"}));

  const QString png = m_folder->file(QStringLiteral("stats.png"));
  const QString pdf = m_folder->file(QStringLiteral("stats.pdf"));
  ASSERT_TRUE(m_window->saveTo(png));
  ASSERT_TRUE(m_window->saveTo(pdf));
  QImage image(png);
  EXPECT_EQ(image.size(), QSize(1800, 2240));  // two charts a row, four rows
  int inked = 0;  // the first chart's title, axes and labels are drawn, not a blank
  for (int y = 0; y < 560; ++y)
    for (int x = 0; x < 900; ++x) inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(inked, 200);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  EXPECT_FALSE(m_window->saveTo(m_folder->file(QStringLiteral("no/such/folder/stats.png"))));

  // The printed pages draw the charts, not only the title: ink below the title line.
  const std::vector<ReportPage> pages = m_window->pages();
  QImage paper(827, 1169, QImage::Format_RGB32);  // A4 at 100 dots an inch
  paper.fill(Qt::white);
  {
    QPainter painter(&paper);
    painter.scale(0.1, 0.1);  // the pages are laid out in thousandths of an inch
    ReportEngine::renderPage(painter, pages.front());
  }
  int charted = 0;
  for (int y = 110; y < paper.height(); ++y)
    for (int x = 0; x < paper.width(); ++x) charted += qGray(paper.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(charted, 200);

  m_window->print();
  ASSERT_NE(m_window->preview(), nullptr);
  EXPECT_EQ(m_window->preview()->pageCount(), 4);  // seven charts, two a page
  m_window->preview()->close();
  pumpEvents();
}

}  // namespace
