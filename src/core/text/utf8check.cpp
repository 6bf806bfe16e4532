// The UTF-8 check and the decision of a file's encoding.
#include "core/text/utf8check.h"

#include "core/text/blockreader.h"

namespace jurnal {

bool Utf8Check::feed(std::string_view bytes) {
  if (!m_valid) return false;
  for (char ch : bytes) {
    const unsigned c = static_cast<unsigned char>(ch);
    if (m_need > 0) {
      if (c < m_low || c > m_high) return m_valid = false;
      --m_need;
      m_low = 0x80;
      m_high = 0xBF;
      continue;
    }
    if (c < 0x80) continue;
    if (c >= 0xC2 && c <= 0xDF) {
      m_need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      m_need = 2;
      if (c == 0xE0) m_low = 0xA0;   // no overlong forms
      if (c == 0xED) m_high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      m_need = 3;
      if (c == 0xF0) m_low = 0x90;
      if (c == 0xF4) m_high = 0x8F;
    } else {
      return m_valid = false;
    }
  }
  return true;
}

bool readsAsUtf8(BlockReader& in) {
  // One pass over the file before its records: a Windows-1251 file shows itself at its first
  // letter of Cyrillic, a UTF-8 one is read to its end (a fraction of the time of an import).
  Utf8Check check;
  for (;;) {
    const std::string_view d = in.ahead(BlockReader::kBlock);
    if (d.empty() || !check.feed(d)) break;
    in.skip(d.size());
  }
  const bool utf8 = check.finish();
  in.rewind();
  const std::string_view bom = in.ahead(3);
  if (utf8 && bom.size() >= 3 && bom.substr(0, 3) == "\xEF\xBB\xBF") in.skip(3);
  return utf8;
}

}  // namespace jurnal
