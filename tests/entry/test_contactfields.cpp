// A new contact's defaults with the UTC offset (times near midnight wrap into the next or
// previous day), the offset's reading, and the form's date, time and points texts.
#include <gtest/gtest.h>

#include "core/contactfieldtable.h"
#include "core/daytime.h"
#include "core/records.h"
#include "core/settings/globals.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"
#include "entry/contactfields.h"

using namespace jurnal;

// Each case fixes the clock at a local date and time, sets the offset text and checks that
// fillNewContactDefaults adds the offset hours to the local time, carrying the date across
// midnight. For example, 22:30 with "3" becomes 1:30 on 6 March, and 21:00 with "3" lands on 0:00
// of the next day rather than 24:00.
TEST(ContactDefaults, LocalTimeIsCorrectedToUtcAcrossMidnight) {
  struct Case {
    const char* offset;
    CalendarDate today;
    ClockTime now;
    CalendarDate date;   // expected
    ClockTime time;      // expected
    // Compared after trimmed(), which keeps the leading blank of " 3". Only a leading "+" is
    // rewritten to a blank; every other text is left as it was set.
    const char* global;  // Glo:UTSEDIT afterwards
  };
  // Base date of most cases; the last two cases cross a year end and a leap day instead.
  const CalendarDate d{2004, 3, 5};
  const Case cases[] = {
      {"-3", d, {10, 15, 30}, d, {7, 15, 30}, "-3"},
      {"+3", d, {10, 15, 30}, d, {13, 15, 30}, " 3"},  // the "+" is rewritten in the global
      {" 3", d, {10, 15, 30}, d, {13, 15, 30}, " 3"},
      {"5.5", d, {10, 15, 30}, d, {15, 45, 30}, "5.5"},
      {"5,5", d, {10, 15, 30}, d, {15, 45, 30}, "5,5"},
      {"abc", d, {10, 15, 30}, d, {10, 15, 30}, "abc"},
      {"", d, {10, 15, 30}, d, {10, 15, 30}, ""},
      {" +3", d, {10, 15, 30}, d, {10, 15, 30}, " +3"},  // blank first: not a number
      {"-3", d, {1, 30}, {2004, 3, 4}, {22, 30}, "-3"},
      {"3", d, {22, 30}, {2004, 3, 6}, {1, 30}, "3"},
      {"3", d, {21, 0}, {2004, 3, 6}, {0, 0}, "3"},  // exactly midnight
      {"-1", d, {0, 0}, {2004, 3, 4}, {23, 0}, "-1"},
      {"-3", {2004, 1, 1}, {1, 0}, {2003, 12, 31}, {22, 0}, "-3"},
      {"5.5", {2004, 2, 28}, {20, 0}, {2004, 2, 29}, {1, 30}, "5.5"},  // leap day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("offset '") + c.offset + "' at " + std::to_string(c.now.hour) + ":" +
                 std::to_string(c.now.minute));
    // Reset before each case so the previous case's offset does not carry over; the reset after
    // the loop leaves the globals clean for later tests.
    resetGlobals();
    globals().utsEdit.set(c.offset);
    const FixedClock clock(dateFromCalendar(c.today),
                           timeFromClock(c.now.hour, c.now.minute, c.now.second));
    JurnalRecord rec;
    // Cleared first, so every field the defaults do not set starts from the cleared state.
    rec.clear();
    fillNewContactDefaults(rec, clock);
    EXPECT_EQ(calendarFromDate(rec.date), c.date);
    EXPECT_EQ(clockFromTime(rec.uts), c.time);
    // Besides the date and time, the defaults put report 59 into both the sent and received
    // reports.
    EXPECT_EQ(fieldText(rec.rss), "59");
    EXPECT_EQ(fieldText(rec.rsr), "59");
    EXPECT_EQ(globals().utsEdit.trimmed(), c.global);
  }
  resetGlobals();
}

