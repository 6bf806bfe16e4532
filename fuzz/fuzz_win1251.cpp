// Fuzz target: Windows-1251 text to UTF-8 and back. Every byte string survives the round trip
// through UTF-8 unchanged; any byte string read as UTF-8 gives at most one Windows-1251 byte per
// input byte, and that result survives its own round trip; upper-casing keeps the length and
// is idempotent.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/win1251.h"
#include "fuzzsupport.h"

using namespace jurnal;
using jurnal::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string utf8 = cp1251ToUtf8(bytes);
  check(utf8ToCp1251(utf8) == bytes);
  std::string reused = "stale";
  cp1251ToUtf8(bytes, reused);
  check(reused == utf8);

  const std::string text = utf8ToCp1251(bytes);
  check(text.size() <= bytes.size());
  check(utf8ToCp1251(cp1251ToUtf8(text)) == text);

  const std::string upper = upperCp1251(bytes);
  check(upper.size() == bytes.size() && upperCp1251(upper) == upper);
  for (std::size_t i = 0; i < size; ++i) check(upperCp1251(bytes[i]) == upper[i]);
  return 0;
}
