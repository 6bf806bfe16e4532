// Display and reading of the contact form's fields, and a new contact's defaults.
#include "entry/contactfields.h"

#include <cmath>
#include <limits>
#include <string>

#include <QRegularExpression>
#include <QStringList>

#include "core/settings/globals.h"
#include "core/text/fixedtext.h"
#include "core/text/plaindecimal.h"
#include "core/text/win1251.h"

namespace jurnal {

QString formatContactDate(std::int32_t date) {
  const auto cal = calendarFromDate(date);
  if (!cal) return {};
  return QStringLiteral("%1.%2.%3")
      .arg(cal->day)
      .arg(cal->month, 2, 10, QLatin1Char('0'))
      .arg(cal->year, 4, 10, QLatin1Char('0'));
}

std::int32_t parseContactDate(const QString& text) {
  const QStringList parts =
      text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
  if (parts.size() != 3) return 0;
  const int day = parts[0].toInt();
  const int month = parts[1].toInt();
  int year = parts[2].toInt();
  // The two-digit rule tests the typed length, not the value: "04" and "4" give 2004, "99" gives
  // 1999, while "0004" stays 4 and fails the range check below.
  if (parts[2].size() <= 2) year += year >= 50 ? 1900 : 2000;
  // Any day up to 31 passes here whatever the month, so a date such as "31.02.2004" is rejected
  // only through dateFromCalendar and isValidDate.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1801 || year > 9999) return 0;
  const std::int32_t date = dateFromCalendar(year, month, day);
  return isValidDate(date) ? date : 0;
}

QString formatContactTime(std::int32_t time) {
  const auto clock = clockFromTime(time);
  if (!clock) return {};
  return QStringLiteral("%1:%2").arg(clock->hour).arg(clock->minute, 2, 10, QLatin1Char('0'));
}

std::int32_t parseContactTime(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  QStringList parts = t.split(QRegularExpression(QStringLiteral("[:.]")));
  // A bare entry of three or four characters is split before its last two: "705" is 7:05, "1430"
  // is 14:30. One or two characters stay a single part, read as hours only ("7" is 7:00).
  if (parts.size() == 1 && t.size() >= 3 && t.size() <= 4)
    parts = {t.left(t.size() - 2), t.right(2)};
  // Parts fill hours, minutes and seconds in turn; any missing part is 0. An empty part, as in
  // "7:", fails toInt and gives 0.
  if (parts.size() > 3) return 0;
  int values[3] = {0, 0, 0};
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    values[i] = parts[i].toInt(&ok);
    if (!ok) return 0;
  }
  if (values[0] < 0 || values[0] > 23 || values[1] < 0 || values[1] > 59 || values[2] < 0 ||
      values[2] > 59)
    return 0;
  return timeFromClock(values[0], values[1], values[2]);
}

QString formatContactBand(double band) {
  return band == 0 ? QString() : QString::fromStdString(formatPlainDecimal(band));
}

double parseContactBand(const QString& text) {
  QString t = text;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return parsePlainDecimal(t.toStdString());
}

// Unlike formatContactBand, a zero frequency still shows, as "0.000".
QString formatCqBand(double band) {
  return QString::number(band, 'f', 3);
}

QString formatContactBonus(std::int16_t bonus) {
  // The cast to int comes before std::abs so that -32768 gives 32768. Commas go in every three
  // digits counted from the right: "32768" becomes "32,768", and "1234" becomes "1,234".
  QString digits = QString::number(std::abs(static_cast<int>(bonus)));
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
  return (bonus < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(".00");
}

std::int16_t parseContactBonus(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char(','));
  t.remove(QLatin1Char(' '));
  // The value is rounded, then held to the int16 range: "1,234.56" reads as 1234.56 and gives
  // 1235, and "-40000" gives -32768.
  const double value = std::round(parsePlainDecimal(t.toStdString()));
  if (value <= std::numeric_limits<std::int16_t>::min())
    return std::numeric_limits<std::int16_t>::min();
  if (value >= std::numeric_limits<std::int16_t>::max())
    return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(value);
}

