// Making the statistics charts from the totals of a period.
#include "stats/statscharts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

namespace jurnal {
namespace {

QString keyText(const std::string& key) {
  return key.empty() ? QStringLiteral("нет") : QString::fromStdString(key);
}

void clearChart(QChart* chart) {
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
}

// Ticks at whole, round counts from 0 (0, 1, 2 … or 0, 20, 40 …) and the axis ending on the
// first of them at or above `top`: the step is the least of 1, 2 or 5 times a power of ten that
// needs at most six of them, and never below one contact, so a scale of a few contacts is not
// labelled «0 0 0 1 1» in fifths of one.
void setCountRange(QValueAxis* y, double top) {
  constexpr double kMostSteps = 6;
  const double power = std::pow(10.0, std::floor(std::log10(std::max(1.0, top / kMostSteps))));
  double step = 10 * power;
  for (const double times : {1.0, 2.0, 5.0}) {
    if (std::ceil(top / (times * power)) <= kMostSteps) {
      step = times * power;
      break;
    }
  }
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(step);
  y->setRange(0, std::max(1.0, std::ceil(top / step)) * step);
}

// The chart's one set of bars over the same categories given new values in place: a contact
// saved changes a few numbers, and making the series and axes anew costs tens of ms.
bool updateBars(QChart* chart, const QList<qreal>& values, const QStringList& categories,
                double top) {
  const QList<QAbstractSeries*> all = chart->series();
  auto* bars = all.size() == 1 ? qobject_cast<QBarSeries*>(all.front()) : nullptr;
  if (!bars || bars->count() != 1) return false;
  QBarCategoryAxis* x = nullptr;
  QValueAxis* y = nullptr;
  for (QAbstractAxis* axis : bars->attachedAxes()) {
    if (auto* c = qobject_cast<QBarCategoryAxis*>(axis)) x = c;
    if (auto* v = qobject_cast<QValueAxis*>(axis)) y = v;
  }
  if (!x || !y || x->categories() != categories) return false;
  QBarSet* set = bars->barSets().front();
  for (int i = 0; i < values.size(); ++i)
    if (set->at(i) != values[i]) set->replace(i, values[i]);
  setCountRange(y, top);
  return true;
}

// An axis of counts from 0 to `top`, labelled in whole numbers.
QValueAxis* newCountAxis(const QString& title, double top) {
  auto* y = new QValueAxis;
  y->setTitleText(title);
  y->setLabelFormat(QStringLiteral("%.0f"));
  setCountRange(y, top);
  return y;
}

// `x` below the plot and `y` left of it, each of `series` drawn against both.
void addAxes(QChart* chart, QAbstractAxis* x, QAbstractAxis* y,
             std::initializer_list<QAbstractSeries*> series) {
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    s->attachAxis(x);
    s->attachAxis(y);
  }
}

// The contact counts of `rows` (or the confirmed share, `percent`) as one set of bars, each
// named by `label`; an empty list shows one bar of 0 so the axes still have a scale.
void fillBars(QChart* chart, const QString& setName, const std::vector<StatsCount>& rows,
              const QString& xTitle, const QString& yTitle, bool percent = false,
              QString (*label)(const std::string&) = keyText) {
  QList<qreal> values;
  QStringList categories;
  double top = 0;
  for (const StatsCount& row : rows) {
    double value = static_cast<double>(row.contacts);
    if (percent)
      value = row.contacts > 0
                  ? 100.0 * static_cast<double>(row.confirmed) / static_cast<double>(row.contacts)
                  : 0;
    values << value;
    top = std::max(top, value);
    categories << label(row.key);
  }
  if (rows.empty()) {
    values << 0;
    categories << QStringLiteral("нет связей");
  }
  top = percent ? 100 : std::max(1.0, top * 1.05);
  if (updateBars(chart, values, categories, top)) return;
  clearChart(chart);
  auto* set = new QBarSet(setName);
  set->append(values);
  auto* series = new QBarSeries;
  series->append(set);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setTitleText(xTitle);
  if (categories.size() > 24) x->setLabelsAngle(-90);
  // Turned labels are still cut to the width of a bar ("⋮"); whole years are wanted.
  x->setTruncateLabels(false);
  addAxes(chart, x, newCountAxis(yTitle, top), {series});
  chart->legend()->setVisible(false);
}

QString monthLabel(const std::string& key) {
  // "2024-03" → "03.2024"
  const QString k = QString::fromStdString(key);
  return k.size() == 7 ? k.mid(5) + QLatin1Char('.') + k.left(4) : k;
}

QString continentLabel(const std::string& key) {
  return continentName(QString::fromStdString(key));
}

void fillModes(QChart* chart, const std::vector<StatsCount>& modes) {
  clearChart(chart);
  auto* series = new QPieSeries;
  series->setName(QStringLiteral("Связи"));
  for (const StatsCount& m : modes) {
    QPieSlice* slice = series->append(keyText(m.key), static_cast<double>(m.contacts));
    slice->setLabel(QStringLiteral("%1: %2").arg(keyText(m.key)).arg(m.contacts));
    slice->setLabelVisible(modes.size() <= 12 || m.contacts * 50 >= modes.front().contacts);
  }
  if (modes.empty()) series->append(QStringLiteral("нет связей"), 0);
  chart->addSeries(series);
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignRight);
}

