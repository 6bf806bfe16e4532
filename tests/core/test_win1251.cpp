// Windows-1251 text: the code page table, UTF-8 at the edges (and its check) and upper-casing
// with Cyrillic.
#include <gtest/gtest.h>

#include <string>

#include "core/jurnaltxt/textimport.h"
#include "core/text/fixedtext.h"
#include "core/text/utf8check.h"
#include "core/text/win1251.h"

using namespace jurnal;

TEST(Win1251, EveryByteSurvivesUtf8RoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = cp1251ToUtf8(all);
  EXPECT_EQ(utf8ToCp1251(utf8), all);
  // Each byte on its own, and each maps to a distinct code point.
  std::u32string seen;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char c = static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(std::string(1, c))), std::string(1, c));
    const char32_t cp = cp1251ToUnicode(static_cast<unsigned char>(b));
    EXPECT_EQ(seen.find(cp), std::u32string::npos);
    seen.push_back(cp);
    EXPECT_EQ(unicodeToCp1251(cp), c);
  }
}

TEST(Win1251, SelectedCodePoints) {
  const struct {
    unsigned char byte;
    char32_t cp;
  } cases[] = {
      {0x41, U'A'}, {0xC0, U'А'}, {0xDF, U'Я'}, {0xE0, U'а'},   {0xFF, U'я'},   {0xA8, U'Ё'},
      {0xB8, U'ё'}, {0xB9, U'№'}, {0x88, U'€'}, {0x96, U'–'},   {0xA0, 0x00A0}, {0xAB, U'«'},
      {0xBB, U'»'}, {0xB2, U'І'}, {0xA5, U'Ґ'}, {0x98, 0x0098},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(cp1251ToUnicode(c.byte), c.cp);
    EXPECT_EQ(static_cast<unsigned char>(unicodeToCp1251(c.cp)), c.byte);
  }
  EXPECT_EQ(cp1251ToUtf8("\xC6\xF3\xF0\xED\xE0\xEB \xEE\xEF\xE5\xF0\xE0\xF2\xEE\xF0\xE0"),
            "Журнал оператора");
  EXPECT_EQ(utf8ToCp1251("Журнал оператора"),
            "\xC6\xF3\xF0\xED\xE0\xEB \xEE\xEF\xE5\xF0\xE0\xF2\xEE\xF0\xE0");
}

TEST(Win1251, CharactersOutsideThePageAndInvalidUtf8BecomeQuestionMarks) {
  const struct {
    const char* name;
    std::string utf8;
    std::string cp1251;
  } cases[] = {
      {"e acute", "caf\xC3\xA9", "caf?"},
      {"CJK", "\xE4\xB8\xAD", "?"},
      {"emoji",
       "a\xF0\x9F\x93\xBB"
       "b",
       "a?b"},
      {"lone continuation",
       "a\x80"
       "b",
       "a?b"},
      {"invalid lead", "\xFF\xFE", "??"},
      {"cut sequence at end", "a\xD0", "a?"},
      {"cut sequence then ASCII",
       "\xD0"
       "A",
       "?A"},
      {"overlong NUL",
       std::string("a\xC0\x80"
                   "b"),
       "a?b"},
      {"overlong slash", "\xE0\x80\xAF", "?"},
      {"overlong A", "\xC1\x81", "?"},
      {"surrogate", "\xED\xA0\x80", "?"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?"},
      {"three-byte character cut after two, then ASCII", "\xE4\xB8Z", "?Z"},
      {"two leads in a row", "\xD0\xD0\x9C", "?\xCC"},
      {"four-byte lead past U+10FFFF", "\xF5\x80\x80\x80", "?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8ToCp1251(c.utf8), c.cp1251);
    // The same in a jurnal.txt line that its byte order mark declares UTF-8, but for a character
    // cut off by the end of the text: there the end of the field drops it with the field.
    if (c.utf8.back() == '\xD0') continue;
    const std::string line = "\xEF\xBB\xBF" + c.utf8 + "\n";
    TextImport reader{std::string_view(line)};
    TxtRecord record;
    ASSERT_TRUE(reader.next(record));
    EXPECT_EQ(fieldText(record.date), c.cp1251);
  }
}

TEST(Win1251, UpperCaseCoversCyrillic) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\xE0\xE1\xE2", "\xC0\xC1\xC2"},                  // абв -> АБВ
      {"\xFF", "\xDF"},                                  // я -> Я
      {"\xB8", "\xA8"},                                  // ё -> Ё
      {"\xA8\xC0\xDF", "\xA8\xC0\xDF"},                  // capitals stay
      {"\xB3\xBF\xBA\xB4\xA2", "\xB2\xAF\xAA\xA5\xA1"},  // і ї є ґ ў
      {"\x9A\x90", "\x8A\x80"},                          // љ ђ
      {"ua3abc/mm", "UA3ABC/MM"},
      {"0123456789 -/.,#", "0123456789 -/.,#"},
      {"\xB9\xAB\xBB\x96", "\xB9\xAB\xBB\x96"},  // № « » – have no case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(upperCp1251(std::string_view(c.in)), c.out);
  }
  // Every lower-case letter of the page has a different capital that itself stays put.
  for (int b = 0; b < 256; ++b) {
    const char up = upperCp1251(static_cast<char>(b));
    EXPECT_EQ(upperCp1251(up), up) << b;
  }
}

// The check that decides a file's encoding: valid() allows a character cut off at the end (a
// window of a longer text), finish() does not; the answer does not depend on where the bytes
// are split into pieces.
TEST(Utf8Check, ValidSoFarAndValidAsAWhole) {
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
    bool whole;
  } cases[] = {
      {"ASCII", "CQ DX", true, true},
      {"Cyrillic and an emoji", "\xD0\x9C\xD0\xB8\xD1\x80 \xF0\x9F\x93\xBB", true, true},
      {"cut off at the end", "ab\xE2\x82", true, false},
      {"cut short inside",
       "\xE2\x82"
       "ab",
       false, false},
      {"overlong slash", "\xE0\x80\xAF", false, false},
      {"surrogate", "\xED\xA0\x80", false, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, false},
      {"Windows-1251 Cyrillic", "\xCC\xEE\xF1\xEA\xE2\xE0", false, false},
  };
  for (const auto& c : cases) {
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
      SCOPED_TRACE(std::string(c.name) + ", split at " + std::to_string(split));
      Utf8Check check;
      check.feed(std::string_view(c.bytes).substr(0, split));
      check.feed(std::string_view(c.bytes).substr(split));
      EXPECT_EQ(check.valid(), c.valid);
      EXPECT_EQ(check.finish(), c.whole);
    }
  }
}
