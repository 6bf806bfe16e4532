// The values of a detail band, the same for every report (each layout picks the ones it shows),
// and the footer that holds the page number alone.
#include <QDate>
#include <QLocale>

#include "core/daytime.h"
#include "core/text/reportformat.h"
#include "core/text/win1251.h"
#include "reports/reportdefinition.h"

namespace jurnal {

namespace {

QString shortDate(std::int32_t date) {
  const auto cal = calendarFromDate(date);
  if (!cal) return {};
  return QLocale().toString(QDate(cal->year, cal->month, cal->day), QLocale::ShortFormat);
}

// The first n characters of a Windows-1251 field.
template <std::size_t N>
QString textN(const char (&field)[N], std::size_t n) {
  return QString::fromStdString(cp1251ToUtf8(fieldText(field).substr(0, n)));
}

QString ascii(const std::string& text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

QStringList detailValues(const JurnalRecord& rec) {
  QStringList values;
  values.reserve(DetailBonus + 1);
  values << shortDate(rec.date)                   // DetailDate
         << ascii(formatReportTime(rec.uts))      // DetailTime
         << ascii(formatFrequencyText(rec.band))  // DetailBand
         << textN(rec.operatorName, 12)           // DetailOperator
         // The whole callsign: portable calls such as UA3ABC/MM need all 12 characters.
         << textN(rec.radio, 12)                                        // DetailRadio
         << textN(rec.qth, 15)                                          // DetailQth
         << ascii(formatReportNumber(fieldView(rec.rss)))               // DetailRss
         << ascii(formatReportNumber(fieldView(rec.rsr)))               // DetailRsr
         << ascii(formatReportNumber(static_cast<double>(rec.bonus)));  // DetailBonus
  return values;
}

QStringList pageNumberFooter(const ReportBandState& state) {
  return QStringList{QString::fromStdString(pageNumberText(state.page))};
}

void setPageNumberFooter(ReportDefinition& d, const QRect& area, const QRect& number) {
  d.layout.footer.area = area;
  d.layout.footer.items = {ReportItem::field(number, 0, ReportFont{.points = 8})};
  d.footerValues = pageNumberFooter;
}

}  // namespace jurnal
