// Conversions of record fields for display.
#include "platform/displaytext.h"

#include <algorithm>
#include <string>

#include <QDate>
#include <QFontMetrics>
#include <QLocale>

#include "core/daytime.h"
#include "core/text/win1251.h"

namespace jurnal {

// The bytes are decoded from Windows-1251 to UTF-8 by cp1251ToUtf8, then turned into a QString.
// Trailing blanks are left as they are here.
QString displayText(std::string_view cp1251) {
  return QString::fromStdString(cp1251ToUtf8(cp1251));
}

QString shortDateText(std::int32_t date) {
  const auto d = calendarFromDate(date);
  // An empty calendar result gives an empty string. Otherwise the date is formatted in the default
  // locale's short format.
  return d ? QLocale().toString(QDate(d->year, d->month, d->day), QLocale::ShortFormat) : QString();
}

QString widestText(const QFontMetrics& metrics, int chars) {
  QChar widest = QLatin1Char('W');
  int widestAdvance = 0;
  // Each byte from 0x20 to 0xFF is tried. Only bytes that decode to one letter or digit are kept,
  // and on a tie the earlier one wins. 'W' remains only when nothing measures wider than zero.
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const QString glyph = displayText(std::string(1, static_cast<char>(byte)));
    if (glyph.size() != 1 || !glyph.at(0).isLetterOrNumber()) continue;
    const int advance = metrics.horizontalAdvance(glyph);
    if (advance > widestAdvance) {
      widest = glyph.at(0);
      widestAdvance = advance;
    }
  }
  // A negative count gives an empty string.
  return QString(std::max(0, chars), widest);
}

QString longest::date() {
  // 28 December, so both the day and the month take two digits.
  return shortDateText(dateFromCalendar(2088, 12, 28));
}

}  // namespace jurnal