QString contactFieldText(const JurnalRecord& rec, const ContactField& field) {
  switch (field.kind) {
    case ContactFieldKind::Date:
      return formatContactDate(contactNumber<std::int32_t>(rec, field));
    case ContactFieldKind::Time:
      return formatContactTime(contactNumber<std::int32_t>(rec, field));
    case ContactFieldKind::Frequency:
      return formatContactBand(contactNumber<double>(rec, field));
    case ContactFieldKind::Points:
      return formatContactBonus(contactNumber<std::int16_t>(rec, field));
    case ContactFieldKind::Text:
      return QString::fromStdString(cp1251ToUtf8(trimRight(contactText(rec, field))));
    case ContactFieldKind::Mark:
      // Only a '#' in the first character counts as a mark; any other character shows as an empty
      // mark.
      return contactText(rec, field)[0] == '#' ? QStringLiteral("#") : QString();
  }
  return {};
}

void setContactFieldText(JurnalRecord& rec, const ContactField& field, const QString& text) {
  using K = ContactFieldKind;
  if (field.kind == K::Text) {
    setContactText(rec, field, utf8ToCp1251(text.toStdString()));
  } else if (field.kind == K::Mark) {
    // An empty entry stores a blank and any text stores "#", which matches the "#" or "" that
    // contactFieldText gives back.
    setContactText(rec, field, text.isEmpty() ? " " : "#");
  } else if (field.kind == K::Points) {
    setContactNumber(rec, field, parseContactBonus(text));
  } else if (field.kind == K::Frequency) {
    setContactNumber(rec, field, parseContactBand(text));
  } else if (field.kind == K::Time) {
    setContactNumber(rec, field, parseContactTime(text));
  } else {
    setContactNumber(rec, field, parseContactDate(text));
  }
}

std::int64_t utcOffsetHundredths(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  // A leading '+' is not accepted, so " +3" reads no digit and gives 0.
  if (i < text.size() && text[i] == '-') number.push_back(text[i++]);
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number.push_back(text[i++]);
    digits = true;
  }
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    number.push_back('.');
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number.push_back(text[i++]);
      digits = true;
    }
  }
  if (!digits) return 0;
  // An 'E' counts only when another character follows it and at least one digit comes after any
  // sign; otherwise "3e" and "3e+" read as plain 3.
  if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (text[j] == '-' || text[j] == '+') exponent.push_back(text[j++]);
    bool expDigits = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      exponent.push_back(text[j++]);
      expDigits = true;
    }
    if (expDigits) number += exponent;
  }
  const double hours = parsePlainDecimal(number);
  // A few characters give at most a few decimals: the product is a whole count of hundredths.
  const double shift = std::round(hours * kTimePerHour);
  // A large exponent or a non-finite product, such as "1e20", gives 0 rather than a cast out of
  // the int64 range.
  if (!(std::fabs(shift) < 9.0e15)) return 0;
  return static_cast<std::int64_t>(shift);
}

void fillNewContactDefaults(JurnalRecord& rec, const Clock& clock) {
  rec.date = clock.today();
  setField(rec.rss, "59");
  setField(rec.rsr, "59");
  rec.uts = clock.now();

  Globals& g = globals();
  // utcOffsetHundredths refuses a '+', so "+3" is turned into " 3", which it then reads as 3 h.
  // This happens before the time check, so the global is rewritten even when the clock time is not
  // valid.
  if (g.utsEdit.bytes[0] == '+') g.utsEdit.bytes[0] = ' ';
  // With no valid clock time, the date and reports are still set and the time is kept as the clock
  // gave it.
  if (!isValidTime(rec.uts)) return;

  // Time numbers run 1..8 640 000 for one day; wrap the corrected time into the day and carry
  // whole days into the date.
  const std::int64_t day = kLastValidTime;
  const std::int64_t corrected =
      static_cast<std::int64_t>(rec.uts) - 1 + utcOffsetHundredths(g.utsEdit.view());
  std::int64_t days = corrected / day;
  std::int64_t rest = corrected % day;
  // C++ division truncates toward zero. So time 1 with -3 h gives -1 080 000, which is 0 days with
  // rest -1 080 000. That becomes 7 560 000 and one day back, stored as 7 560 001 on the day
  // before.
  if (rest < 0) {
    rest += day;
    --days;
  }
  const std::int64_t date = static_cast<std::int64_t>(rec.date) + days;
  if (date < kFirstValidDate || date > kLastValidDate) {
    // The date stays today's.
    rec.uts = 0;  // an offset of thousands of years: no time rather than a date off the calendar
    return;
  }
  rec.date = static_cast<std::int32_t>(date);
  rec.uts = static_cast<std::int32_t>(rest + 1);
}

}  // namespace jurnal
