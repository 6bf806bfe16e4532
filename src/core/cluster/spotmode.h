// The mode of a DX spot, guessed from words in its comment ("FT8", "CW", "USB"…) or, when the
// comment names none, from where the frequency lies in the band plan (CW at the bottom of a band,
// the data segment above it, the FT8 and FT4 calling frequencies, telephony above).
#pragma once

#include <string_view>

#include "core/adif/modegroup.h"

namespace jurnal {

struct SpotMode {
  std::string_view mode;  // the ADIF mode ("CW", "SSB", "FT8"…); "" when only the group is known
  ModeGroup group = ModeGroup::Unknown;
};

// `khz` the spot's frequency in kHz, `comment` its comment (any case, any encoding).
SpotMode guessSpotMode(double khz, std::string_view comment);

// The rig library's mode name to tune a spot with: "CW"; telephony as "LSB" below 10 MHz (the
// 60 m band excepted) and "USB" above, or "AM", "FM"; "RTTY"; every other data mode "PKTUSB".
// "" when not even the group is known: the rig keeps its mode.
std::string_view rigModeOfSpot(const SpotMode& mode, double khz);

}  // namespace jurnal
