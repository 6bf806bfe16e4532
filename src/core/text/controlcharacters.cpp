// Blanking the control characters of a contact's texts.
#include "core/text/controlcharacters.h"

#include <cstddef>

namespace jurnal {
namespace {

template <std::size_t N>
bool blankField(char (&field)[N]) {
  bool replaced = false;
  for (char& c : field) {
    if (static_cast<unsigned char>(c) < 0x20) {
      c = ' ';
      replaced = true;
    }
  }
  return replaced;
}

}  // namespace

bool blankControlCharacters(JurnalRecord& r) {
  // Every field is visited, whatever the earlier ones held.
  const bool found[] = {blankField(r.radio),        blankField(r.rss),    blankField(r.rsr),
                        blankField(r.qth),          blankField(r.diplom), blankField(r.remarks),
                        blankField(r.operatorName), blankField(r.qslRes), blankField(r.qlsSend)};
  for (const bool f : found)
    if (f) return true;
  return false;
}

}  // namespace jurnal
