// The UTF-8 check and the decision of a file's encoding.
#include "core/text/utf8check.h"

#include "core/text/blockreader.h"

namespace jurnal {

bool Utf8Check::feed(std::string_view bytes) {
  if (!m_valid) return false;
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80 && !m_decoder.pending()) continue;  // ASCII, the common case
    if (m_decoder.cuts(b) || m_decoder.feed(b) == Utf8Decoder::Step::Invalid)
      return m_valid = false;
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