void fillDxcc(QChart* chart, const StatsTotals& t) {
  clearChart(chart);
  auto* worked = new QLineSeries;
  worked->setName(QStringLiteral("Сработано (%1)").arg(t.dxccWorked));
  auto* confirmed = new QLineSeries;
  confirmed->setName(QStringLiteral("Подтверждено (%1)").arg(t.dxccConfirmed));
  QDateTime first, last;
  for (const StatsDxccPoint& p : t.dxcc) {
    const QDateTime at(QDate(p.year, p.month, 1), QTime(0, 0), Qt::UTC);
    if (!first.isValid()) first = at;
    last = at;
    worked->append(static_cast<double>(at.toMSecsSinceEpoch()), p.worked);
    confirmed->append(static_cast<double>(at.toMSecsSinceEpoch()), p.confirmed);
  }
  if (!first.isValid()) {
    first = QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    last = first;
  }
  chart->addSeries(worked);
  chart->addSeries(confirmed);
  auto* x = new QDateTimeAxis;
  x->setFormat(QStringLiteral("MM.yyyy"));
  x->setTitleText(QStringLiteral("Месяц"));
  x->setRange(first, last > first ? last : first.addMonths(1));
  addAxes(chart, x, newCountAxis(QStringLiteral("Стран DXCC"), std::max(1, t.dxccWorked + 1)),
          {worked, confirmed});
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
}

// Each chart's tab caption and title, in the order of StatsCharts::Chart; %1 in a title is the
// number of contacts.
struct ChartNames {
  const char* caption;
  const char* title;
};
constexpr ChartNames kChartNames[] = {
    {"По годам", "Связи по годам (всего %1)"},
    {"По месяцам", "Связи по месяцам"},
    {"Диапазоны", "Связи по диапазонам"},
    {"Виды работы", "Связи по видам работы"},
    {"Континенты", "Связи по континентам"},
    {"DXCC", "Страны DXCC: сработано и подтверждено"},
    {"Подтверждения", "Доля подтверждённых связей по диапазонам"},
};
static_assert(std::size(kChartNames) == StatsCharts::kCount);

QString titleOf(StatsCharts::Chart chart, const StatsTotals& t) {
  const QString title = QString::fromUtf8(kChartNames[chart].title);
  return title.contains(QLatin1String("%1")) ? title.arg(t.contacts) : title;
}

}  // namespace

QString continentName(const QString& code) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"AF", "Африка"},       {"AN", "Антарктида"}, {"AS", "Азия"},        {"EU", "Европа"},
      {"NA", "Сев. Америка"}, {"OC", "Океания"},    {"SA", "Юж. Америка"},
  };
  for (const auto& [c, name] : kNames)
    if (code == QLatin1String(c)) return QString::fromUtf8(name);
  return code.isEmpty() ? QStringLiteral("нет") : code;
}

