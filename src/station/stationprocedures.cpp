// The station's procedure table.
#include "station/stationprocedures.h"

#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "station/clustersetup.h"
#include "station/clusterspots.h"
#include "station/confirmsetup.h"
#include "station/rigsetup.h"
#include "station/stationsetup.h"
#include "station/wsjtxsetup.h"

namespace jurnal {

void registerStationProcedures(ProcedureRegistry& registry) {
  registry.add(name::RigSetup, [](ContextPtr context) { return new RigSetup(std::move(context)); });
  registry.add(name::WsjtxSetup,
               [](ContextPtr context) { return new WsjtxSetup(std::move(context)); });
  registry.add(name::StationSetup,
               [](ContextPtr context) { return new StationSetup(std::move(context)); });
  registry.add(name::ClusterSetup,
               [](ContextPtr context) { return new ClusterSetup(std::move(context)); });
  registry.add(name::ConfirmSetup,
               [](ContextPtr context) { return new ConfirmSetup(std::move(context)); });
  registry.add(name::ClusterSpots,
               [](ContextPtr context) { return new ClusterSpots(std::move(context)); });
}

}  // namespace jurnal
