// Texts of a transceiver reading.
#include "core/rigreading.h"

#include <cmath>
#include <cstdio>

namespace jurnal {
namespace {

std::string withMode(std::int64_t hz, int decimals, const std::string& mode) {
  char buf[64];
  // Whole MHz and the fraction apart, so no rounding of a double can show 14.073999.
  const std::int64_t scale = decimals == 3 ? 1000 : 1;
  // With three decimals the Hz are rounded half away from zero to kHz: 14074500 gives 14075, and
  // -1500 gives -2.
  const std::int64_t units = decimals == 3 ? (hz + (hz >= 0 ? 500 : -500)) / 1000 : hz;
  const std::int64_t perMhz = 1'000'000 / scale;
  // The width is `decimals`, so the fraction keeps its leading zeros: 14000050 Hz at six decimals
  // prints "14.000050".
  std::snprintf(buf, sizeof buf, "%s%lld.%0*lld", units < 0 ? "-" : "",
                static_cast<long long>(std::llabs(units) / perMhz), decimals,
                static_cast<long long>(std::llabs(units) % perMhz));
  std::string s = buf;
  if (!mode.empty()) s += " " + mode;
  return s;
}

}  // namespace

std::string rigZoneText(const RigReading& reading) {
  return withMode(reading.hz, 3, reading.mode);
}
std::string rigFullText(const RigReading& reading) {
  return withMode(reading.hz, 6, reading.mode);
}

AdifMode adifModeOfRig(std::string_view m) {
  // The submode keeps the rig's own spelling, "USB" or "LSB".
  if (m == "USB" || m == "LSB") return {"SSB", std::string(m)};
  if (m == "CW" || m == "CWR") return {"CW", ""};
  if (m == "RTTY" || m == "RTTYR") return {"RTTY", ""};
  if (m == "AM" || m == "SAM" || m == "AMS") return {"AM", ""};
  if (m == "FM" || m == "FMN" || m == "WFM") return {"FM", ""};
  // Data modes such as PKTUSB and unknown names fall through to an empty mode and an empty
  // submode.
  return {};
}

double rigContactMhz(std::int64_t hz) {
  // llround rounds half away from zero to whole kHz: 14074500 Hz gives 14075, which is 14.075.
  return static_cast<double>(std::llround(static_cast<double>(hz) / 1000.0)) / 1000.0;
}

}  // namespace jurnal
