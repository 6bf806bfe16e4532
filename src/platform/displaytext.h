// Record fields as the windows show them: Windows-1251 text without its trailing blanks as a Qt
// string, and a day number in the user's short date format.
#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

#include "core/text/fixedtext.h"

class QFontMetrics;

namespace jurnal {

QString displayText(std::string_view cp1251);

template <std::size_t N>
QString fieldString(const char (&field)[N]) {
  return displayText(fieldText(field));
}

// Empty for no date (0) and for day numbers out of the calendar.
QString shortDateText(std::int32_t date);

// The widest letter or digit Windows-1251 holds in the font of `metrics` (Ю, Љ, Ж or W in
// most fonts), `chars` times: the widest value a text field of `chars` characters can show.
QString widestText(const QFontMetrics& metrics, int chars);

// The longest values a list column of a number field must show whole, as they are
// formatted: they size the columns of the journal, the lookup and the diploma list (text
// fields are sized by widestText). The callsign is a real one of full length, for the form.
namespace longest {
QString date();  // a date with two-digit day and month
inline const QString kTime = QStringLiteral("23:59");
inline const QString kBand = QStringLiteral("10368.000");         // from 100 MHz up, in full
inline const QString kCallsign = QStringLiteral("RW9WMM/MM0AW");  // 12 characters
inline const QString kPoints = QStringLiteral("-32768");          // the field's whole range
inline const QString kSum = QStringLiteral("99,999");             // the largest total
}  // namespace longest

}  // namespace jurnal
