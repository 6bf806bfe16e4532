// Record fields as the windows show them: Windows-1251 text without its trailing blanks as a Qt
// string, and a day number in the user's short date format.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "core/fixedtext.h"

namespace jurnal {

QString displayText(std::string_view cp1251);

template <std::size_t N>
QString fieldString(const char (&field)[N]) {
  return displayText(fieldText(field));
}

// Empty for no date (0) and for day numbers out of the calendar.
QString shortDateText(std::int32_t date);

// The longest values a list column of each field must show whole, as they are formatted: they
// size the columns of the journal, the lookup and the diploma list. Real values of full
// length in capitals (as most logs hold them), not strings of the widest letter, so the lists
// still fit a screen.
namespace longest {
QString date();  // a date with two-digit day and month
inline const QString kTime = QStringLiteral("23:59");
inline const QString kBand = QStringLiteral("10368.000");         // from 100 MHz up, in full
inline const QString kCallsign = QStringLiteral("RW9WMM/MM0AW");  // 12 characters
inline const QString kReport = QStringLiteral("59+40");           // 5 characters
inline const QString kQth = QStringLiteral("САНКТ-ПЕТЕРБУРГ");    // 15 characters
inline const QString kOperator = QStringLiteral("АЛЕКСАНДР МИХАЙЛОВИЧ");  // 20 characters
inline const QString kDiplom = QStringLiteral("ВСЕ ОБЛАСТИ РОССИИ-3");    // 20 characters
inline const QString kPoints = QStringLiteral("-32768");                  // the field's whole range
inline const QString kSum = QStringLiteral("99,999");                     // the largest total
}  // namespace longest

}  // namespace jurnal
