// One line a DX cluster node sends, read by its pattern rather than by columns (a long spotter
// call such as "DL3DTH-#:" shifts every column after it):
//   DX de SPOTTER: FREQ DXCALL comment HHMMZ [LOCATOR]          a spot as it arrives
//   FREQ DXCALL d-Mon-yyyy HHMMZ comment <SPOTTER>              a line of a sh/dx answer
// WWV and WCY bulletins, "To ALL de" announcements and every other line are for the console.
#pragma once

#include <string>
#include <string_view>

namespace jurnal {

enum class ClusterLineKind {
  Spot,      // DX de …
  ShowDx,    // a line of a sh/dx answer
  Wwv,       // WWV de …
  Wcy,       // WCY de …
  Announce,  // To ALL de …
  Other,     // anything else, a spot that does not hold together included
};

struct ClusterSpot {
  std::string spotter;  // upper case, as sent ("DL3DTH-#")
  double khz = 0;       // the frequency in kHz, as the node sends it
  std::string khzText;  // the frequency as written ("14025.0")
  std::string dxCall;   // upper case
  std::string comment;  // UTF-8 (the node's bytes when they are UTF-8, else Windows-1251), trimmed
  int hhmm = -1;        // the time, UTC, hours * 100 + minutes
  std::string locator;  // the spotter's locator when the line ends with one; else ""
  int day = 0, month = 0, year = 0;  // the date of a sh/dx line; 0 for a live spot

  // The spotter's callsign without the node's suffixes ("DL3DTH" of "DL3DTH-#", "W3LPL" of
  // "W3LPL-2-#").
  std::string spotterCall() const;
};

// The longest frequency taken, in kHz (300 GHz); a spot at 0 or above it does not hold together.
inline constexpr double kMaxSpotKhz = 300e6;

// What `line` is (CR, LF and blanks at either end ignored). For Spot and ShowDx, `spot` holds it;
// otherwise `spot` is left in an unspecified state.
ClusterLineKind parseClusterLine(std::string_view line, ClusterSpot& spot);

}  // namespace jurnal
