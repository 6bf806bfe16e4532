// The station's procedure table: the transceiver, digital-mode and station dialogs.
#pragma once

namespace jurnal {

class ProcedureRegistry;
void registerStationProcedures(ProcedureRegistry& registry);

}  // namespace jurnal
