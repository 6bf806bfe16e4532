// Windows-1251 tables: the upper half (0x80..0xFF) as code points; the lower half is ASCII.
#include "core/text/win1251.h"

#include <array>
#include <cstdint>

namespace jurnal {
namespace {

constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98 (0x98 undefined)
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0 А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // ..Я
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0 а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // ..я
};

// Lower-case letters of the upper half that are not in the а..я run, with their capitals.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kOtherCases = {{
    {0x90, 0x80},
    {0x83, 0x81},
    {0x9A, 0x8A},
    {0x9C, 0x8C},
    {0x9D, 0x8D},
    {0x9E, 0x8E},
    {0x9F, 0x8F},
    {0xA2, 0xA1},
    {0xBC, 0xA3},
    {0xB4, 0xA5},
    {0xB8, 0xA8},
    {0xBA, 0xAA},
    {0xB3, 0xB2},
    {0xBF, 0xAF},
    {0xBE, 0xBD},
}};

}  // namespace

char32_t cp1251ToUnicode(unsigned char byte) {
  return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

char unicodeToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

std::string cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  cp1251ToUtf8(cp1251, out);
  return out;
}

void cp1251ToUtf8(std::string_view cp1251, std::string& out) {
  // The UTF-8 bytes of every Windows-1251 byte (at most three), made once: a contact is
  // converted ten fields at a time on every write, so the conversion is a table copy.
  struct Encoded {
    std::array<char, 3> bytes{};
    std::uint8_t size = 0;
  };
  static const std::array<Encoded, 256> kTable = [] {
    std::array<Encoded, 256> t{};
    for (int b = 0; b < 256; ++b) {
      std::string one;
      appendUtf8(one, cp1251ToUnicode(static_cast<unsigned char>(b)));
      t[b].size = static_cast<std::uint8_t>(one.size());
      for (std::size_t k = 0; k < one.size(); ++k) t[b].bytes[k] = one[k];
    }
    return t;
  }();
  out.resize(cp1251.size() * 3);
  char* to = out.data();
  for (const char c : cp1251) {
    const Encoded& e = kTable[static_cast<unsigned char>(c)];
    to[0] = e.bytes[0];
    to[1] = e.bytes[1];
    to[2] = e.bytes[2];
    to += e.size;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  Utf8Decoder decoder;
  const auto put = [&out](char c) { out.push_back(c); };
  for (char c : utf8) utf8ByteToCp1251(decoder, static_cast<unsigned char>(c), put);
  if (decoder.pending()) out.push_back('?');
  return out;
}

char upperCp1251(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b >= 0xE0) return static_cast<char>(b - 32);
  if (b >= 0x80) {
    for (auto [lower, upper] : kOtherCases) {
      if (lower == b) return static_cast<char>(upper);
    }
  }
  return c;
}

std::string upperCp1251(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperCp1251(c);
  return out;
}

}  // namespace jurnal
