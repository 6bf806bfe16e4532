// The station's procedure table: the transceiver and digital-mode dialogs.
#pragma once

namespace jurnal {

class ProcedureRegistry;
void registerStationProcedures(ProcedureRegistry& registry);

}  // namespace jurnal
