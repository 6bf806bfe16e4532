// Fuzz target: a node's byte stream cut into lines (split at a point the input chooses) and each
// line read as a spot. No line is longer than the cut; a spot read has a frequency above 0 and
// within the limit, a real time, a callsign and a UTF-8 comment; the mode guess never fails.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cluster/clusterline.h"
#include "core/cluster/spotmode.h"
#include "core/cluster/telnetlines.h"
#include "core/knowledge/callsignshape.h"
#include "core/text/utf8check.h"
#include "fuzzsupport.h"

using namespace jurnal;
using jurnal::fuzz::check;

namespace {

void checkLine(std::string_view line) {
  ClusterSpot spot;
  const ClusterLineKind kind = parseClusterLine(line, spot);
  if (kind != ClusterLineKind::Spot && kind != ClusterLineKind::ShowDx) return;
  check(spot.khz > 0 && spot.khz <= kMaxSpotKhz);
  check(spot.hhmm >= 0 && spot.hhmm / 100 < 24 && spot.hhmm % 100 < 60);
  check(!spot.dxCall.empty() && spot.dxCall.size() <= kMaxCallsignText);
  check(!spot.spotter.empty() && spot.spotterCall().size() <= spot.spotter.size());
  Utf8Check utf8;
  check(utf8.feed(spot.comment) && utf8.finish());
  const SpotMode mode = guessSpotMode(spot.khz, spot.comment);
  check(mode.mode.empty() || modeGroupOf(mode.mode) == mode.group);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = data[0] % (bytes.size() + 1);

  TelnetLines telnet;
  std::vector<std::string> lines;
  telnet.feed(bytes.substr(0, split), lines);
  telnet.feed(bytes.substr(split), lines);
  for (const std::string& line : lines) {
    check(line.size() <= kMaxClusterLine);
    check(line.find_first_of("\r\n\a") == std::string::npos);
    checkLine(line);
  }
  check(telnet.partial().size() < kMaxClusterLine);
  isLoginPrompt(telnet.partial());
  isPasswordPrompt(telnet.partial());
  const std::string replies = telnet.takeReplies();
  check(replies.size() % 3 == 0);
  checkLine(bytes);
  return 0;
}
