// A node's lines read by pattern: spots with long spotter calls, sh/dx answers, bulletins and
// bad input (frequencies of 0, 1e12 or text, 40-character calls, 9999Z, CP1251 and UTF-8
// comments); the mode guessed from the comment and the band plan; the telnet stream cut into
// lines with its commands, BEL and CR taken out and a line cut at 4 KB.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cluster/clusterline.h"
#include "core/cluster/spotmode.h"
#include "core/cluster/telnetlines.h"

using namespace jurnal;

namespace {

struct SpotCase {
  const char* line;
  ClusterLineKind kind;
  const char* spotter;
  const char* khz;
  const char* call;
  const char* comment;
  int hhmm;
  const char* locator;
};

const SpotCase kSpotCases[] = {
    {"DX de SP5XYZ:     14025.0  UA9XYZ       599 tnx                      1234Z KO85",
     ClusterLineKind::Spot, "SP5XYZ", "14025.0", "UA9XYZ", "599 tnx", 1234, "KO85"},
    // A long spotter call shifts every column; no blank after the colon; no locator.
    {"DX de DL3DTH-#:14074.0 ja1abc FT8 -12 dB 1102Z", ClusterLineKind::Spot, "DL3DTH-#", "14074.0",
     "JA1ABC", "FT8 -12 dB", 1102, ""},
    {"DX de W3LPL-2-#:  7012.5  KH6/W1AW  CW 24 dB 27 WPM CQ   0000Z", ClusterLineKind::Spot,
     "W3LPL-2-#", "7012.5", "KH6/W1AW", "CW 24 dB 27 WPM CQ", 0, ""},
    {"DX de UA3ABC:  1296200.0  OH2XX  EME  2359Z\r\n", ClusterLineKind::Spot, "UA3ABC",
     "1296200.0", "OH2XX", "EME", 2359, ""},
    {"DX de UA3ABC: 3525 RA9AA 0700Z", ClusterLineKind::Spot, "UA3ABC", "3525", "RA9AA", "", 700,
     ""},
    // The comment in Windows-1251 («привет») becomes UTF-8; UTF-8 stays as it is.
    {"DX de UA3ABC: 7100.0 R1ANC \xef\xf0\xe8\xe2\xe5\xf2 1200Z", ClusterLineKind::Spot, "UA3ABC",
     "7100.0", "R1ANC", "привет", 1200, ""},
    {"DX de UA3ABC: 7100.0 R1ANC привет 1200Z", ClusterLineKind::Spot, "UA3ABC", "7100.0", "R1ANC",
     "привет", 1200, ""},
    // sh/dx answers.
    {"  14025.0  UA9XYZ      13-Dec-2026 1234Z  599 tnx               <SP5XYZ>",
     ClusterLineKind::ShowDx, "SP5XYZ", "14025.0", "UA9XYZ", "599 tnx", 1234, ""},
    {"7074.0 JA1ABC 1-jan-2027 0005Z <DL3DTH-#>", ClusterLineKind::ShowDx, "DL3DTH-#", "7074.0",
     "JA1ABC", "", 5, ""},
};

TEST(ClusterLine, SpotsAndShowDxAnswersAreReadByPattern) {
  for (const SpotCase& c : kSpotCases) {
    SCOPED_TRACE(c.line);
    ClusterSpot spot;
    ASSERT_EQ(parseClusterLine(c.line, spot), c.kind);
    EXPECT_EQ(spot.spotter, c.spotter);
    EXPECT_EQ(spot.khzText, c.khz);
    EXPECT_DOUBLE_EQ(spot.khz, std::stod(c.khz));
    EXPECT_EQ(spot.dxCall, c.call);
    EXPECT_EQ(spot.comment, c.comment);
    EXPECT_EQ(spot.hhmm, c.hhmm);
    EXPECT_EQ(spot.locator, c.locator);
  }
  ClusterSpot spot;
  ASSERT_EQ(parseClusterLine("DX de W3LPL-2-#: 7012.5 W1AW 0000Z", spot), ClusterLineKind::Spot);
  EXPECT_EQ(spot.spotterCall(), "W3LPL");
  ASSERT_EQ(parseClusterLine("7074.0 JA1ABC 13-Dec-2026 0005Z <SP5XYZ>", spot),
            ClusterLineKind::ShowDx);
  EXPECT_EQ(spot.day, 13);
  EXPECT_EQ(spot.month, 12);
  EXPECT_EQ(spot.year, 2026);
}

TEST(ClusterLine, BulletinsAnnouncementsAndBadSpotsGoToTheConsole) {
  const std::string longCall(40, 'A');
  const std::string hugeComment =
      "DX de UA3ABC: 14025.0 UA9XYZ " + std::string(8000, 'x') + " 1234Z";
  const struct {
    std::string line;
    ClusterLineKind kind;
  } cases[] = {
      {"WWV de VE7CC <18>:   SFI=70, A=5, K=1, No Storms -> No Storms", ClusterLineKind::Wwv},
      {"WCY de DK0WCY-1 <18> : K=2 expK=2 A=7 R=32 SFI=88", ClusterLineKind::Wcy},
      {"To ALL de UA3ABC: contest this weekend", ClusterLineKind::Announce},
      {"To LOCAL de UA3ABC: hello", ClusterLineKind::Announce},
      {"UA3ABC de RU-NODE 13-Dec-2026 1200Z dxspider >", ClusterLineKind::Other},
      {"", ClusterLineKind::Other},
      {"DX de", ClusterLineKind::Other},
      {"DX de UA3ABC: 0 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 0.0 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 1000000000000 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 1e12 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 14O25.0 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: -14025 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 14025.0.1 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 14025.0 " + longCall + " 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 14025.0 UA9XYZ 599 9999Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 14025.0 UA9XYZ 599 2460Z", ClusterLineKind::Other},
      {"DX de UA3ABC: 14025.0 UA9XYZ 599", ClusterLineKind::Other},
      {"DX de " + longCall + ": 14025.0 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"DX de UA3ABC 14025.0 UA9XYZ 1234Z", ClusterLineKind::Other},
      {"14025.0 UA9XYZ 13-Foo-2026 1234Z tnx <SP5XYZ>", ClusterLineKind::Other},
      {"14025.0 UA9XYZ 13-Dec-2026 1234Z tnx SP5XYZ", ClusterLineKind::Other},
      {"14025.0 UA9XYZ 13-Dec-2026 9999Z tnx <SP5XYZ>", ClusterLineKind::Other},
      {hugeComment, ClusterLineKind::Spot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 80));
    ClusterSpot spot;
    EXPECT_EQ(parseClusterLine(c.line, spot), c.kind);
  }
}

// The mode guessed, and the rig's mode a spot is tuned with.
TEST(SpotMode, CommentWordsComeBeforeTheBandPlan) {
  const struct {
    double khz;
    const char* comment;
    const char* mode;
    ModeGroup group;
    const char* rigMode;
  } cases[] = {
      {14025.0, "", "CW", ModeGroup::Cw, "CW"},
      {14075.0, "", "FT8", ModeGroup::Data, "PKTUSB"},
      {14081.0, "", "FT4", ModeGroup::Data, "PKTUSB"},
      {14090.0, "", "", ModeGroup::Data, "PKTUSB"},  // the data segment: the mode itself unknown
      {14200.0, "", "SSB", ModeGroup::Phone, "USB"},
      {7074.5, "", "FT8", ModeGroup::Data, "PKTUSB"},
      {3550.0, "", "CW", ModeGroup::Cw, "CW"},
      {3700.0, "", "SSB", ModeGroup::Phone, "LSB"},
      {29600.0, "", "FM", ModeGroup::Phone, "FM"},
      {145500.0, "", "FM", ModeGroup::Phone, "FM"},
      {144300.0, "", "SSB", ModeGroup::Phone, "USB"},
      {14200.0, "cq ft8 -10 dB", "FT8", ModeGroup::Data, "PKTUSB"},
      {14025.0, "RTTY contest", "RTTY", ModeGroup::Data, "RTTY"},
      {14200.0, "25WPM", "CW", ModeGroup::Cw, "CW"},
      {7150.0, "tnx usb", "SSB", ModeGroup::Phone, "LSB"},
      {5357.0, "usb", "SSB", ModeGroup::Phone, "USB"},  // 60 m: upper sideband below 10 MHz
      {14070.0, "PSK31", "PSK", ModeGroup::Data, "PKTUSB"},
      {14025.0, "FT8DX", "CW", ModeGroup::Cw, "CW"},  // a word is whole or it is no word
      {4500.0, "", "", ModeGroup::Unknown, ""},       // outside every band
      {0.0, "", "", ModeGroup::Unknown, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.khz) + " " + c.comment);
    const SpotMode mode = guessSpotMode(c.khz, c.comment);
    EXPECT_EQ(mode.mode, c.mode);
    EXPECT_EQ(mode.group, c.group);
    EXPECT_EQ(rigModeOfSpot(mode, c.khz), c.rigMode);
  }
}

