// PrintJUR:BAND_KEY, the report by frequency: every contact whose frequency is not zero, in
// frequency order. The only report whose progress window speaks Russian.
#include "platform/procedurenames.h"
#include "reports/reportdefinition.h"

namespace jurnal {

// Every rectangle is in the report's page units, with band items relative to their band's area.
ReportDefinition printJurBandKey() {
  ReportDefinition d;
  d.name = name::PrintJurBandKey;
  d.key = JurKey::Band;
  // The progress is estimated numerically, over the values of the Band key being walked.
  d.estimator = ProgressEstimator::Kind::Numeric;
  d.texts.caption = QStringLiteral("Прогресс...");
  d.texts.cancel = QStringLiteral("Отменить");
  d.texts.cancelY = 38;
  // The selection gives only the Band key, leaving its other three members default-constructed, so
  // no values narrow the walk here.
  d.selection = [] { return JurSelection{JurKey::Band, {}, {}, {}}; };

  const ReportFont regular;
  const ReportFont bold{.bold = true};
  const ReportFont bold9{.points = 9, .bold = true};
  const auto right = Qt::AlignRight;
  ReportLayout& l = d.layout;
  l.body = QRect(292, 573, 7458, 10667);

  // The header holds the title row (0 to 208) above a grey box (208 to 416) behind the column
  // captions, all within the area's 427 height.
  l.header.area = QRect(281, 73, 7458, 427);
  l.header.items = {
      ReportItem::label(QRect(0, 0, 7500, 208),
                        QStringLiteral("Отчет по Журналу (сортировка по BAND)"), bold,
                        Qt::AlignHCenter),
      ReportItem::box(QRect(0, 208, 7500, 208), QColor(192, 192, 192)),
      ReportItem::label(QRect(250, 229, 417, 167), QStringLiteral("Дата"), regular),
      ReportItem::label(QRect(813, 229, 469, 177), QStringLiteral("Время"), regular),
      ReportItem::label(QRect(1469, 229, 698, 167), QStringLiteral("Оператор"), regular),
      ReportItem::label(QRect(2469, 229, 698, 167), QStringLiteral("Позывной"), regular),
      ReportItem::label(QRect(3969, 229, 458, 167), QStringLiteral("Город"), regular),
      ReportItem::label(QRect(4990, 229, 583, 167), QStringLiteral("Частота"), bold9),
      ReportItem::label(QRect(5865, 229, 406, 167), QStringLiteral("RSS"), regular),
      ReportItem::label(QRect(6490, 240, 396, 167), QStringLiteral("RSR"), regular),
  };

  // Each detail row is 240 high and closes with a line at 208; its fields sit under the header
  // captions and show no bonus.
  l.detail.area = QRect(21, 0, 7438, 240);
  l.detail.items = {
      ReportItem::field(QRect(21, 0, 729, 167), DetailDate, regular, right),
      ReportItem::field(QRect(802, 0, 458, 167), DetailTime, regular),
      ReportItem::field(QRect(1313, 10, 979, 167), DetailOperator, regular),
      ReportItem::field(QRect(2396, 0, 833, 208), DetailRadio, regular),
      ReportItem::field(QRect(3490, 0, 1458, 208), DetailQth, regular),
      ReportItem::field(QRect(5010, 0, 729, 208), DetailBand, regular),
      ReportItem::field(QRect(5802, 21, 448, 167), DetailRss, regular, right),
      ReportItem::field(QRect(6406, 21, 417, 167), DetailRsr, regular, right),
      ReportItem::line(31, 208, 7375),
  };

  // The footer's single field shows the page number as value 0 of pageNumberFooter.
  setPageNumberFooter(d, QRect(281, 11281, 7490, 229), QRect(2667, 42, 700, 135));
  return d;
}

}  // namespace jurnal
