// What the club server's benchmarks share: a cluster of their own holding a fresh server log,
// reached over loopback TCP with a password as a club's positions reach it; the processor time a
// process (a server backend) has used; a scratch folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/server/pgconnection.h"
#include "core/server/serverlog.h"
#include "core/server/serverschema.h"
#include "support/pgtestcluster.h"

namespace jurnal::bench {

// Processor seconds (user + system) the process `pid` has used so far.
inline double processSeconds(long long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  double ticks = 0;
  // Fields 14 and 15 of the line (utime, stime); the rest starts at field 3.
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i >= 14) ticks += std::atof(field.c_str());
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Starts `cluster` and makes a server log in a database of its own; the log's URI (the password
// is test::PgTestCluster::kPassword), or "" after saying why on stderr.
inline std::string startServerLog(test::PgTestCluster& cluster) {
  if (!cluster.start()) {
    std::fprintf(stderr, "no cluster: %s\n", cluster.why().c_str());
    return {};
  }
  const std::string uri =
      cluster.tcpUri(cluster.createDatabase(), test::PgTestCluster::kPasswordUser);
  PgConnection db;
  bool created = false;
  Result r = connectServerLog(db, uri, test::PgTestCluster::kPassword);
  if (r) r = ServerSchema::create(db, created);
  if (r) return uri;
  std::fprintf(stderr, "server-init: %s\n", r.text().c_str());
  return {};
}

inline std::string scratch() {
  std::string pattern = (std::filesystem::temp_directory_path() / "jurnal-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

}  // namespace jurnal::bench
