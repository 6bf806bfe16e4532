// The transliteration table: the upper half of Windows-1251, byte by byte.
#include "core/text/transliteration.h"

#include "core/text/win1251.h"

namespace jurnal {
namespace {

// 0x80..0xFF. Russian letters by the passport scheme (ICAO Doc 9303); Ukrainian and
// Belarusian Є IE, І I, Ї I, Ґ G, Ў U; the Serbian and Macedonian letters by their Latin
// spelling; quotes, dashes and the like by their ASCII look-alikes. "" for characters that
// have none (written '?').
constexpr const char* kUpper[128] = {
    "DJ",  "GJ",   ",",  "gj", "\"", "...", "+",   "++",
    "EUR", "%o",   "LJ", "<",  "NJ", "KJ",  "C",   "DZ",  // 80
    "dj",  "'",    "'",  "\"", "\"", "*",   "-",   "-",
    "",    "TM",   "lj", ">",  "nj", "kj",  "c",   "dz",  // 90
    " ",   "U",    "u",  "J",  "",   "G",   "|",   "S",
    "E",   "(c)",  "IE", "\"", "-",  "-",   "(R)", "I",  // A0
    "o",   "+-",   "I",  "i",  "g",  "u",   "P",   ".",
    "e",   "N",    "ie", "\"", "j",  "DZ",  "dz",  "i",  // B0
    "A",   "B",    "V",  "G",  "D",  "E",   "ZH",  "Z",
    "I",   "I",    "K",  "L",  "M",  "N",   "O",   "P",  // C0 А..П
    "R",   "S",    "T",  "U",  "F",  "KH",  "TS",  "CH",
    "SH",  "SHCH", "IE", "Y",  "",   "E",   "IU",  "IA",  // D0 Р..Я
    "a",   "b",    "v",  "g",  "d",  "e",   "zh",  "z",
    "i",   "i",    "k",  "l",  "m",  "n",   "o",   "p",  // E0 а..п
    "r",   "s",    "t",  "u",  "f",  "kh",  "ts",  "ch",
    "sh",  "shch", "ie", "y",  "",   "e",   "iu",  "ia",  // F0 р..я
};

// Letter case of every byte of the page, from the upper-casing table.
struct Cases {
  bool upper[256] = {};
  bool lower[256] = {};
  Cases() {
    for (unsigned c = 0; c < 256; ++c) {
      const unsigned char u = static_cast<unsigned char>(upperCp1251(static_cast<char>(c)));
      if (u != c) {
        lower[c] = true;
        upper[u] = true;
      }
    }
  }
};

const Cases& cases() {
  static const Cases kTable;
  return kTable;
}

}  // namespace

void transliterateCp1251(std::string_view text, std::string& out) {
  // At most four letters a character (ЩSHCH): written in place, then cut to what was written.
  out.resize(text.size() * 4);
  char* o = out.data();
  const Cases& k = cases();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      *o++ = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
      continue;
    }
    const char* latin = kUpper[c - 0x80];
    if (!*latin) {
      // The soft sign has no letter; every other character without one is marked.
      if (c != 0xDC && c != 0xFC) *o++ = '?';
      continue;
    }
    if (latin[1] == 0 || !k.upper[c]) {
      while (*latin) *o++ = *latin++;
      continue;
    }
    // A capital spelt with several letters: all capitals when the word around it is.
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const unsigned char prev = i > 0 ? static_cast<unsigned char>(text[i - 1]) : 0;
    const bool caps = k.upper[next] || (!k.lower[next] && k.upper[prev]);
    *o++ = latin[0];
    for (const char* p = latin + 1; *p; ++p) *o++ = caps ? *p : static_cast<char>(*p + ('a' - 'A'));
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

void transliterate(std::string_view utf8, std::string& out) {
  // Decoded to Windows-1251 first, so that the one table serves both.
  transliterateCp1251(utf8ToCp1251(utf8), out);
}

std::string transliterate(std::string_view utf8) {
  std::string out;
  transliterate(utf8, out);
  return out;
}

bool isPrintableAscii(std::string_view text, bool multiline) {
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F) continue;
    if (multiline && (c == '\r' || c == '\n')) continue;
    return false;
  }
  return true;
}

}  // namespace jurnal