TEST(TelnetLines, CommandsBellsAndCarriageReturnsAreTakenOut) {
  TelnetLines telnet;
  // IAC WILL ECHO, IAC DO NAWS, a subnegotiation, IAC IAC (a byte 255), BEL and CR.
  const std::string bytes =
      "\xff\xfb\x01\xff\xfd\x1fHel\alo\r\n\xff\xfa\x18\x01\xff\xf0wor\xff\xffld\r\nlogin: ";
  std::vector<std::string> lines;
  for (char c : bytes) telnet.feed(std::string_view(&c, 1), lines);  // byte by byte
  EXPECT_EQ(lines, (std::vector<std::string>{"Hello", "wor\xffld"}));
  EXPECT_EQ(telnet.partial(), "login: ");
  EXPECT_EQ(telnet.takeReplies(), "\xff\xfe\x01\xff\xfc\x1f");  // DONT ECHO, WONT NAWS
  EXPECT_EQ(telnet.takeReplies(), "");
  EXPECT_EQ(telnet.takePartial(), "login: ");
  EXPECT_EQ(telnet.partial(), "");
}

TEST(TelnetLines, ALineIsCutAtFourKilobytesAndTheRestDropped) {
  TelnetLines telnet;
  std::vector<std::string> lines;
  const std::string block(std::size_t{64} * 1024, 'x');
  for (int i = 0; i < 160; ++i) telnet.feed(block, lines);  // 10 MB without a line end
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), kMaxClusterLine);
  EXPECT_EQ(telnet.partial(), "");
  telnet.feed("yyy\nnext\n", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(kMaxClusterLine, 'x'), "next"}));
}

TEST(TelnetLines, PromptsAreKnownByPattern) {
  for (const char* login :
       {"login: ", "Please enter your call: ", "Enter your callsign:", "LOGIN:", "call>"}) {
    EXPECT_TRUE(isLoginPrompt(login)) << login;
    EXPECT_FALSE(isPasswordPrompt(login)) << login;
  }
  for (const char* password : {"password: ", "Password:", "Enter your password:"}) {
    EXPECT_TRUE(isPasswordPrompt(password)) << password;
    EXPECT_FALSE(isLoginPrompt(password)) << password;
  }
  for (const char* other : {"Hello UA3ABC, this is RU-NODE", "call me later", ""}) {
    EXPECT_FALSE(isLoginPrompt(other)) << other;
    EXPECT_FALSE(isPasswordPrompt(other)) << other;
  }
}

}  // namespace
