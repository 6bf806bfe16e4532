// Whether bytes are valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF):
// how the ADIF readers tell a UTF-8 file from a Windows-1251 one.
#pragma once

#include <string_view>

namespace jurnal {

class BlockReader;

// Bytes that are valid UTF-8 throughout, checked in pieces: feed() returns false from the first
// invalid sequence on; finish() also fails on a sequence cut off at the end.
class Utf8Check {
 public:
  bool feed(std::string_view bytes);
  bool finish() const { return m_valid && m_need == 0; }
  bool valid() const { return m_valid; }

 private:
  int m_need = 0;         // continuation bytes still expected
  unsigned m_low = 0x80;  // range allowed for the next continuation byte
  unsigned m_high = 0xBF;
  bool m_valid = true;
};

// Reads `in` to its end (or its first invalid byte) and back to its start: true when it is valid
// UTF-8 throughout. A byte-order mark is then skipped.
bool readsAsUtf8(BlockReader& in);

}  // namespace jurnal