// The offset is read as a leading number, the way the form reads numbers. A comma works as the
// decimal point, an exponent is accepted ("1E1" is 10) and trailing text is ignored ("2x" is 2). A
// blank followed by a sign, or text with no digits, reads as 0. The result is hours scaled by
// kTimePerHour, so "5.5" gives 5.5 × kTimePerHour.
TEST(ContactDefaults, OffsetIsReadAsTheFormReadsNumbers) {
  struct Case {
    const char* text;
    double hours;
  };
  const Case cases[] = {
      {"-3", -3}, {" 3", 3}, {"5.5", 5.5}, {"5,5", 5.5}, {"abc", 0}, {"", 0},
      {" +3", 0}, {"-", 0},  {".5", 0.5},  {"1E1", 10},  {"2x", 2},  {"-0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(utcOffsetHundredths(c.text), static_cast<std::int64_t>(c.hours * kTimePerHour));
  }
}

// The date shows the day unpadded and the month as two digits, and the time drops the seconds
// without rounding (7:05:59 shows 7:05). A zero date or time shows as empty text.
TEST(ContactFields, TextsOfTheEntriesReadBackAsShown) {
  EXPECT_EQ(formatContactDate(dateFromCalendar(2004, 3, 5)).toStdString(), "5.03.2004");
  EXPECT_EQ(formatContactDate(0).toStdString(), "");
  EXPECT_EQ(formatContactTime(timeFromClock(7, 5, 59)).toStdString(), "7:05");
  EXPECT_EQ(formatContactTime(0).toStdString(), "");
  EXPECT_EQ(formatContactBonus(1234).toStdString(), "1,234.00");
  EXPECT_EQ(formatContactBonus(-32768).toStdString(), "-32,768.00");
  EXPECT_EQ(formatCqBand(14.074).toStdString(), "14.074");

  struct DateCase {
    const char* text;
    std::int32_t date;
  };
  // Parsing takes one or two digits for the day and month, and reads the two-digit year "04" as
  // 2004. A day or month out of range, or text that is not a date, gives 0.
  const DateCase dates[] = {
      {"5.03.2004", dateFromCalendar(2004, 3, 5)},
      {"05.3.04", dateFromCalendar(2004, 3, 5)},
      {"31.12.1999", dateFromCalendar(1999, 12, 31)},
      {"", 0},
      {"32.01.2004", 0},
      {"1.13.2004", 0},
      {"abc", 0},
  };
  for (const DateCase& c : dates) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseContactDate(QString::fromUtf8(c.text)), c.date);
  }
  struct TimeCase {
    const char* text;
    std::int32_t time;
  };
  // A time without a colon is split into hours and minutes ("1530" is 15:30). 24:00, minute 60,
  // empty text and non-digits all give 0.
  const TimeCase times[] = {
      {"7:05", timeFromClock(7, 5)},
      {"23:59:59", timeFromClock(23, 59, 59)},
      {"0:00", timeFromClock(0, 0)},
      {"1530", timeFromClock(15, 30)},
      {"24:00", 0},
      {"7:60", 0},
      {"", 0},
      {"x", 0},
  };
  for (const TimeCase& c : times) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseContactTime(QString::fromUtf8(c.text)), c.time);
  }
  // In the bonus, a comma separates thousands, so "1,234" is 1234. Fractions round ("2.6" is 3),
  // and values outside the 16-bit signed range are clamped to -32768..32767.
  EXPECT_EQ(parseContactBonus(QStringLiteral("1,234")), 1234);
  EXPECT_EQ(parseContactBonus(QStringLiteral("2.6")), 3);
  EXPECT_EQ(parseContactBonus(QStringLiteral("99999")), 32767);
  EXPECT_EQ(parseContactBonus(QStringLiteral("-99999")), -32768);
  // The band, unlike the bonus, reads a comma as the decimal point.
  EXPECT_DOUBLE_EQ(parseContactBand(QStringLiteral("7,05")), 7.05);
}

// Each field of the table goes through the form's text and back into exactly its own bytes: the
// text an entry shows is read back into the same value, and no other field is touched.
TEST(ContactFields, EveryFieldOfTheTableReadsBackFromItsText) {
  // Every field gets a value that is not blank, so each text is non-empty and each field's bytes
  // differ from the cleared record. The Cyrillic texts are stored as Windows-1251 bytes, which is
  // why they go through utf8ToCp1251.
  JurnalRecord full;
  full.clear();
  full.date = dateFromCalendar(2004, 3, 5);
  full.uts = timeFromClock(7, 5);
  full.band = 14.074;
  setField(full.radio, "UA3ABC/P");
  setField(full.rss, "579");
  setField(full.rsr, "599");
  setField(full.qth, utf8ToCp1251("Москва"));
  setField(full.operatorName, utf8ToCp1251("Пётр"));
  setField(full.diplom, "RDA");
  full.bonus = -1234;
  setField(full.remarks, utf8ToCp1251("№ 5, ёлка"));
  setField(full.qslRes, "#");
  setField(full.qlsSend, "#");
  for (const ContactField& field : kContactFields) {
    SCOPED_TRACE(field.label);
    const QString text = contactFieldText(full, field);
    EXPECT_FALSE(text.isEmpty());
    JurnalRecord blank;
    blank.clear();
    // back starts as a copy of the cleared record, so any byte outside the field must still equal
    // blank, padding included.
    JurnalRecord back = blank;
    setContactFieldText(back, field, text);
    const auto* got = reinterpret_cast<const unsigned char*>(&back);
    const auto* want = reinterpret_cast<const unsigned char*>(&full);
    const auto* untouched = reinterpret_cast<const unsigned char*>(&blank);
    // Bytes inside [offset, offset + width) must match the full record, and all other bytes must
    // match the cleared one. ASSERT_EQ ends the test at the first wrong byte.
    for (std::size_t i = 0; i < sizeof(JurnalRecord); ++i) {
      const bool own = i >= field.offset && i < field.offset + field.width;
      ASSERT_EQ(got[i], own ? want[i] : untouched[i]) << "byte " << i;
    }
  }
  // The lookup goes by control name, and the text comes back as UTF-8 from the stored Windows-1251
  // bytes. An unknown name gives nullptr.
  EXPECT_EQ(contactFieldText(full, *contactFieldNamed("JUR:QTH")).toStdString(), "Москва");
  EXPECT_EQ(contactFieldNamed("JUR:NONE"), nullptr);
}
