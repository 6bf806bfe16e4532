// The station's sections of the settings file and the texts of a transceiver reading.
#include <gtest/gtest.h>

#include <fstream>

#include "core/rigreading.h"
#include "core/settings/clustersettings.h"
#include "core/settings/stationsettings.h"
#include "storagetestsupport.h"

using namespace jurnal;
using jurnal::testing::TempFolder;

namespace {

class StationSettingsTest : public ::testing::Test {
 protected:
  void write(const std::string& text) { std::ofstream(m_ini, std::ios::binary) << text; }

  TempFolder m_folder;
  std::string m_ini = m_folder.file("config.ini");
};

}  // namespace

TEST_F(StationSettingsTest, MissingOrUnreadableEntriesGiveTheDefaults) {
  const struct {
    const char* file;
    int model;
    const char* device;
    int speed;
    bool listen;
    int port;
    const char* address;
  } cases[] = {
      {"", 0, "", 0, false, 2237, "127.0.0.1"},
      {"[Rig]\r\nModel=2\r\nDevice=localhost:4532\r\nSpeed=\r\n", 2, "localhost:4532", 0, false,
       2237, "127.0.0.1"},
      {"[Rig]\r\nModel=3073\r\nDevice=/dev/ttyUSB0\r\nSpeed=19200\r\n", 3073, "/dev/ttyUSB0", 19200,
       false, 2237, "127.0.0.1"},
      {"[Rig]\r\nModel=-5\r\nSpeed=fast\r\n", 0, "", 0, false, 2237, "127.0.0.1"},
      {"[Rig]\r\nModel=12abc\r\n", 0, "", 0, false, 2237, "127.0.0.1"},
      {"[WSJTX]\r\nListen=ON\r\nPort=2238\r\nAddress=224.0.0.1\r\n", 0, "", 0, true, 2238,
       "224.0.0.1"},
      // Only exactly "ON" turns listening on; a port out of range or zero is the default.
      {"[WSJTX]\r\nListen=on\r\nPort=70000\r\n", 0, "", 0, false, 2237, "127.0.0.1"},
      {"[WSJTX]\r\nListen=ON\r\nPort=0\r\nAddress=\r\n", 0, "", 0, true, 2237, "127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    write(c.file);
    const RigSettings rig = loadRigSettings(m_ini);
    EXPECT_EQ(rig.model, c.model);
    EXPECT_EQ(rig.device, c.device);
    EXPECT_EQ(rig.speed, c.speed);
    EXPECT_EQ(rig.enabled(), c.model > 0);
    const WsjtxSettings wsjtx = loadWsjtxSettings(m_ini);
    EXPECT_EQ(wsjtx.listen, c.listen);
    EXPECT_EQ(wsjtx.port, c.port);
    EXPECT_EQ(wsjtx.address, c.address);
  }
}

TEST_F(StationSettingsTest, SavedSectionsReadBackAndLeaveOtherSectionsAlone) {
  write("[Preserved]\r\nGlo:BAND=14.074\r\n");
  const RigSettings rig{2, "127.0.0.1:4532", 0};
  const WsjtxSettings wsjtx{true, 2238, "239.255.0.1"};
  ASSERT_TRUE(saveRigSettings(m_ini, rig));
  ASSERT_TRUE(saveWsjtxSettings(m_ini, wsjtx));
  EXPECT_EQ(loadRigSettings(m_ini), rig);
  EXPECT_EQ(loadWsjtxSettings(m_ini), wsjtx);
  std::ifstream in(m_ini, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Preserved]\r\nGlo:BAND=14.074\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Rig]\r\nModel=2\r\nDevice=127.0.0.1:4532\r\nSpeed=\r\n"),
            std::string::npos);
  // A device with a line break would break the file: refused, nothing written.
  EXPECT_FALSE(saveRigSettings(m_ini, RigSettings{2, "a\nb", 0}));
}

