// A callsign taken apart for resolution: upper-cased, split at '/', its parts sorted into the
// home call, the prefix it is worked from, a new call area and the suffixes that change nothing.
#pragma once

#include <string>
#include <string_view>

namespace jurnal {

struct CallsignShape {
  std::string whole;              // upper case, blanks at either end removed
  std::string withoutModifiers;   // `whole` without /P, /M, /QRP… and /MM, /AM
  std::string home;               // the station's own call ("W1AW" of KH6/W1AW)
  std::string designator;         // the prefix it is worked from ("KH6"); empty = none
  char areaDigit = 0;             // the new call area of CALL/digit; 0 = none
  bool maritime = false;          // /MM or /AM: on a ship or aircraft, in no entity
};

// The longest text taken as a callsign at all; longer text is no callsign.
inline constexpr std::size_t kMaxCallsignText = 40;
// A call (the longest part between '/') of this length or more is no callsign.
inline constexpr std::size_t kMaxCallsignPart = 15;

// False when `text` is no callsign: characters other than letters, digits and '/', an empty
// part, no part left beside the suffixes, a part of kMaxCallsignPart characters or more, and,
// when `needDigit`, no digit or no letter.
bool shapeCallsign(std::string_view text, bool needDigit, CallsignShape& out);

// The WPX prefix of a shaped call.
std::string wpxOfShape(const CallsignShape& shape);

}  // namespace jurnal
