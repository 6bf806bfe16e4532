// The ADX reader: fields as elements in any case, APP and USERDEF fields, entities and
// character references, CDATA, comments and processing instructions, the header apart,
// empty elements, a Windows-1251 file, a file read in blocks.
#include <gtest/gtest.h>

#include <fstream>

#include "core/adif/adxreader.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

std::vector<std::string> flat(std::string_view adx) {
  AdxReader reader(adx);
  return flatRecords(reader);
}

TEST(AdxReader, TableOfRecords) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER><ADIF_VER>3.1.7</ADIF_VER>"
      "<PROGRAMID>X</PROGRAMID></HEADER><RECORDS>\n";
  const std::string tail = "</RECORDS></ADX>";
  const struct {
    const char* name;
    std::string body;
    std::vector<std::string> records;
  } cases[] = {
      {"plain fields",
       "<RECORD><CALL>R1</CALL><QSO_DATE>20240115</QSO_DATE></RECORD>",
       {"CALL=R1;QSO_DATE=20240115"}},
      {"names in any case", "<record><Call>R1</Call></record>", {"CALL=R1"}},
      {"APP and USERDEF",
       "<RECORD><APP PROGRAMID='Other' FIELDNAME=\"note\" TYPE=\"S\">x</APP>"
       "<USERDEF FIELDNAME=\"EPC\">5</USERDEF></RECORD>",
       {"APP_OTHER_NOTE=x;EPC=5"}},
      {"entities and references",
       "<RECORD><COMMENT>a &lt;b&gt; &amp; &quot;c&quot; &#1048;&#x432;</COMMENT></RECORD>",
       {"COMMENT=a <b> & \"c\" \xD0\x98\xD0\xB2"}},
      {"CDATA",
       "<RECORD><COMMENT><![CDATA[<EOR> & <x>]]></COMMENT></RECORD>",
       {"COMMENT=<EOR> & <x>"}},
      {"comments and instructions",
       "<!-- <RECORD><CALL>NO</CALL></RECORD> --><?pi x?><RECORD><CALL>R1</CALL></RECORD>",
       {"CALL=R1"}},
      {"empty elements are no field",
       "<RECORD><NAME/><QTH></QTH><CALL>R1</CALL></RECORD>",
       {"CALL=R1"}},
      {"empty record is none", "<RECORD></RECORD><RECORD><CALL>R1</CALL></RECORD>", {"CALL=R1"}},
      {"markup inside a value ignored",
       "<RECORD><COMMENT>a<B>b</B>c</COMMENT></RECORD>",
       {"COMMENT=ac"}},
      {"a '>' inside an attribute",
       "<RECORD><APP PROGRAMID=\"A\" FIELDNAME=\"B\" TYPE=\"S\" X=\"1>2\">v</APP></RECORD>",
       {"APP_A_B=v"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = head;
    text += c.body;
    text += tail;
    EXPECT_EQ(flat(text), c.records);
  }
}

TEST(AdxReader, HeaderApartAndFileInBlocks) {
  std::string adx = "<ADX><HEADER><PROGRAMID>XYZ</PROGRAMID></HEADER><RECORDS>";
  const std::string longText(BlockReader::kBlock + 7, 'y');
  for (int i = 0; i < 3; ++i)
    adx +=
        "<RECORD><CALL>R" + std::to_string(i) + "</CALL><NOTES>" + longText + "</NOTES></RECORD>\n";
  adx += "</RECORDS></ADX>";
  TempFolder folder;
  std::ofstream(folder.file("big.adx"), std::ios::binary) << adx;
  AdxReader reader;
  ASSERT_TRUE(reader.open(folder.file("big.adx")));
  AdifRecord r;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(reader.next(r));
    EXPECT_EQ(r.get("CALL"), "R" + std::to_string(i));
    EXPECT_EQ(r.get("NOTES"), longText);
  }
  EXPECT_FALSE(reader.next(r));
  EXPECT_EQ(reader.header().get("PROGRAMID"), "XYZ");
}

TEST(AdxReader, Windows1251File) {
  AdxReader reader(std::string_view(
      "<ADX><RECORDS><RECORD><NAME>\xC8\xE2\xE0\xED</NAME></RECORD></RECORDS></ADX>"));
  AdifRecord r;
  ASSERT_TRUE(reader.next(r));
  EXPECT_TRUE(reader.cp1251());
  EXPECT_EQ(r.get("NAME"), "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD");
}

}  // namespace