TEST_F(StationSettingsTest, StationIdentityReadsBackAndANonLocatorReadsAsNotSet) {
  EXPECT_EQ(loadStationIdentity(m_ini), StationIdentity{});
  const StationIdentity me{"R3ABC", "KO85ts", "UA3XYZ"};
  ASSERT_TRUE(saveStationIdentity(m_ini, me));
  EXPECT_EQ(loadStationIdentity(m_ini), me);
  write("[Station]\r\nCallsign=r3abc\r\nLocator=KO8\r\nOperator=\r\n");
  const StationIdentity read = loadStationIdentity(m_ini);
  EXPECT_EQ(read.callsign, "R3ABC");
  EXPECT_EQ(read.locator, "");
  EXPECT_EQ(read.operatorCall, "");
}

TEST(RigReadingText, ZoneAndCommandLineTextsAndTheContactFrequency) {
  const struct {
    std::int64_t hz;
    const char* mode;
    const char* zone;
    const char* full;
    double contact;
  } cases[] = {
      {14'074'000, "USB", "14.074 USB", "14.074000 USB", 14.074},
      {7'050'499, "CW", "7.050 CW", "7.050499 CW", 7.050},
      {7'050'500, "LSB", "7.051 LSB", "7.050500 LSB", 7.051},  // half a kHz rounds up
      {145'000'000, "FM", "145.000 FM", "145.000000 FM", 145.0},
      {1'296'200'000, "", "1296.200", "1296.200000", 1296.2},  // no mode: no trailing blank
      {136'000, "CW", "0.136 CW", "0.136000 CW", 0.136},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    const RigReading r{c.hz, c.mode};
    EXPECT_EQ(rigZoneText(r), c.zone);
    EXPECT_EQ(rigFullText(r), c.full);
    EXPECT_DOUBLE_EQ(rigContactMhz(c.hz), c.contact);
  }
}

TEST(RigReadingText, RigModesBecomeAdifModes) {
  const struct {
    const char* rig;
    const char* mode;
    const char* submode;
  } cases[] = {
      // The library's names are upper case; anything else ("usb") is not trusted.
      {"USB", "SSB", "USB"}, {"LSB", "SSB", "LSB"}, {"CW", "CW", ""}, {"CWR", "CW", ""},
      {"RTTYR", "RTTY", ""}, {"AM", "AM", ""},      {"FM", "FM", ""}, {"WFM", "FM", ""},
      {"PKTUSB", "", ""},    {"", "", ""},          {"usb", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rig);
    const AdifMode m = adifModeOfRig(c.rig);
    EXPECT_EQ(m.mode, c.mode);
    EXPECT_EQ(m.submode, c.submode);
  }
}

TEST_F(StationSettingsTest, ClusterSectionReadsBackWithItsDefaults) {
  EXPECT_EQ(loadClusterSettings(m_ini), ClusterSettings{});
  write("[Cluster]\nHost=dx.example.org\nPort=99999\nCall= ua3abc \nConnect=yes\n");
  ClusterSettings read = loadClusterSettings(m_ini);
  EXPECT_EQ(read.host, "dx.example.org");
  EXPECT_EQ(read.port, ClusterSettings::kDefaultPort);  // out of range: the default
  EXPECT_EQ(read.call, "UA3ABC");
  EXPECT_FALSE(read.connect);  // only "ON" turns it on
  const ClusterSettings node{"127.0.0.1", 8000, "R1ANC", "secret", true};
  ASSERT_TRUE(saveClusterSettings(m_ini, node));
  EXPECT_EQ(loadClusterSettings(m_ini), node);
  EXPECT_EQ(clusterLoginCall(node, "UA3ABC"), "R1ANC");
  EXPECT_EQ(clusterLoginCall(ClusterSettings{}, "ua3abc"), "UA3ABC");
}

TEST(ClusterReconnect, BackOffDoublesFromFiveSecondsToTwoMinutes) {
  const int expected[] = {5, 10, 20, 40, 80, 120, 120};
  for (int attempt = 1; attempt <= 7; ++attempt) {
    EXPECT_EQ(clusterReconnectSeconds(attempt), expected[attempt - 1]) << attempt;
  }
  EXPECT_EQ(clusterReconnectSeconds(1000000), 120);
  EXPECT_EQ(clusterReconnectSeconds(0), 5);
}
