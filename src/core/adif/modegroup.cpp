// The groups of ADIF modes.
#include "core/adif/modegroup.h"

#include <string>

#include "core/text/asciitext.h"

namespace jurnal {

ModeGroup modeGroupOf(std::string_view mode) {
  mode = trimBlanks(mode);
  if (mode.empty()) return ModeGroup::Unknown;
  const std::string m = upperAscii(mode);
  if (m == "CW") return ModeGroup::Cw;
  static constexpr std::string_view kPhone[] = {
      "SSB", "USB", "LSB", "AM", "FM", "DIGITALVOICE", "C4FM", "DSTAR", "DMR", "FREEDV", "M17"};
  for (std::string_view p : kPhone)
    if (m == p) return ModeGroup::Phone;
  return ModeGroup::Data;
}

}  // namespace jurnal
