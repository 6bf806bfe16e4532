// The groups of ADIF modes.
#include "core/adif/modegroup.h"

#include <string>

namespace jurnal {

ModeGroup modeGroupOf(std::string_view mode) {
  while (!mode.empty() && (mode.front() == ' ' || mode.front() == '\t')) mode.remove_prefix(1);
  while (!mode.empty() && (mode.back() == ' ' || mode.back() == '\t')) mode.remove_suffix(1);
  if (mode.empty()) return ModeGroup::Unknown;
  std::string m(mode);
  for (char& c : m)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (m == "CW") return ModeGroup::Cw;
  static constexpr std::string_view kPhone[] = {
      "SSB", "USB", "LSB", "AM", "FM", "DIGITALVOICE", "C4FM", "DSTAR", "DMR", "FREEDV", "M17"};
  for (std::string_view p : kPhone)
    if (m == p) return ModeGroup::Phone;
  return ModeGroup::Data;
}

}  // namespace jurnal
