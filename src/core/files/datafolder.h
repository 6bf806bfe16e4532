// Where the log book keeps its files when started: the folder given on the command line; else
// the working directory, as a log book started in its folder has always used it; but never the
// home folder itself, the root or the folder of the program (where a desktop menu, a file
// manager or a click on the binary starts it): then ~/jurnal.
#pragma once

#include <string>

namespace jurnal {

inline constexpr const char* kDefaultDataFolderName = "jurnal";

// `given` the folder named on the command line ("" when none), `workingDir`, `home` and
// `programDir` as absolute paths. Returns the folder to use (not created here).
std::string chooseDataFolder(const std::string& given, const std::string& workingDir,
                             const std::string& home, const std::string& programDir);

}  // namespace jurnal
