// The choice of the data folder at start-up.
#include "core/files/datafolder.h"

#include <filesystem>

namespace jurnal {
namespace fs = std::filesystem;

std::string chooseDataFolder(const std::string& given, const std::string& workingDir,
                             const std::string& home, const std::string& programDir) {
  if (!given.empty()) return given;
  const auto same = [](const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() &&
           fs::path(a).lexically_normal() / "" == fs::path(b).lexically_normal() / "";
  };
  if (!workingDir.empty() && !same(workingDir, "/") && !same(workingDir, home) &&
      !same(workingDir, programDir))
    return workingDir;
  return (fs::path(home.empty() ? "/" : home) / kDefaultDataFolderName).string();
}

}  // namespace jurnal
