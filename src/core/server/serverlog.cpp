// Reaching the club log on its server.
#include "core/server/serverlog.h"

#include "core/server/pgconnection.h"
#include "core/server/serverschema.h"

namespace jurnal {

Result connectServerLog(PgConnection& db, const std::string& uri, const std::string& password) {
  if (Result r = db.connect(uri, password); !r) return r;
  // Our names first; the club's own tables in other schemas never collide with them.
  return db.run("SELECT pg_catalog.set_config('search_path', $1, false)",
                {std::string(ServerSchema::kSchemaName) + ", public"});
}

Result openServerLog(PgConnection& db, const std::string& uri, const std::string& password) {
  if (Result r = connectServerLog(db, uri, password); !r) return r;
  ServerSchema::Finding finding;
  if (Result r = ServerSchema::inspect(db, finding); !r) return r;
  return ServerSchema::verdict(finding);
}

Result checkServerLog(const std::string& uri, const std::string& password) {
  PgConnection db;
  if (Result r = connectServerLog(db, uri, password); !r) return r;
  // A server that answered the connection but then stalls (a lock held by a running
  // server-init, an overloaded machine) must not hold the dialog's worker for long.
  if (Result r = db.run("SELECT pg_catalog.set_config('statement_timeout', '3s', false)"); !r)
    return r;
  ServerSchema::Finding finding;
  if (Result r = ServerSchema::inspect(db, finding); !r) return r;
  return ServerSchema::verdict(finding);
}

}  // namespace jurnal
