// PrintJUR:DIPLOM_KEY, the report by diploma: the contacts whose diploma equals GLO:DIPLOM in
// upper case, two lines each, with the running points total in every page footer.
#include "core/settings/globals.h"
#include "core/text/reportformat.h"
#include "core/text/win1251.h"
#include "platform/procedurenames.h"
#include "reports/reportdefinition.h"

namespace jurnal {

ReportDefinition printJurDiplomKey() {
  ReportDefinition d;
  d.name = name::PrintJurDiplomKey;
  d.key = JurKey::Diplom;
  // The progress is estimated over the text values of the Diplom key.
  d.estimator = ProgressEstimator::Kind::Text;
  // The lambda reads GLO:DIPLOM when the selection is asked for, not when the definition is made.
  // Trailing blanks are cut, and the lower and upper bounds are both that value, so only contacts
  // with that exact diploma key are walked.
  d.selection = [] {
    const std::string diplom(trimRight(globals().diplom));
    return JurSelection{JurKey::Diplom, KeyValue(diplom), KeyValue(diplom), {}};
  };

  const ReportFont regular;
  const ReportFont bold{.bold = true};
  const ReportFont boldItalic{.bold = true, .italic = true};
  const ReportFont bold8{.points = 8, .bold = true};
  const ReportFont small{.points = 8};
  const auto right = Qt::AlignRight;
  ReportLayout& l = d.layout;
  // The body starts at 990, just below the header area (333 + 656 = 989), and ends at 11084, above
  // the footer area at 11115.
  l.body = QRect(500, 990, 7229, 10094);

  l.header.area = QRect(479, 333, 7250, 656);
  // The zero-width field at index 0 shows header value 0, the trimmed diploma supplied by
  // headerValues.
  l.header.items = {
      ReportItem::label(QRect(1979, 0, 1458, 208), QStringLiteral("Отчет по Диплому"), bold,
                        Qt::AlignHCenter),
      ReportItem::field(QRect(3542, 0, 0, 208), 0, bold8),
      ReportItem::line(-21, 229, 7292),
      ReportItem::label(QRect(250, 292, 521, 208), QStringLiteral("Дата"), regular),
      ReportItem::label(QRect(854, 292, 521, 208), QStringLiteral("Время"), regular),
      ReportItem::label(QRect(1458, 292, 729, 208), QStringLiteral("Позывной"), regular),
      ReportItem::label(QRect(2292, 292, 625, 208), QStringLiteral("Частота"), regular),
      ReportItem::label(QRect(3135, 250, 521, 208), QStringLiteral("Город"), regular),
      ReportItem::label(QRect(5417, 260, 417, 208), QStringLiteral("RSS"), regular),
      ReportItem::label(QRect(6365, 313, 625, 208), QStringLiteral("Очки"), bold),
      ReportItem::label(QRect(3125, 427, 625, 208), QStringLiteral("Оператор"), regular),
      ReportItem::label(QRect(5417, 427, 417, 208), QStringLiteral("RSR"), regular),
      ReportItem::line(0, 646, 7292),
  };

  // Each contact takes two rows within the 448 height: the first at about 83, the operator and RSR
  // at about 240, under the second caption row at 427. A line at 448 closes the row.
  l.detail.area = QRect(0, 0, 7229, 448);
  l.detail.items = {
      // The date reaches 20 thousandths further left, so that a date of ten characters keeps
      // the full size; the time and the callsign end where the next column begins (drawn 11
      // and 20 thousandths wider, a callsign filling its box touched the frequency).
      ReportItem::field(QRect(43, 83, 697, 208), DetailDate, regular, right),
      ReportItem::field(QRect(844, 83, 510, 208), DetailTime, regular),
      ReportItem::field(QRect(1354, 83, 813, 208), DetailRadio, regular),
      ReportItem::field(QRect(2167, 94, 792, 208), DetailBand, regular),
      ReportItem::field(QRect(3073, 31, 1656, 208), DetailQth, regular),
      ReportItem::field(QRect(4958, 21, 729, 208), DetailRss, regular, right),
      ReportItem::field(QRect(6125, 94, 729, 208), DetailBonus, bold, right),
      ReportItem::field(QRect(3063, 240, 1688, 208), DetailOperator, regular),
      ReportItem::field(QRect(4958, 229, 729, 208), DetailRsr, regular, right),
      ReportItem::line(21, 448, 7188),
  };

  l.footer.area = QRect(510, 11115, 7240, 219);
  // Field 0 shows the page number and field 1 the running points total, both taken by index from
  // footerValues.
  l.footer.items = {
      ReportItem::field(QRect(3427, 21, 700, 135), 0, small),
      ReportItem::label(QRect(5135, 0, 979, 208), QStringLiteral("Всего очков:"), boldItalic),
      ReportItem::field(QRect(6125, 10, 0, 208), 1, bold, Qt::AlignHCenter),
  };

  // The header value does not depend on the band state; it is read from the globals each time the
  // header is drawn.
  d.headerValues = [](const ReportBandState&) {
    return QStringList{QString::fromStdString(cp1251ToUtf8(trimRight(globals().diplom)))};
  };
  // The points total is formatted and its surrounding blanks removed, so it stays centred in its
  // box.
  d.footerValues = [](const ReportBandState& s) {
    return QStringList{QString::fromStdString(pageNumberText(s.page, false)),
                       QString::fromLatin1(formatReportNumber(s.pointsTotal).c_str()).trimmed()};
  };
  return d;
}

}  // namespace jurnal
