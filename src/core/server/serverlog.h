// The club log on a server, as the settings dialog and jurnal-cli reach it: connect, set the
// search path to the log's schema, and check that the database holds the log in this version.
#pragma once

#include <string>

#include "core/result.h"

namespace jurnal {

class PgConnection;

// Connects to `uri` (a libpq connection URI; `password` empty: ~/.pgpass or none) and checks
// that the database holds our log in this version. Blocks at most the connect timeout plus a few
// seconds (every statement of the check is bounded), so a worker thread may call it for the
// dialog's «Проверить».
Result checkServerLog(const std::string& uri, const std::string& password);

// Connects `db` to `uri` with the log's schema first on the search path (other schemas of the
// database stay reachable only by their names). The log itself is not checked.
Result connectServerLog(PgConnection& db, const std::string& uri, const std::string& password);

// Connects and checks, leaving `db` connected when the log is there in this version.
Result openServerLog(PgConnection& db, const std::string& uri, const std::string& password);

}  // namespace jurnal
