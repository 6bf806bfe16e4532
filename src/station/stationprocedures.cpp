// The station's procedure table.
#include "station/stationprocedures.h"

#include "platform/runtime.h"
#include "station/rigsetup.h"
#include "station/wsjtxsetup.h"

namespace jurnal {

void registerStationProcedures(ProcedureRegistry& registry) {
  registry.add(QStringLiteral("RigSetup"), [](ContextPtr context) { return new RigSetup(std::move(context)); });
  registry.add(QStringLiteral("WsjtxSetup"), [](ContextPtr context) { return new WsjtxSetup(std::move(context)); });
}

}  // namespace jurnal
