// The log server's procedure table, and the check the settings dialog runs.
#include "server/serverprocedures.h"

#include <string>

#include "core/result.h"
#include "core/server/serverlog.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "server/serversetup.h"

namespace jurnal {
namespace {

// «Проверить»: whether the server at `uri` answers and holds this program's log.
Result checkServer(const std::string& uri, const std::string& password) {
  return checkServerLog(uri, password);
}

}  // namespace

void registerServerProcedures(ProcedureRegistry& registry) {
  registry.add(name::ServerSetup,
               [](ContextPtr context) { return new ServerSetup(std::move(context), checkServer); });
}

}  // namespace jurnal
