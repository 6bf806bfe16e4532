// Sections "Rig", "WSJTX" and "Station" of the settings file.
#include "core/settings/stationsettings.h"

#include <charconv>

#include "core/knowledge/locator.h"
#include "core/settings/profile.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

// A whole decimal number in [0, max]; anything else (empty, signs, trailing text) is -1.
long readCount(const std::string& text, long max) {
  long value = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 0 || value > max) return -1;
  return value;
}

}  // namespace

RigSettings loadRigSettings(const std::string& iniPath) {
  RigSettings s;
  const long model = readCount(getProfileString(iniPath, kRigSection, "Model"), 99'999'999);
  s.model = model < 0 ? 0 : static_cast<int>(model);
  s.device = getProfileString(iniPath, kRigSection, "Device");
  const long speed = readCount(getProfileString(iniPath, kRigSection, "Speed"), 10'000'000);
  s.speed = speed < 0 ? 0 : static_cast<int>(speed);
  return s;
}

WsjtxSettings loadWsjtxSettings(const std::string& iniPath) {
  WsjtxSettings s;
  s.listen = getProfileString(iniPath, kWsjtxSection, "Listen") == "ON";
  const long port = readCount(getProfileString(iniPath, kWsjtxSection, "Port"), 65535);
  if (port > 0) s.port = static_cast<std::uint16_t>(port);
  const std::string address = getProfileString(iniPath, kWsjtxSection, "Address");
  if (!address.empty()) s.address = address;
  return s;
}

StationIdentity loadStationIdentity(const std::string& iniPath) {
  StationIdentity s;
  s.callsign = upperAscii(getProfileString(iniPath, kStationSection, "Callsign"));
  const std::string locator = getProfileString(iniPath, kStationSection, "Locator");
  if (isLocator(locator)) s.locator = locator;
  s.operatorCall = upperAscii(getProfileString(iniPath, kStationSection, "Operator"));
  return s;
}

bool saveRigSettings(const std::string& iniPath, const RigSettings& s) {
  bool ok = writeProfileString(iniPath, kRigSection, "Model", std::to_string(s.model));
  ok = writeProfileString(iniPath, kRigSection, "Device", s.device) && ok;
  ok = writeProfileString(iniPath, kRigSection, "Speed",
                          s.speed > 0 ? std::to_string(s.speed) : std::string()) &&
       ok;
  return ok;
}

bool saveWsjtxSettings(const std::string& iniPath, const WsjtxSettings& s) {
  bool ok = writeProfileString(iniPath, kWsjtxSection, "Listen", s.listen ? "ON" : "OFF");
  ok = writeProfileString(iniPath, kWsjtxSection, "Port", std::to_string(s.port)) && ok;
  ok = writeProfileString(iniPath, kWsjtxSection, "Address", s.address) && ok;
  return ok;
}

bool saveStationIdentity(const std::string& iniPath, const StationIdentity& s) {
  bool ok = writeProfileString(iniPath, kStationSection, "Callsign", s.callsign);
  ok = writeProfileString(iniPath, kStationSection, "Locator", s.locator) && ok;
  ok = writeProfileString(iniPath, kStationSection, "Operator", s.operatorCall) && ok;
  return ok;
}

}  // namespace jurnal
