// Where the log is kept (section "Storage" of the settings file): the SQLite files in the data
// folder, or the club's log on a PostgreSQL server named by a libpq connection URI. The
// server's password is never kept here: libpq reads ~/.pgpass itself, and the settings dialog
// keeps a typed one in the desktop's secret store.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace jurnal {

struct StorageSettings {
  // "postgresql://op1@clubpc:5432/clublog"; empty = the SQLite files in the data folder.
  std::string server;

  bool operator==(const StorageSettings&) const = default;
};

inline constexpr const char* kStorageSection = "Storage";

// Entry "Server", without surrounding blanks.
StorageSettings loadStorageSettings(const std::string& iniPath);
// Writes the entry; false when it could not be written.
bool saveStorageSettings(const std::string& iniPath, const StorageSettings& settings);

// Whether `uri` can be the "Server" entry, checked before any connection is tried: empty (the
// data folder's files) or a URI of the form postgresql://[user@][host][:port][,...][/database]
// [?name=value&...] ("postgres://" too), written without blanks, with whole %XX escapes and
// ports from 1 to 65535. A URI that carries a password (user:password@ or password=) is
// refused: the password belongs in the secret store or ~/.pgpass, never in config.ini.
Result checkServerUri(std::string_view uri);

}  // namespace jurnal
