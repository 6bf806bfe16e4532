// The DX cluster node in the settings file (section "Cluster"): where it is, the callsign and
// password it is logged in with, and whether the log book connects at start.
#pragma once

#include <cstdint>
#include <string>

namespace jurnal {

struct ClusterSettings {
  static constexpr std::uint16_t kDefaultPort = 7300;

  std::string host;                   // name or address; empty = no node
  std::uint16_t port = kDefaultPort;  // a missing or unreadable value: 7300
  std::string call;                   // the login callsign, upper case; empty = the station's
  std::string password;               // sent only when the node asks for one
  bool connect = false;               // connect at start; on only when "ON"

  bool operator==(const ClusterSettings&) const = default;
};

inline constexpr const char* kClusterSection = "Cluster";

// Entries "Host", "Port", "Call", "Password", "Connect".
ClusterSettings loadClusterSettings(const std::string& iniPath);
// Writes every entry of the section; false when one could not be written.
bool saveClusterSettings(const std::string& iniPath, const ClusterSettings& settings);

// The callsign a node is logged in with: `settings.call`, else the station's own callsign.
std::string clusterLoginCall(const ClusterSettings& settings, const std::string& stationCall);

// How long to wait before the `attempt`-th reconnection (1 = the first after a drop), in
// seconds: 5, then doubled each time, never more than 120.
int clusterReconnectSeconds(int attempt);

}  // namespace jurnal
