// The charts of the statistics window, made from the totals of a period: contacts per year and
// per month (bars), per band (bars), per mode (pie), per continent (bars), DXCC entities worked
// and confirmed over time (lines) and the share of confirmed contacts per band (bars, %). Each
// has a Russian title and axis titles; an empty log gives charts of zeros. Also drawn as
// pictures for the printed pages and the PNG file.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QChartView>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/stats/statstotals.h"

class QPicture;

namespace jurnal {

class StatsCharts {
 public:
  enum Chart { Years, Months, Bands, Modes, Continents, Dxcc, Rate };
  static constexpr int kCount = 7;

  StatsCharts();
  ~StatsCharts();
  StatsCharts(const StatsCharts&) = delete;
  StatsCharts& operator=(const StatsCharts&) = delete;

  // The view of each chart (owned by its parent widget once placed).
  QChartView* view(Chart chart) const { return m_views[chart].data(); }
  // The tab caption of each chart.
  static QString caption(Chart chart);
  // Fills every chart anew from `totals`.
  void show(const StatsTotals& totals);

  // What a chart shows: per series its name and its points as (category or date, value).
  struct Series {
    QString name;
    std::vector<std::pair<QString, double>> points;
  };
  static std::vector<Series> seriesOf(const QChart* chart);
  // The chart's title and its axes' titles (x first), as shown.
  static QStringList titlesOf(const QChart* chart);

  // The chart drawn at `width` × `height` pixels into a picture (for printing and saving).
  QPicture picture(Chart chart, int width, int height) const;

 private:
  std::array<QPointer<QChartView>, kCount> m_views{};
};

// The Russian name of a continent's two letters ("EU" → «Европа»); "" → «нет».
QString continentName(const QString& code);

}  // namespace jurnal