StatsCharts::StatsCharts() {
  for (int i = 0; i < kCount; ++i) {
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    m_views[static_cast<std::size_t>(i)] = new QChartView(chart);
    m_views[static_cast<std::size_t>(i)]->setRenderHint(QPainter::Antialiasing);
  }
}

StatsCharts::~StatsCharts() {
  // Views not placed in a window yet are this object's own.
  for (const QPointer<QChartView>& v : m_views)
    if (v && !v->parent()) delete v.data();
}

QString StatsCharts::caption(Chart chart) {
  return QString::fromUtf8(kChartNames[chart].caption);
}

void StatsCharts::show(const StatsTotals& t) {
  const QString contacts = QStringLiteral("Связей");
  for (int i = 0; i < kCount; ++i) {
    QChartView* view = m_views[static_cast<std::size_t>(i)];
    if (!view) continue;
    QChart* chart = view->chart();
    const auto which = static_cast<Chart>(i);
    chart->setTitle(titleOf(which, t));
    switch (which) {
      case Years:
        fillBars(chart, contacts, t.years, QStringLiteral("Год"), contacts);
        break;
      case Months:
        fillBars(chart, contacts, t.months, QStringLiteral("Месяц"), contacts, false, monthLabel);
        break;
      case Bands:
        fillBars(chart, contacts, t.bands, QStringLiteral("Диапазон"), contacts);
        break;
      case Modes:
        fillModes(chart, t.modes);
        break;
      case Continents:
        fillBars(chart, contacts, t.continents, QStringLiteral("Континент"), contacts, false,
                 continentLabel);
        break;
      case Dxcc:
        fillDxcc(chart, t);
        break;
      case Rate:
        fillBars(chart, QStringLiteral("Подтверждено, %"), t.bands, QStringLiteral("Диапазон"),
                 QStringLiteral("Подтверждено, %"), true);
        break;
    }
  }
}

std::vector<StatsCharts::Series> StatsCharts::seriesOf(const QChart* chart) {
  std::vector<Series> out;
  for (QAbstractSeries* s : chart->series()) {
    Series series{s->name(), {}};
    if (auto* bars = qobject_cast<QBarSeries*>(s)) {
      QStringList categories;
      for (QAbstractAxis* axis : bars->attachedAxes())
        if (auto* c = qobject_cast<QBarCategoryAxis*>(axis)) categories = c->categories();
      for (QBarSet* set : bars->barSets()) {
        series.name = set->label();
        for (int i = 0; i < set->count(); ++i)
          series.points.emplace_back(i < categories.size() ? categories[i] : QString(), set->at(i));
      }
    } else if (auto* pie = qobject_cast<QPieSeries*>(s)) {
      for (QPieSlice* slice : pie->slices())
        series.points.emplace_back(slice->label().section(QLatin1Char(':'), 0, 0), slice->value());
    } else if (auto* line = qobject_cast<QLineSeries*>(s)) {
      for (const QPointF& p : line->points()) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(p.x()), Qt::UTC);
        series.points.emplace_back(at.toString(QStringLiteral("MM.yyyy")), p.y());
      }
    }
    out.push_back(std::move(series));
  }
  return out;
}

QStringList StatsCharts::titlesOf(const QChart* chart) {
  QStringList out{chart->title()};
  for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) out << axis->titleText();
  for (QAbstractAxis* axis : chart->axes(Qt::Vertical)) out << axis->titleText();
  return out;
}

QPicture StatsCharts::picture(Chart chart, int width, int height) const {
  QPicture picture;
  QChartView* view = m_views[chart];
  if (!view) return picture;
  // The chart is laid out at the picture's size for the drawing, then given back its view's.
  QChart* c = view->chart();
  const QSizeF shown = c->size();
  c->resize(width, height);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  view->scene()->render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
  painter.end();
  c->resize(shown);
  return picture;
}

}  // namespace jurnal
