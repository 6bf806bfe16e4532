// Hostile and broken ADIF read the same way in ADI and ADX: a value longer than the readers
// keep, a record of more fields than any contact has, a record inside an ADX header that was
// never closed; and a long record filled field by field keeps the last value of a repeated name.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/adif/adiffilereader.h"
#include "core/adif/adireader.h"
#include "core/adif/adxreader.h"
#include "core/messages.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

struct Field {
  std::string name, value;
};

std::string adiRecord(const std::vector<Field>& fields) {
  std::string out;
  for (const Field& f : fields)
    out += "<" + f.name + ":" + std::to_string(f.value.size()) + ">" + f.value;
  return out + "<EOR>\n";
}

std::string adxRecord(const std::vector<Field>& fields) {
  std::string out = "<RECORD>";
  for (const Field& f : fields) out += "<" + f.name + ">" + f.value + "</" + f.name + ">";
  return out + "</RECORD>\n";
}

std::vector<Field> manyFields(std::size_t count) {
  std::vector<Field> fields{{"CALL", "R1"}};
  for (std::size_t i = 1; i < count; ++i) fields.push_back({"X" + std::to_string(i), "v"});
  return fields;
}

struct Read {
  std::vector<std::string> calls, problems;
};

// Every record of the file: its CALL and its refusal ("" when whole).
Read readAll(const std::string& path, AdifForm form) {
  AdifFileReader reader(form);
  Read out;
  if (!reader.open(path)) return out;
  AdifRecord r;
  while (reader.next(r)) {
    out.calls.emplace_back(r.get("CALL"));
    out.problems.push_back(r.refusal().text());
  }
  return out;
}

}  // namespace

TEST(AdifReaderLimits, RefusedTheSameInAdiAndAdx) {
  const std::string tooLong(AdiReader::kMaxValue + 1, 'c');
  const std::string longest(AdiReader::kMaxValue, 'c');
  const std::string tooMany =
      messageWith(MessageCode::AdifTooManyFields, {std::to_string(kAdifMaxFields)});
  const struct {
    const char* name;
    std::vector<Field> fields;
    const std::string problem;
  } cases[] = {
      {"a comment one byte too long", {{"CALL", "R1"}, {"COMMENT", tooLong}}, "поле длиннее 1 МБ"},
      {"the longest comment kept", {{"CALL", "R1"}, {"COMMENT", longest}}, ""},
      {"one field too many", manyFields(kAdifMaxFields + 1), tooMany},
      {"as many fields as a record may have", manyFields(kAdifMaxFields), ""},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record between two whole ones: the reading goes on after it.
    std::ofstream(folder.file("t.adi"), std::ios::binary)
        << "<EOH>\n"
        << adiRecord({{"CALL", "R0"}}) << adiRecord(c.fields) << adiRecord({{"CALL", "R2"}});
    std::ofstream(folder.file("t.adx"), std::ios::binary)
        << "<ADX><HEADER></HEADER><RECORDS>" << adxRecord({{"CALL", "R0"}}) << adxRecord(c.fields)
        << adxRecord({{"CALL", "R2"}}) << "</RECORDS></ADX>";
    for (const auto& [file, form] : {std::pair{"t.adi", AdifForm::Adi}, {"t.adx", AdifForm::Adx}}) {
      SCOPED_TRACE(file);
      const Read read = readAll(folder.file(file), form);
      EXPECT_EQ(read.calls, (std::vector<std::string>{"R0", "R1", "R2"}));
      EXPECT_EQ(read.problems, (std::vector<std::string>{"", c.problem, ""}));
    }
  }
}

TEST(AdifReaderLimits, RecordsInsideAnUnclosedAdxHeaderAreRefused) {
  const std::string why = messageText(MessageCode::AdifHeaderNotClosed).text;
  AdxReader reader(
      std::string_view("<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER><RECORDS>"
                       "<RECORD><CALL>R1</CALL><QSO_DATE>20240115</QSO_DATE></RECORD>"
                       "<RECORD><CALL>R2</CALL><QSO_DATE>20240115</QSO_DATE></RECORD>"
                       "</RECORDS></ADX>"));
  AdifRecord r;
  for (const char* call : {"R1", "R2"}) {
    ASSERT_TRUE(reader.next(r));
    EXPECT_EQ(r.get("CALL"), call);
    EXPECT_EQ(r.refusal().text(), why);
  }
  EXPECT_FALSE(reader.next(r));
  EXPECT_EQ(reader.header().get("ADIF_VER"), "3.1.4");
}

