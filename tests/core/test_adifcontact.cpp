// A contact as ADIF and back: the fields of the log, what is kept beside it, whole values that
// the fixed fields cut, international fields and their ASCII twins, QSL statuses, the band
// table, MODE from the reports, and the round trips ADX -> log -> ADX and ADI -> log -> ADI.
#include <gtest/gtest.h>

#include "core/adif/adifbands.h"
#include "core/adif/adifcontact.h"
#include "core/adif/adifwriter.h"
#include "core/adif/adireader.h"
#include "core/adif/adxreader.h"
#include "core/daytime.h"
#include "core/text/transliteration.h"
#include "core/text/win1251.h"
#include "storagetestsupport.h"

using namespace jurnal;

namespace {

AdifRecord record(std::initializer_list<std::pair<const char*, const char*>> fields) {
  AdifRecord r;
  for (const auto& [name, value] : fields) r.set(name, value);
  return r;
}

// What the log gives back: the contact and its kept fields as a record of the form.
AdifRecord throughLog(const AdifRecord& in, bool adx, std::string mode = {}) {
  AdifContact c;
  Result why;
  EXPECT_TRUE(adifToContact(in, c, why)) << why.text();
  AdifRecord out;
  contactToAdif(c.rec, c.kept, AdifExportOptions{adx, std::move(mode), {}}, out);
  return out;
}

TEST(AdifBands, TableEdgesAndOutside) {
  const struct {
    double mhz;
    const char* bandName;
  } cases[] = {{0.1357, "2190m"}, {1.8, "160m"},    {2.0, "160m"}, {3.7, "80m"},  {7.3, "40m"},
               {14.35, "20m"},    {14.351, ""},     {50.1, "6m"},  {144.3, "2m"}, {432.1, "70cm"},
               {1296.2, "23cm"},  {10368.1, "3cm"}, {0.0, ""},     {100.0, ""},   {27.555, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mhz);
    EXPECT_EQ(adifBandNameOf(c.mhz), c.bandName);
  }
}

TEST(Transliteration, OneSchemeForEveryText) {
  const struct {
    const char* utf8;
    const char* ascii;
  } cases[] = {
      {"Иван", "Ivan"},
      {"Юрий Щукин", "Iurii Shchukin"},
      {"ЖУК", "ZHUK"},
      {"Жук", "Zhuk"},
      {"Нью-Йорк", "Niu-Iork"},
      {"Съезд", "Sieezd"},
      {"Фёдор", "Fedor"},
      {"Київ", "Kiiv"},
      {"«Эфир» — №5", "\"Efir\" - N5"},
      {"UA3ABC", "UA3ABC"},
      {"日本", "??"},
      {"a\tb", "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(transliterate(c.utf8), c.ascii);
  }
  // The same scheme for Windows-1251 bytes.
  std::string out;
  transliterateCp1251(utf8ToCp1251("Щука"), out);
  EXPECT_EQ(out, "Shchuka");
}

TEST(AdifContact, FieldsOfTheLog) {
  const AdifRecord in = record({{"CALL", "ua3abc"},
                                {"QSO_DATE", "20240115"},
                                {"TIME_ON", "130559"},
                                {"FREQ", "14.074"},
                                {"RST_SENT", "599"},
                                {"RST_RCVD", "579"},
                                {"NAME", "Ivan"},
                                {"QTH", "Moskva"},
                                {"COMMENT", "tnx"},
                                {"QSL_SENT", "y"},
                                {"QSL_RCVD", "N"},
                                {"APP_JURNAL_DIPLOM", "R-150-S"},
                                {"APP_JURNAL_POINTS", "-3"}});
  AdifContact c;
  Result why;
  ASSERT_TRUE(adifToContact(in, c, why)) << why.text();
  EXPECT_EQ(c.rec.date, dateFromCalendar(2024, 1, 15));
  EXPECT_EQ(c.rec.uts, timeFromClock(13, 5, 59));
  EXPECT_DOUBLE_EQ(c.rec.band, 14.074);
  EXPECT_EQ(fieldText(c.rec.radio), "ua3abc");
  EXPECT_EQ(fieldText(c.rec.rss), "599");
  EXPECT_EQ(fieldText(c.rec.operatorName), "Ivan");
  EXPECT_EQ(fieldText(c.rec.diplom), "R-150-S");
  EXPECT_EQ(static_cast<int>(c.rec.bonus), -3);  // by value: the packed field is misaligned
  EXPECT_EQ(c.rec.qlsSend[0], '#');
  EXPECT_EQ(c.rec.qslRes[0], ' ');
  EXPECT_TRUE(c.kept.empty()) << c.kept[0].name;
  EXPECT_EQ(c.bandName, "20m");
}

TEST(AdifContact, RecordsThatAreNoContact) {
  const struct {
    const char* name;
    AdifRecord in;
    const char* why;
  } cases[] = {
      {"neither CALL nor QSO_DATE", record({{"NAME", "Ivan"}}), "CALL"},
      {"no QSO_DATE", record({{"CALL", "R1"}}), "QSO_DATE"},
      {"QSO_DATE no date", record({{"CALL", "R1"}, {"QSO_DATE", "20240231"}}), "QSO_DATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdifContact contact;
    Result why;
    EXPECT_FALSE(adifToContact(c.in, contact, why));
    EXPECT_NE(why.text().find(c.why), std::string::npos) << why.text();
  }
}

TEST(AdifContact, NoCallsignIsAContactOfTheLog) {
  AdifContact contact;
  Result why;
  ASSERT_TRUE(adifToContact(record({{"QSO_DATE", "20240115"}, {"NAME", "Ivan"}}), contact, why))
      << why.text();
  EXPECT_EQ(fieldText(contact.rec.radio), "");
  EXPECT_EQ(fieldText(contact.rec.operatorName), "Ivan");
  EXPECT_TRUE(contact.kept.empty());
}

TEST(AdifContact, WhatTheRecordCannotHoldIsKept) {
  const std::string longName =
      "Konstantin Konstantinopolskii";  // 29 characters, the field holds 20
  const AdifRecord in = record({{"CALL", "UA3ABC/MM/QRP1"},
                                {"QSO_DATE", "20240115"},
                                {"BAND", "20M"},
                                {"MODE", "FT8"},
                                {"SUBMODE", "x"},
                                {"GRIDSQUARE", "KO85"},
                                {"APP_OTHER_X", "1"},
                                {"NAME", longName.c_str()},
                                {"QSL_RCVD", "R"},
                                {"TIME_ON", "2561"}});
  AdifContact c;
  Result why;
  ASSERT_TRUE(adifToContact(in, c, why)) << why.text();
  EXPECT_EQ(fieldText(c.rec.radio), "UA3ABC/MM/QR");
  EXPECT_EQ(c.rec.band, 0.0);
  for (const char* name :
       {"MODE", "SUBMODE", "GRIDSQUARE", "APP_OTHER_X", "BAND", "QSL_RCVD", "TIME_ON"})
    EXPECT_TRUE(c.kept.has(name)) << name;
  EXPECT_EQ(c.kept.get("CALL"), "UA3ABC/MM/QRP1");
  EXPECT_EQ(c.kept.get("NAME"), longName);
  EXPECT_EQ(c.bandName, "20m");
  EXPECT_EQ(c.mode, "FT8");

  // Written back whole while the fields hold what was cut from them.
  AdifRecord out;
  contactToAdif(c.rec, c.kept, AdifExportOptions{}, out);
  EXPECT_EQ(out.get("CALL"), "UA3ABC/MM/QRP1");
  EXPECT_EQ(out.get("NAME"), longName);
  EXPECT_EQ(out.get("BAND"), "20M");
  EXPECT_EQ(out.get("QSL_RCVD"), "R");
  EXPECT_EQ(out.get("GRIDSQUARE"), "KO85");
  // Once the form changed a field, the field wins.
  setField(c.rec.radio, "UA3XYZ");
  setField(c.rec.operatorName, "Petr");
  c.rec.qslRes[0] = '#';
  contactToAdif(c.rec, c.kept, AdifExportOptions{}, out);
  EXPECT_EQ(out.get("CALL"), "UA3XYZ");
  EXPECT_EQ(out.get("NAME"), "Petr");
  EXPECT_EQ(out.get("QSL_RCVD"), "Y");
}

TEST(AdifContact, InternationalFieldsWinAndTheirTwinsComeBack) {
  // NAME_INTL wins; an ASCII twin that is not its transliteration is kept and written back.
  const AdifRecord in = record({{"CALL", "R1"},
                                {"QSO_DATE", "20240115"},
                                {"NAME", "Vanya"},
                                {"NAME_INTL", "Иван"},
                                {"QTH", "Moskva"},
                                {"QTH_INTL", "Москва"},
                                {"COMMENT_INTL", "Привет"}});
  AdifContact c;
  Result why;
  ASSERT_TRUE(adifToContact(in, c, why));
  EXPECT_EQ(cp1251ToUtf8(fieldText(c.rec.operatorName)), "Иван");
  EXPECT_EQ(cp1251ToUtf8(fieldText(c.rec.qth)), "Москва");
  EXPECT_EQ(cp1251ToUtf8(fieldText(c.rec.remarks)), "Привет");
  EXPECT_EQ(c.kept.get("NAME"), "Vanya");
  EXPECT_FALSE(c.kept.has("QTH"));  // "Moskva" is the transliteration: nothing to keep
  AdifRecord adx, adi;
  contactToAdif(c.rec, c.kept, AdifExportOptions{true, {}, {}}, adx);
  contactToAdif(c.rec, c.kept, AdifExportOptions{false, {}, {}}, adi);
  EXPECT_EQ(adx.get("NAME"), "Vanya");
  EXPECT_EQ(adx.get("NAME_INTL"), "Иван");
  EXPECT_EQ(adx.get("COMMENT"), "Privet");
  EXPECT_EQ(adx.get("COMMENT_INTL"), "Привет");
  EXPECT_EQ(adi.get("QTH"), "Moskva");
  EXPECT_FALSE(adi.has("QTH_INTL"));  // ADI has no international fields
  for (const AdifField& f : adi) EXPECT_TRUE(isPrintableAscii(f.value)) << f.name;
}

TEST(AdifContact, ModeFromTheReportsOrTheSettings) {
  const struct {
    const char* rss;
    const char* rsr;
    const char* kept;
    const char* fallback;
    const char* mode;
  } cases[] = {{"599", "579", "", "", "CW"}, {"59", "57", "", "", "SSB"},
               {"59", "599", "", "", "CW"},  {"", "", "", "FT8", "FT8"},
               {"+05", "-12", "", "", ""},   {"59", "57", "FT8", "", "FT8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rss) + "/" + c.rsr + "/" + c.kept + "/" + c.fallback);
    const JurnalRecord r = test::makeContact(
        {.date = dateFromCalendar(2024, 1, 1), .radio = "R1", .rss = c.rss, .rsr = c.rsr});
    AdifRecord kept, out;
    kept.set("MODE", c.kept);
    contactToAdif(r, kept, AdifExportOptions{false, c.fallback, {}}, out);
    EXPECT_EQ(out.get("MODE"), c.mode);
  }
}

// A kept value whose letters the transliteration drops (Ь) is no field in ADI: a field of
// length 0 reads back as absent.
TEST(AdifContact, AKeptValueTransliteratedToNothingIsLeftOut) {
  const JurnalRecord r =
      test::makeContact({.date = dateFromCalendar(2024, 1, 15), .radio = "UA3ABC"});
  AdifRecord kept, out, back;
  kept.set("MODE", "Ь");
  contactToAdif(r, kept, AdifExportOptions{false, {}, {}}, out);
  EXPECT_FALSE(out.has("MODE"));
  std::string line;
  appendAdiRecord(line, out);
  AdiReader reader(line);
  ASSERT_TRUE(reader.next(back));
  EXPECT_TRUE(back.sameFields(out)) << line;
}

TEST(AdifContact, FrequencyTextAlwaysWithAPoint) {
  EXPECT_EQ(adifFrequencyText(14.074), "14.074");
  EXPECT_EQ(adifFrequencyText(7), "7.000");
  EXPECT_EQ(adifFrequencyText(14.07415), "14.07415");
  EXPECT_EQ(adifFrequencyText(1296.2), "1296.200");
}

// Round trips through the log: each record read, added as a contact with its kept fields,
// written again and read back.
TEST(AdifRoundTrip, AdxThroughTheLogGivesTheSameRecords) {
  const std::string adx =
      "<?xml version=\"1.0\" "
      "encoding=\"UTF-8\"?><ADX><HEADER><ADIF_VER>3.1.7</ADIF_VER></HEADER><RECORDS>"
      "<RECORD><CALL>UA3ABC</CALL><QSO_DATE>20240115</QSO_DATE><TIME_ON>1305</"
      "TIME_ON><FREQ>14.074</FREQ>"
      "<BAND>20m</BAND><MODE>FT8</MODE><RST_SENT>-05</RST_SENT><RST_RCVD>-12</RST_RCVD><NAME>Ivan</"
      "NAME>"
      "<NAME_INTL>Иван</NAME_INTL><QTH>Tver</QTH><QTH_INTL>Тверь</QTH_INTL><GRIDSQUARE>KO86</"
      "GRIDSQUARE>"
      "<QSL_SENT>Y</QSL_SENT><QSL_RCVD>N</QSL_RCVD>"
      "<APP PROGRAMID=\"OTHER\" FIELDNAME=\"NOTE\" TYPE=\"I\">&lt;ок&gt; &amp; всё</APP></RECORD>"
      "<RECORD><CALL>R1ABCDEFGHIJKLM</CALL><QSO_DATE>20240116</QSO_DATE><BAND>2m</BAND><MODE>FM</"
      "MODE>"
      "<COMMENT>Long comment that does not fit into thirty bytes</COMMENT><QSL_SENT>Q</QSL_SENT>"
      "<QSL_RCVD>Y</QSL_RCVD><APP PROGRAMID=\"JURNAL\" FIELDNAME=\"DIPLOM\" "
      "TYPE=\"I\">Р-150-С</APP>"
      "<APP PROGRAMID=\"JURNAL\" FIELDNAME=\"POINTS\" TYPE=\"N\">5</APP></RECORD>"
      "</RECORDS></ADX>";
  AdxReader reader(adx);
  AdifRecord in;
  int count = 0;
  while (reader.next(in)) {
    ++count;
    SCOPED_TRACE(count);
    std::string text;
    appendAdxRecord(text, throughLog(in, true));
    AdxReader again(text);
    AdifRecord back;
    ASSERT_TRUE(again.next(back)) << text;
    EXPECT_TRUE(back.sameFields(in)) << text;
  }
  EXPECT_EQ(count, 2);
}

TEST(AdifRoundTrip, AdiThroughTheLogGivesTheSameFields) {
  // A Windows-1251 ADI file: Cyrillic comes back as its transliteration.
  const std::string adi = utf8ToCp1251(
      "<CALL:6>UA3ABC<QSO_DATE:8>20240115<TIME_ON:6>130559<FREQ:5>7.074<MODE:3>SSB<RST_SENT:2>59"
      "<RST_RCVD:2>57<NAME:4>Иван<QTH:6>Москва<QSL_SENT:1>N<QSL_RCVD:1>Y<MY_GRIDSQUARE:6>KO85ab<"
      "EOR>");
  AdiReader reader(adi);
  AdifRecord in;
  ASSERT_TRUE(reader.next(in));
  EXPECT_TRUE(reader.cp1251());
  std::string text;
  appendAdiRecord(text, throughLog(in, false));
  AdiReader again(text);
  AdifRecord back;
  ASSERT_TRUE(again.next(back));
  EXPECT_FALSE(again.cp1251());
  in.set("NAME", "Ivan");
  in.set("QTH", "Moskva");
  in.set("BAND", "40m");  // written from the frequency
  EXPECT_TRUE(back.sameFields(in)) << text;
}

}  // namespace
