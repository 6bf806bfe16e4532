// Whether bytes are valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF):
// how the ADIF readers and the text import tell a UTF-8 file from a Windows-1251 one.
#pragma once

#include <string_view>

#include "core/text/utf8decoder.h"

namespace jurnal {

class BlockReader;

// Bytes checked for UTF-8 in pieces. Two answers: valid() when nothing read so far is invalid
// (a character may still be cut off at the end, as in a window of a longer text), finish() when
// the bytes are valid UTF-8 as a whole. feed() returns false from the first invalid sequence on.
class Utf8Check {
 public:
  bool feed(std::string_view bytes);
  bool valid() const { return m_valid; }
  bool finish() const { return m_valid && !m_decoder.pending(); }

 private:
  Utf8Decoder m_decoder;
  bool m_valid = true;
};

// Reads `in` to its end (or its first invalid byte) and back to its start: true when it is valid
// UTF-8 throughout. A byte-order mark is then skipped.
bool readsAsUtf8(BlockReader& in);

}  // namespace jurnal
