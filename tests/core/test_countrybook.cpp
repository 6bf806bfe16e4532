// The country book on the installed country file: every resolution rule, the WPX prefix, and
// the Russian names of the entities.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/knowledge/countrybook.h"
#include "core/knowledge/entitytable.h"

namespace jurnal {
namespace {

// The book is built once, on first call, and kept in a function-local static, so every test in the
// process shares one parse of the packaged file. The load result is checked only during that first
// call, inside whichever test triggers it.
const CountryBook& packagedBook() {
  static const CountryBook book = [] {
    CountryBook b;
    const Result r = CountryBook::load(kPackagedCountryFile, b);
    EXPECT_TRUE(r) << r.text();
    return b;
  }();
  return book;
}

// Each test on this fixture is skipped when the shared book came out empty. Machines without the
// installed file then report skips instead of a failure for every resolution row.
class PackagedCountryBook : public testing::Test {
 protected:
  void SetUp() override {
    if (packagedBook().empty()) GTEST_SKIP() << "hamradio-files is not installed";
  }
};

// One expected outcome of resolve(). Unresolved rows carry dxcc 0, an empty continent and zones 0.
struct Resolution {
  // Raw input exactly as handed to resolve(), with lower case, spaces and slashes kept.
  const char* call;
  int dxcc;
  const char* continent;  // "" = none
  int cq;
  int itu;
  const char* entity;  // the file's English name; "" = none
};

// Rule by rule; the zones are the file's (2023-05-02 and later keep these).
const Resolution kResolutions[] = {
    // 1: the exact call before anything else, with its own zones, also with '/'.
    {"R9AV/6", 54, "EU", 16, 29, "European Russia"},
    {"RA3CQ/9/M", 54, "EU", 17, 20, "European Russia"},
    {"KG4DFX", 291, "NA", 5, 8, "United States"},
    {"3D2AG/P", 460, "OC", 32, 56, "Rotuma Island"},
    {"3A/4Z5KJ/LH", 260, "EU", 14, 27, "Monaco"},
    {"VP8/SQ1SGB/P", 13, "SA", 38, 67, "Antarctica"},
    {"4U1ITU", 117, "EU", 14, 28, "ITU HQ"},
    {"R9AV/6/P", 54, "EU", 16, 29, "European Russia"},
    // 2: suffixes that change nothing; at sea or in the air no entity at all.
    {"DL1ABC/P", 230, "EU", 14, 28, "Fed. Rep. of Germany"},
    {"DL1ABC/M", 230, "EU", 14, 28, "Fed. Rep. of Germany"},
    {"G3ABC/QRP", 223, "EU", 14, 27, "England"},
    {"W1AW/A", 291, "NA", 5, 8, "United States"},
    {"JA1ABC/J", 339, "AS", 25, 45, "Japan"},
    {"VE3ABC/LH", 1, "NA", 4, 4, "Canada"},
    {"DL0ABC/B", 230, "EU", 14, 28, "Fed. Rep. of Germany"},
    {"UA3ABC/R", 54, "EU", 16, 29, "European Russia"},
    {"dl1abc/p/qrp", 230, "EU", 14, 28, "Fed. Rep. of Germany"},
    {"DL1ABC/MM", 0, "", 0, 0, ""},
    {"W1AW/AM", 0, "", 0, 0, ""},
    {"II0PN/MM", 0, "", 0, 0, ""},
    {"UA9ABC/MM/P", 0, "", 0, 0, ""},
    // 3: CALL/digit moves the call area.
    {"UA3ABC/9", 15, "AS", 17, 30, "Asiatic Russia"},
    {"UA9ABC/3", 54, "EU", 16, 29, "European Russia"},
    {"UA3ABC/0", 15, "AS", 18, 32, "Asiatic Russia"},
    {"RA3ABC/2", 126, "EU", 15, 29, "Kaliningrad"},
    {"W1AW/6", 291, "NA", 3, 6, "United States"},
    // 4: the shorter part names the entity, on either side.
    {"W1AW/KH6", 110, "OC", 31, 61, "Hawaii"},
    {"KH6/W1AW", 110, "OC", 31, 61, "Hawaii"},
    {"OE/DL1ABC", 206, "EU", 15, 28, "Austria"},
    {"DL1ABC/OE", 206, "EU", 15, 28, "Austria"},
    {"F/G3ABC/P", 227, "EU", 14, 27, "France"},
    {"KH9/N8BJQ", 297, "OC", 31, 65, "Wake Island"},
    {"W1AW/VP2E", 12, "NA", 8, 11, "Anguilla"},
    {"VP2E/W1AW", 12, "NA", 8, 11, "Anguilla"},
    // 5: the longest prefix wins, with its own zones.
    {"UA9FAA", 54, "EU", 17, 30, "European Russia"},
    {"UA0ABC", 15, "AS", 18, 32, "Asiatic Russia"},
    {"RN2FX", 126, "EU", 15, 29, "Kaliningrad"},
    {"R2DX", 54, "EU", 16, 29, "European Russia"},
    {"UA9ABC", 15, "AS", 17, 30, "Asiatic Russia"},
    {"UA3ABC", 54, "EU", 16, 29, "European Russia"},
    {"DL1ABC", 230, "EU", 14, 28, "Fed. Rep. of Germany"},
    {"GM3ABC", 279, "EU", 14, 27, "Scotland"},
    {"2E0ABC", 223, "EU", 14, 27, "England"},
    {"EA8ABC", 29, "AF", 33, 36, "Canary Islands"},
    {"LY1000A", 146, "EU", 15, 29, "Lithuania"},
    {"9A1A", 497, "EU", 15, 28, "Croatia"},
    {"4X1ABC", 336, "AS", 20, 39, "Israel"},
    {"VE3ABC", 1, "NA", 4, 4, "Canada"},
    {"ZS6ABC", 462, "AF", 38, 57, "South Africa"},
    {"JA1ABC", 339, "AS", 25, 45, "Japan"},
    // 6: KG4 is Guantanamo Bay only with a two-letter suffix.
    {"KG4AB", 105, "NA", 8, 11, "Guantanamo Bay"},
    {"KG4XY", 105, "NA", 8, 11, "Guantanamo Bay"},
    {"KG4A", 291, "NA", 5, 8, "United States"},
    {"KG4ABC", 291, "NA", 5, 8, "United States"},
    // 7: the '*' entities count for their parent's number, with their own name and zones.
    {"IT9ABC", 248, "EU", 15, 28, "Sicily"},
    {"IG9ABC", 248, "AF", 33, 37, "African Italy"},
    {"TA1ABC", 390, "EU", 20, 39, "European Turkey"},
    {"TA2ABC", 390, "AS", 20, 39, "Asiatic Turkey"},
    {"4U1A", 206, "EU", 15, 28, "Vienna Intl Ctr"},
    {"JW0BEA", 259, "EU", 40, 18, "Bear Island"},
    {"I1ABC", 248, "EU", 15, 28, "Italy"},
    // 8: text that is no callsign.
    {"", 0, "", 0, 0, ""},
    {"ABCDEF", 0, "", 0, 0, ""},
    {"12345", 0, "", 0, 0, ""},
    {"UA3 ABC", 0, "", 0, 0, ""},
    {"DL1ABCDEFGHIJKL", 0, "", 0, 0, ""},
    {"DL1ABC//P", 0, "", 0, 0, ""},
    {"/P", 0, "", 0, 0, ""},
    {"/MM", 0, "", 0, 0, ""},
    {"DL1-ABC", 0, "", 0, 0, ""},
    {"\xd0\x94\xd0\x9b" "1" "\xd0\x90", 0, "", 0, 0, ""},
    {"QQ1ABC", 0, "", 0, 0, ""},
};

// Each row is resolved, and every field is compared along with the entity that entityOf() finds.
// So one test covers all eight rule groups of the table.
TEST_F(PackagedCountryBook, ResolvesEveryRule) {
  const CountryBook& book = packagedBook();
  for (const Resolution& want : kResolutions) {
    // The loop runs many rows inside a single test, so the trace puts the offending call into each
    // failure message.
    SCOPED_TRACE(want.call);
    const CallInfo got = book.resolve(want.call);
    EXPECT_EQ(got.dxcc, want.dxcc);
    EXPECT_EQ(got.continent, want.continent);
    EXPECT_EQ(got.cqZone, want.cq);
    EXPECT_EQ(got.ituZone, want.itu);
    // For rows expecting no entity, a null pointer is mapped to an empty string so it can be
    // compared with the row's "".
    const CountryEntity* entity = book.entityOf(got);
    EXPECT_EQ(entity != nullptr ? entity->name : std::string(), want.entity);
    // In the packaged file, known() agrees with a nonzero dxcc. AppliesEveryOverride builds a book
    // where it does not.
    EXPECT_EQ(got.known(), want.dxcc != 0);
  }
}

// cty.dat says the same as cty.csv: every entity, and every call of the table.
TEST_F(PackagedCountryBook, DatLayoutReadsAsTheCsv) {
  // The second layout is read from a fixed system path, and the assertion ends the test if that
  // file cannot be loaded.
  CountryBook dat;
  const std::string path = "/usr/share/hamradio-files/cty.dat";
  // The streamed message runs only when the assertion fails, so the load is repeated just to
  // produce the failure text.
  ASSERT_TRUE(CountryBook::load(path, dat)) << CountryBook::load(path, dat).text();
  const CountryBook& csv = packagedBook();
  EXPECT_EQ(dat.version(), csv.version());
  // The entity lists are compared index by index. Both layouts must therefore yield the same count
  // in the same order.
  ASSERT_EQ(dat.entities().size(), csv.entities().size());
  for (std::size_t i = 0; i < csv.entities().size(); ++i) {
    const CountryEntity& a = csv.entities()[i];
    const CountryEntity& b = dat.entities()[i];
    SCOPED_TRACE(a.prefix);
    EXPECT_EQ(b.prefix, a.prefix);
    EXPECT_FALSE(b.name.empty());  // a few names are worded differently in the two layouts
    EXPECT_EQ(b.dxcc, a.dxcc);
    EXPECT_EQ(b.starred, a.starred);
    EXPECT_EQ(b.cqZone, a.cqZone);
    EXPECT_EQ(b.ituZone, a.ituZone);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so both parsers must turn the
    // same text into the same double, including the sign flip.
    EXPECT_DOUBLE_EQ(b.longitude, a.longitude);
    EXPECT_DOUBLE_EQ(b.utcOffset, a.utcOffset);
  }
  // For the dat book only the number and the CQ zone of each row are rechecked. Continent and
  // names are left to the csv run.
  for (const Resolution& want : kResolutions) {
    SCOPED_TRACE(want.call);
    EXPECT_EQ(dat.resolve(want.call).dxcc, want.dxcc);
    EXPECT_EQ(dat.resolve(want.call).cqZone, want.cq);
  }
}

// The file's facts as the book keeps them: version, east-positive longitude, local time.
TEST_F(PackagedCountryBook, KeepsVersionPositionAndTime) {
  const CountryBook& book = packagedBook();
  // The version is "VER" followed by eight characters, giving 11 in all. This is the same shape as
  // the =VER entry in the small csv fixture further down.
  EXPECT_EQ(book.version().substr(0, 3), "VER");
  EXPECT_EQ(book.version().size(), 11u);
  // This count includes the '*' entities. The distinct numbers of the others are counted
  // separately in EveryEntityHasARussianName.
  EXPECT_EQ(book.entities().size(), 346u);
  const CallInfo moscow = book.resolve("UA3ABC");
  // The book negates the file's longitude. The file's -41.37 becomes +41.37, which is east
  // positive.
  EXPECT_NEAR(moscow.longitude, 41.37, 0.01);  // the file writes -41.37: west positive
  // The UTC offset is negated the same way. The file's -9.0 becomes +9.0 local time ahead of UTC.
  EXPECT_NEAR(book.resolve("JA1ABC").utcOffset, 9.0, 0.01);  // the file writes -9.0
  // Hawaii checks the flip from the other side: a far western longitude and an offset of -10
  // hours.
  const CallInfo hawaii = book.resolve("KH6ABC");
  EXPECT_LT(hawaii.longitude, -150);
  EXPECT_NEAR(hawaii.utcOffset, -10.0, 0.01);
}

// Every current entity of the file has a Russian name; the '*' entities have their own.
TEST_F(PackagedCountryBook, EveryEntityHasARussianName) {
  // Only non-starred entities add their number, because '*' entities reuse their parent's number
  // (rule 7) and would not add a new one.
  std::set<int> numbers;
  for (const CountryEntity& entity : packagedBook().entities()) {
    SCOPED_TRACE(entity.prefix);
    // Looking up by entity gives a '*' entity its own name. Looking up by number gives the
    // parent's name.
    const char* russian = entityNameRussian(entity);
    ASSERT_NE(russian, nullptr);
    EXPECT_GT(std::string(russian).size(), 2u);
    if (!entity.starred) {
      numbers.insert(entity.dxcc);
      // The program's own prefix table must map every non-starred primary prefix to the number the
      // file gives it.
      EXPECT_EQ(dxccOfPrimaryPrefix(entity.prefix, false), entity.dxcc);
      // STREQ compares the texts and not the pointers, so the two lookups may return different
      // pointers to equal strings.
      EXPECT_STREQ(entityNameRussian(entity.dxcc), russian);
    }
  }
  EXPECT_EQ(numbers.size(), 340u);
  EXPECT_STREQ(entityNameRussian(54), "Европейская Россия");
  EXPECT_STREQ(entityNameRussian(248), "Италия");
  // STREQ with nullptr passes only when the lookup also returns null. Numbers 0 and 999 must
  // therefore have no name at all.
  EXPECT_STREQ(entityNameRussian(0), nullptr);
  EXPECT_STREQ(entityNameRussian(999), nullptr);
  const CountryBook& book = packagedBook();
  // IT9 resolves to the starred Sicily entity, whose name differs from the one stored for its
  // parent number 248.
  EXPECT_STREQ(entityNameRussian(*book.entityOf(book.resolve("IT9ABC"))), "Сицилия");
}

// A small file in each layout: the prefixes' own overrides, the version entry, and a dat
// entity whose primary prefix the program does not know.
TEST(CountryFile, AppliesEveryOverride) {
  // The csv fields are prefix, name, number, continent, CQ, ITU, latitude, longitude and offset,
  // followed by a prefix list ending in ';'. The last two numeric fields are negated on load. The
  // =DA0XYZ entry overrides (cq), [itu], <lat/lon>, {continent} and ~offset~. For example, its
  // <-75.5/-120.25> gives latitude -75.5 and longitude 120.25. Its ~3.5~ gives -3.5, so the
  // overrides are flipped too. A leading '*' marks TA1 as starred.
  const std::string csv =
      "DL,Fed. Rep. of Germany,230,EU,14,28,51.00,-10.00,-1.0,DL DA =DA0XYZ(40)[75]<-75.5/-120.25>"
      "{AN}~3.5~ DB(15)[29];\r\n"
      "*TA1,European Turkey,390,EU,20,39,41.02,-28.97,-2.0,TA1 =VER20991231;\r\n";
  // Dat header fields are name, CQ, ITU, continent, latitude, longitude, offset and primary
  // prefix, each ending in ':'. Indented, comma-separated prefix lines follow until ';'. No number
  // field is present.
  const std::string dat =
      "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
      "    DL,DA,=DA0XYZ(40)[75]<-75.5/-120.25>{AN}~3.5~,\n"
      "    DB(15)[29];\n"
      "Nowhere Land:             1:  1:  NA:   10.00:   20.00:    5.0:  Q9X:\n"
      "    Q9;\n";
  // Both layouts must give identical results for the same content, so one set of expectations is
  // run over each.
  for (const std::string& text : {csv, dat}) {
    SCOPED_TRACE(text);
    CountryBook book;
    // The second argument is only a source name for messages. RefusesDamagedFilesNamingTheLine
    // shows it returned as args()[0].
    const Result r = CountryBook::parse(text, "fixture", book);
    ASSERT_TRUE(r) << r.text();
    const CallInfo station = book.resolve("DA0XYZ");
    EXPECT_EQ(station.dxcc, 230);
    EXPECT_EQ(station.cqZone, 40);
    EXPECT_EQ(station.ituZone, 75);
    EXPECT_EQ(station.continent, "AN");
    EXPECT_NEAR(station.latitude, -75.5, 1e-4);
    EXPECT_NEAR(station.longitude, 120.25, 1e-4);
    EXPECT_NEAR(station.utcOffset, -3.5, 1e-4);
    // A plain call falls back to the entity line. Longitude -10.00 and offset -1.0 there come back
    // as 10.0 and 1.0.
    const CallInfo plain = book.resolve("DL1ABC");
    EXPECT_EQ(plain.cqZone, 14);
    EXPECT_NEAR(plain.longitude, 10.0, 1e-4);
    EXPECT_NEAR(plain.utcOffset, 1.0, 1e-4);
    // DB carries its own (15), so it beats the entity's CQ 14 for every call under that prefix.
    EXPECT_EQ(book.resolve("DB1ABC").cqZone, 15);
  }
  CountryBook book;
  ASSERT_TRUE(CountryBook::parse(csv, "fixture", book));
  EXPECT_EQ(book.version(), "VER20991231");
  // The =VER entry sets version() but is not kept as a resolvable exact call.
  EXPECT_EQ(book.resolve("VER20991231").dxcc, 0);  // the version entry is no station
  EXPECT_EQ(book.resolve("TA1AB").dxcc, 390);
  // Index 1 is the TA1 line, whose leading '*' sets starred.
  EXPECT_TRUE(book.entities()[1].starred);
  ASSERT_TRUE(CountryBook::parse(dat, "fixture", book));
  // The dat layout has no number field, so the number has to come from the program's table. Q9X is
  // not in that table, which leaves 0.
  EXPECT_EQ(book.resolve("Q9AB").dxcc, 0);  // a prefix the program's table does not know
  // known() reports that an entity was found, even when its number is 0.
  EXPECT_TRUE(book.resolve("Q9AB").known());
  EXPECT_EQ(book.entityOf(book.resolve("Q9AB"))->name, "Nowhere Land");
}

// A damaged or foreign file is refused whole, and the result names the line and the fault.
TEST(CountryFile, RefusesDamagedFilesNamingTheLine) {
  // One valid csv line. Most cases add a bad second line, so "2" is the line they expect. The NUL
  // case stays intact only because its std::string is built with an explicit length. The oversize
  // case is this line plus kMaxFileBytes bytes, which puts it just past the limit.
  const std::string good = "DL,Germany,230,EU,14,28,51.00,-10.00,-1.0,DL;\n";
  const struct {
    const char* what;
    std::string text;
    MessageCode code;
    const char* line;  // "" when the fault is the file's, not a line's
  } cases[] = {
      {"empty", "", MessageCode::CountryFileForeign, ""},
      {"foreign text", "hello, world\n", MessageCode::CountryFileForeign, ""},
      {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0", 9), MessageCode::CountryFileForeign,
       ""},
      {"field missing", good + "F,France,227,EU,14,27,46.00,-2.00,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"field too many", good + "F,France,227,EU,14,27,46.00,-2.00,-1.0,x,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"cq zone 41", good + "F,France,227,EU,41,27,46.00,-2.00,-1.0,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"itu zone 0", good + "F,France,227,EU,14,0,46.00,-2.00,-1.0,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"latitude 91", good + "F,France,227,EU,14,27,91.00,-2.00,-1.0,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"longitude text", good + "F,France,227,EU,14,27,46.00,west,-1.0,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"dxcc 0", good + "F,France,0,EU,14,27,46.00,-2.00,-1.0,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"continent", good + "F,France,227,XX,14,27,46.00,-2.00,-1.0,F;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"no semicolon", good + "F,France,227,EU,14,27,46.00,-2.00,-1.0,F\n",
       MessageCode::CountryFileBadLine, "2"},
      {"bad prefix", good + "F,France,227,EU,14,27,46.00,-2.00,-1.0,F F$X;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"unclosed zone", good + "F,France,227,EU,14,27,46.00,-2.00,-1.0,F =F5ABC(14;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"override out of range", good + "F,France,227,EU,14,27,46.00,-2.00,-1.0,F<95/0>;\n",
       MessageCode::CountryFileBadLine, "2"},
      {"long prefix", good + "F,France,227,EU,14,27,46.00,-2.00,-1.0," + std::string(30, 'F') +
                          ";\n",
       MessageCode::CountryFileBadLine, "2"},
      {"nul in a line", good + good + std::string("F,Fr\0nce,227,EU,14,27,46,-2,-1,F;\n", 34),
       MessageCode::CountryFileBadLine, "3"},
      {"dat cut short", "Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n    DL,DA,\n",
       MessageCode::CountryFileBadLine, "1"},
      {"dat header short",
       "Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n  DL;\nFrance: 14: 27: EU: 46:\n F;\n",
       MessageCode::CountryFileBadLine, "3"},
      {"dat bad zone on line 4",
       "Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n  DL;\n\nFrance: 14: 99: EU: 46.0: "
       "-2.0: -1.0: F:\n F;\n",
       MessageCode::CountryFileBadLine, "4"},
      {"too large", good + std::string(CountryBook::kMaxFileBytes, 'x'),
       MessageCode::CountryFileTooLarge, ""},
  };
  // A fresh book is used for each case, so the emptiness check below reflects only this parse.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CountryBook book;
    // The path is never opened. It only names the source in the result's arguments and text.
    const Result r = CountryBook::parse(c.text, "/data/cty.csv", book);
    EXPECT_EQ(r.code(), c.code) << r.text();
    // Refusal is all or nothing: even the valid first line must not be kept.
    EXPECT_TRUE(book.empty());
    EXPECT_EQ(book.resolve("DL1ABC").dxcc, 0);
    // args()[0] is the source name and args()[1] is the line number as text. File-wide faults
    // check only the first.
    ASSERT_FALSE(r.args().empty());
    EXPECT_EQ(r.args()[0], "/data/cty.csv");
    EXPECT_NE(r.text().find("/data/cty.csv"), std::string::npos);
    if (*c.line != '\0') {
      EXPECT_EQ(r.args()[1], c.line);
    }
  }
  CountryBook book;
  // A path that cannot be read gives a different code from a file that is damaged.
  const Result missing = CountryBook::load("/nonexistent/cty.csv", book);
  EXPECT_EQ(missing.code(), MessageCode::CountryFileNotRead);
  // The message text is Russian, and it is matched here by substring.
  EXPECT_NE(missing.text().find("файл не найден"), std::string::npos);
}

// wpxPrefix() drops suffixes such as /P, /M, /MM, /AM and /QRP, and otherwise the shorter part
// names the prefix. A prefix without a digit gets 0, so PA/N8BJQ gives PA0. A lone area digit
// replaces the call's digit, so K1TEO/8 gives K8. All digits are kept, so LY1000A gives LY1000.
// Input is upper-cased, and text that is no callsign gives "".
TEST(WpxPrefix, FollowsTheContestRules) {
  const struct {
    const char* call;
    const char* wpx;
  } cases[] = {
      {"N8BJQ", "N8"},       {"WD8ABC", "WD8"},    {"N8BJQ/KH9", "KH9"}, {"KH9/N8BJQ", "KH9"},
      {"PA/N8BJQ", "PA0"},   {"N8BJQ/PA", "PA0"},  {"XEFTJW", "XE0"},    {"K1TEO/8", "K8"},
      {"N8BJQ/MM", "N8"},    {"N8BJQ/P", "N8"},    {"N8BJQ/M", "N8"},    {"N8BJQ/QRP", "N8"},
      {"LY1000A", "LY1000"}, {"2E0ABC", "2E0"},    {"3D2AG/P", "3D2"},   {"F/G3ABC/P", "F0"},
      {"ua9faa", "UA9"},     {"W1AW/VP2E", "VP2"}, {"/MM", ""},          {"", ""},
      {"UA3 ABC", ""},       {"12345", ""},        {"N8BJQ//P", ""},     {"OH2AM/AM", "OH2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(wpxPrefix(c.call), c.wpx);
  }
}

}  // namespace
}  // namespace jurnal
