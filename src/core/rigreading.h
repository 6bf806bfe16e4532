// What the transceiver reports (dial frequency and mode) and how the program writes it: the
// status zone, the command line and a contact's frequency field.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace jurnal
