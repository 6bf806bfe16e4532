// The base call a callbook is asked for.
#include "core/callbook/callbookentry.h"

#include "core/text/asciitext.h"

namespace jurnal {

std::string callbookBaseCall(std::string_view text) {
  const std::string_view call = trimBlanks(text);
  std::string best;
  std::size_t from = 0;
  while (from <= call.size()) {
    std::size_t to = call.find('/', from);
    if (to == std::string_view::npos) to = call.size();
    const std::string_view part = call.substr(from, to - from);
    bool digit = false, letter = false, clean = true;
    for (const char c : part) {
      if (c >= '0' && c <= '9') {
        digit = true;
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        letter = true;
      } else {
        clean = false;
      }
    }
    if (clean && digit && letter && part.size() > best.size()) best = std::string(part);
    from = to + 1;
  }
  return upperAscii(best);
}

}  // namespace jurnal
