// The ADI reader by the rules of the format: lengths in bytes, data holding brackets, zero
// lengths, an optional header, names and markers in any case, type indicators, text between
// fields, UTF-8 and Windows-1251 files, and a file read in blocks.
#include <gtest/gtest.h>

#include <fstream>

#include "core/adif/adireader.h"
#include "storagetestsupport.h"

using namespace jurnal;
using namespace jurnal::testing;

namespace {

std::vector<std::string> flat(std::string_view adi) {
  AdiReader reader(adi);
  return flatRecords(reader);
}

TEST(AdiReader, TableOfTrickyRecords) {
  const struct {
    const char* name;
    std::string adi;
    std::vector<std::string> records;
  } cases[] = {
      {"no header, first byte a tag",
       "<CALL:4>UA3A<QSO_DATE:8>20240115<EOR>",
       {"CALL=UA3A;QSO_DATE=20240115"}},
      {"header with free text and fields",
       "Exported <by> me\r\n<ADIF_VER:5>3.1.7 <EOH>\r\n<CALL:4>UA3A<EOR>",
       {"CALL=UA3A"}},
      {"names, markers and types in any case",
       "<call:4:s>ua3a<Qso_Date:8:D>20240115<eor><CaLl:2>R1<EoR>",
       {"CALL=ua3a;QSO_DATE=20240115", "CALL=R1"}},
      {"leading zeros in a length", "<CALL:0004>UA3A<EOR>", {"CALL=UA3A"}},
      {"brackets inside data",
       "<COMMENT:11><EOR> a < b<CALL:4>UA3A<EOR>",
       {"COMMENT=<EOR> a < b;CALL=UA3A"}},
      {"zero length is no field", "<NAME:0><CALL:4>UA3A<EOR>", {"CALL=UA3A"}},
      {"text between fields ignored",
       "junk <CALL:4>UA3A\r\n  more junk <NAME:3>Ivan<EOR>",
       {"CALL=UA3A;NAME=Iva"}},
      {"a stray '<' is text", "< <x y> <CALL:4>UA3A<EOR>", {"CALL=UA3A"}},
      {"a tag without length carries nothing", "<CALL>UA3A<CALL:2>R1<EOR>", {"CALL=R1"}},
      {"empty records are none", "<EOR><EOR><CALL:2>R1<EOR>", {"CALL=R1"}},
      {"last record without EOR counts", "<CALL:2>R1<EOR><CALL:2>R2", {"CALL=R1", "CALL=R2"}},
      {"a name given twice keeps the last", "<CALL:2>R1<call:2>R2<EOR>", {"CALL=R2"}},
      {"length past the end takes the rest",
       "<CALL:2>R1<EOR><NAME:50>Ivan",
       {"CALL=R1", "NAME=Ivan"}},
      {"unknown and application fields kept",
       "<APP_X_Y:1>z<MY_GRIDSQUARE:4>KO85<EOR>",
       {"APP_X_Y=z;MY_GRIDSQUARE=KO85"}},
      // UTF-8, lengths in bytes: "Иван" is 8 bytes.
      {"UTF-8 length in bytes",
       "<NAME:8>\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD<CALL:2>R1<EOR>",
       {"NAME=\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;CALL=R1"}},
      // A writer that counted characters: 4 for "Иван".
      {"UTF-8 length counted in characters",
       "<NAME:4>\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD <CALL:2>R1<EOR>",
       {"NAME=\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;CALL=R1"}},
      // Windows-1251: "Иван" is 4 bytes, read as UTF-8 for the caller.
      {"Windows-1251 file",
       "<NAME:4>\xC8\xE2\xE0\xED<CALL:2>R1<EOR>",
       {"NAME=\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD;CALL=R1"}},
      {"byte-order mark skipped", "\xEF\xBB\xBF<CALL:2>R1<EOR>", {"CALL=R1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(flat(c.adi), c.records);
  }
}

TEST(AdiReader, HeaderFieldsAreNotARecord) {
  AdiReader reader(std::string_view("<ADIF_VER:5>3.1.7<PROGRAMID:3>XYZ<EOH><CALL:2>R1<EOR>"));
  AdifRecord r;
  ASSERT_TRUE(reader.next(r));
  EXPECT_EQ(reader.header().get("PROGRAMID"), "XYZ");
  EXPECT_EQ(r.get("CALL"), "R1");
  EXPECT_FALSE(r.has("ADIF_VER"));
  EXPECT_FALSE(reader.next(r));
}

TEST(AdiReader, EncodingIsDecidedForTheWholeFile) {
  // Valid UTF-8 up to a Windows-1251 byte far on: the whole file is Windows-1251, so the
  // first record's bytes are not taken as UTF-8 either ("Р" 0xD0, "ш" 0xF8 in Windows-1251).
  std::string adi = "<NAME:2>\xD0\x98<EOR>";
  adi += std::string(300000, ' ');
  adi += "<NAME:1>\xF8<EOR>";
  TempFolder folder;
  std::ofstream(folder.file("mixed.adi"), std::ios::binary) << adi;
  AdiReader reader;
  ASSERT_TRUE(reader.open(folder.file("mixed.adi")));
  EXPECT_TRUE(reader.cp1251());
  AdifRecord r;
  ASSERT_TRUE(reader.next(r));
  EXPECT_EQ(r.get("NAME"), "\xD0\xA0\xC2\x98");  // Р and the page's undefined byte 0x98
  ASSERT_TRUE(reader.next(r));
  EXPECT_EQ(r.get("NAME"), "\xD1\x88");  // ш
}

TEST(AdiReader, ValuesAcrossBlocksOfTheFile) {
  // Values longer than a block and tags split by a block boundary read whole.
  const std::string longText(BlockReader::kBlock + 100, 'x');
  std::string adi;
  for (int i = 0; i < 3; ++i)
    adi += "<COMMENT:" + std::to_string(longText.size()) + ">" + longText + "<CALL:2>R" +
           std::to_string(i) + "<EOR>\n";
  TempFolder folder;
  std::ofstream(folder.file("big.adi"), std::ios::binary) << adi;
  AdiReader reader;
  ASSERT_TRUE(reader.open(folder.file("big.adi")));
  AdifRecord r;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(reader.next(r));
    EXPECT_EQ(r.get("COMMENT"), longText);
    EXPECT_EQ(r.get("CALL"), "R" + std::to_string(i));
  }
  EXPECT_FALSE(reader.next(r));
  EXPECT_EQ(reader.records(), 3u);
}

}  // namespace