TEST(AdifReaderLimits, ARepeatedNameInALongRecordKeepsItsLastValueAndPlace) {
  // Past the fields searched in place the names are looked up in a table: the same answers.
  std::vector<Field> fields = manyFields(100);
  fields.push_back({"x7", "late"});
  fields.push_back({"CALL", "R9"});
  const std::string adi = adiRecord(fields);
  const std::string adx = adxRecord(fields);
  AdiReader adiReader{std::string_view(adi)};
  AdxReader adxReader{std::string_view(adx)};
  AdifRecord fromAdi, fromAdx;
  ASSERT_TRUE(adiReader.next(fromAdi));
  ASSERT_TRUE(adxReader.next(fromAdx));
  for (const AdifRecord* r : {&fromAdi, &fromAdx}) {
    ASSERT_EQ(r->size(), 100u);
    EXPECT_EQ((*r)[0].name, "CALL");
    EXPECT_EQ((*r)[0].value, "R9");
    EXPECT_EQ((*r)[7].name, "X7");
    EXPECT_EQ((*r)[7].value, "late");
    EXPECT_EQ(r->get("X99"), "v");
  }
  // Set and remove on a long record keep the table in step.
  fromAdi.remove("X7");
  EXPECT_EQ(fromAdi.find("X7"), nullptr);
  fromAdi.set("X8", "changed");
  EXPECT_EQ(fromAdi.size(), 99u);
  EXPECT_EQ(fromAdi[7].value, "changed");
  EXPECT_EQ(fromAdi.find("x99")->value, "v");
}

// One reader, either form, opened on a second file after a broken first one: it starts afresh
// (the count of records, the header, the place in the file), read through the common interface.
TEST(AdifReaderLimits, AReaderOpenedAgainStartsAfresh) {
  const struct {
    AdifForm form;
    const char* broken;
    const char* whole;
  } cases[] = {
      {AdifForm::Adi, "<ADIF_VER:5>3.1.4<EOH><CALL:2>R1<EOR><CALL:2>R2<EOR><CALL:2>R3",
       "<PROGRAMID:1>Z<EOH><CALL:2>R5<EOR>"},
      {AdifForm::Adx,
       "<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER><RECORDS><RECORD><CALL>R1</CALL></RECORD>",
       "<ADX><HEADER><PROGRAMID>Z</PROGRAMID></HEADER><RECORDS><RECORD><CALL>R5</CALL></RECORD>"
       "</RECORDS></ADX>"},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    const bool adi = c.form == AdifForm::Adi;
    SCOPED_TRACE(adi ? "ADI" : "ADX");
    std::ofstream(folder.file("broken"), std::ios::binary) << c.broken;
    std::ofstream(folder.file("whole"), std::ios::binary) << c.whole;
    const std::unique_ptr<AdifReader> reader = makeAdifReader(c.form);
    EXPECT_EQ(reader->form(), c.form);
    AdifRecord r;
    ASSERT_TRUE(reader->open(folder.file("broken")));
    while (reader->next(r)) {
    }
    EXPECT_EQ(reader->records(), adi ? 3u : 1u);
    reader->close();

    ASSERT_TRUE(reader->open(folder.file("whole")));
    ASSERT_TRUE(reader->next(r));
    EXPECT_EQ(reader->records(), 1u);
    EXPECT_TRUE(r.refusal().ok());
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(r.get("CALL"), "R5");
    EXPECT_EQ(reader->header().get("PROGRAMID"), "Z");
    EXPECT_EQ(reader->header().get("ADIF_VER"), "");
    EXPECT_FALSE(reader->next(r));
  }
}
