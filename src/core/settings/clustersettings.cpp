// Section "Cluster" of the settings file.
#include "core/settings/clustersettings.h"

#include <cctype>
#include <charconv>

#include "core/settings/profile.h"

namespace jurnal {
namespace {

std::string upperTrimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t from = 0;
  while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  text.erase(0, from);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

ClusterSettings loadClusterSettings(const std::string& iniPath) {
  ClusterSettings s;
  s.host = getProfileString(iniPath, kClusterSection, "Host");
  const std::string port = getProfileString(iniPath, kClusterSection, "Port");
  long value = 0;
  const char* end = port.data() + port.size();
  const auto [ptr, ec] = std::from_chars(port.data(), end, value);
  if (ec == std::errc() && ptr == end && value > 0 && value <= 65535) {
    s.port = static_cast<std::uint16_t>(value);
  }
  s.call = upperTrimmed(getProfileString(iniPath, kClusterSection, "Call"));
  s.password = getProfileString(iniPath, kClusterSection, "Password");
  s.connect = getProfileString(iniPath, kClusterSection, "Connect") == "ON";
  return s;
}

bool saveClusterSettings(const std::string& iniPath, const ClusterSettings& s) {
  bool ok = writeProfileString(iniPath, kClusterSection, "Host", s.host);
  ok = writeProfileString(iniPath, kClusterSection, "Port", std::to_string(s.port)) && ok;
  ok = writeProfileString(iniPath, kClusterSection, "Call", s.call) && ok;
  ok = writeProfileString(iniPath, kClusterSection, "Password", s.password) && ok;
  ok = writeProfileString(iniPath, kClusterSection, "Connect", s.connect ? "ON" : "OFF") && ok;
  return ok;
}

std::string clusterLoginCall(const ClusterSettings& settings, const std::string& stationCall) {
  return settings.call.empty() ? upperTrimmed(stationCall) : settings.call;
}

int clusterReconnectSeconds(int attempt) {
  int seconds = 5;
  for (int i = 1; i < attempt && seconds < 120; ++i) seconds *= 2;
  return seconds < 120 ? seconds : 120;
}

}  // namespace jurnal
