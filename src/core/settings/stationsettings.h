// The station's settings in the settings file: the transceiver (section "Rig"), the
// listener for the digital-mode program's UDP messages (section "WSJTX") and the station's
// own identity (section "Station"). Read when the station starts and whenever their dialogs
// change them; written by those dialogs at once.
#pragma once

#include <cstdint>
#include <string>

namespace jurnal {

struct RigSettings {
  int model = 0;       // the rig library's model number; 0 = no rig
  std::string device;  // serial device ("/dev/ttyUSB0") or host:port of a network rig
  int speed = 0;       // baud; 0 = the model's default

  bool enabled() const { return model > 0; }
  bool operator==(const RigSettings&) const = default;
};

struct WsjtxSettings {
  static constexpr std::uint16_t kDefaultPort = 2237;
  static constexpr const char* kDefaultAddress = "127.0.0.1";

  bool listen = false;                    // on only when "ON"
  std::uint16_t port = kDefaultPort;      // UDP port; a missing or unreadable value: 2237
  std::string address = kDefaultAddress;  // unicast address or multicast group

  bool operator==(const WsjtxSettings&) const = default;
};

// Who the station is: written into exported contacts and the base of distances and bearings.
struct StationIdentity {
  std::string callsign;      // the station's callsign, upper case; empty = not set
  std::string locator;       // Maidenhead, 4/6/8 characters; empty = not set
  std::string operatorCall;  // the operator's own callsign, when it differs from the station's

  bool operator==(const StationIdentity&) const = default;
};

inline constexpr const char* kRigSection = "Rig";
inline constexpr const char* kStationSection = "Station";
inline constexpr const char* kWsjtxSection = "WSJTX";

// Missing or unreadable entries give the defaults: model 0, empty device, speed 0 (a
// negative or non-numeric value counts as missing).
RigSettings loadRigSettings(const std::string& iniPath);
WsjtxSettings loadWsjtxSettings(const std::string& iniPath);
// Entries "Callsign", "Locator", "Operator"; a locator that is not one reads as not set.
StationIdentity loadStationIdentity(const std::string& iniPath);
// Writes every entry of the section; false when one could not be written (the file is
// read-only, or a value holds a line break).
bool saveRigSettings(const std::string& iniPath, const RigSettings& settings);
bool saveWsjtxSettings(const std::string& iniPath, const WsjtxSettings& settings);
bool saveStationIdentity(const std::string& iniPath, const StationIdentity& identity);

}  // namespace jurnal
