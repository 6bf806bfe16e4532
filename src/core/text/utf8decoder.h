// UTF-8 decoded one byte at a time, and code points encoded: the one place that knows its lead
// and continuation bytes and which sequences stand for a character.
#pragma once

#include <string>

namespace jurnal {

class Utf8Decoder {
 public:
  enum class Step {
    More,       // the byte begins or continues a character
    Character,  // codePoint() is the character just completed (ASCII included)
    Invalid,    // the bytes since the last step make no character
  };

  // Bytes of the sequence `lead` begins: 1 for ASCII, 2 to 4 for a lead byte, 0 for a
  // continuation byte or a byte that never stands in UTF-8 (F8 to FF).
  static int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return 0;
  }
  static bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

  // Whether `byte` cuts short the character being put together (no continuation byte where one
  // is due): feed() then drops what came of it and starts anew with `byte`.
  bool cuts(unsigned char byte) const { return m_pending > 0 && !isContinuation(byte); }

  // Takes the next byte. A completed sequence that is an overlong form (C0 80 for NUL), a
  // surrogate or beyond U+10FFFF is Invalid as a whole, as is a continuation byte that follows
  // no lead byte and a byte that never stands in UTF-8. An overlong form read as its character
  // would smuggle control characters and separators past checks made on the UTF-8 text.
  Step feed(unsigned char byte) {
    if (isContinuation(byte)) {
      if (m_pending == 0) return Step::Invalid;
      m_codePoint = (m_codePoint << 6) | (byte & 0x3Fu);
      if (--m_pending > 0) return Step::More;
      const bool surrogate = m_codePoint >= 0xD800 && m_codePoint <= 0xDFFF;
      return m_codePoint >= m_minimum && m_codePoint <= 0x10FFFF && !surrogate ? Step::Character
                                                                               : Step::Invalid;
    }
    m_pending = 0;
    const int length = sequenceLength(byte);
    if (length == 0) return Step::Invalid;
    if (length == 1) {
      m_codePoint = byte;
      return Step::Character;
    }
    static constexpr unsigned kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    m_codePoint = byte & kLeadBits[length];
    m_minimum = kMinimum[length];
    m_pending = length - 1;
    return Step::More;
  }

  char32_t codePoint() const { return m_codePoint; }
  // A character is begun and not yet complete.
  bool pending() const { return m_pending > 0; }
  void reset() { m_pending = 0; }

 private:
  char32_t m_codePoint = 0;
  char32_t m_minimum = 0;
  int m_pending = 0;  // continuation bytes still due
};

// Appends the UTF-8 bytes of a code point (U+10FFFF at the most).
inline void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace jurnal
