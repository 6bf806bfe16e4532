// What the transceiver reports (dial frequency and mode) and how the program writes it: the
// status zone, the command line and a contact's frequency field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jurnal {

struct RigReading {
  std::int64_t hz = 0;  // dial frequency of the current VFO, Hz
  std::string mode;     // the rig library's mode name ("USB", "CW", "PKTUSB"); empty when unknown

  bool operator==(const RigReading&) const = default;
};

// "14.074 USB": MHz with three decimals (kHz), then the mode when there is one.
std::string rigZoneText(const RigReading& reading);
// "14.074000 USB": MHz with six decimals (Hz), then the mode when there is one.
std::string rigFullText(const RigReading& reading);
// The frequency in MHz rounded to whole kHz, as a contact keeps it (14 074 400 Hz -> 14.074).
double rigContactMhz(std::int64_t hz);

// The rig's mode as the log keeps it with a contact, in ADIF's terms: USB and LSB are the
// submodes of SSB, CW, RTTY, AM and FM are themselves. Data modes (PKTUSB and the like) tell
// nothing of what was sent on them, and unknown names are not ADIF: both give no mode.
struct AdifMode {
  std::string mode;     // ADIF MODE, empty when the rig's mode is none of the above
  std::string submode;  // ADIF SUBMODE, empty when none
};
AdifMode adifModeOfRig(std::string_view rigMode);

}  // namespace jurnal
