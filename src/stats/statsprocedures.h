// The statistics feature's entries in the procedure registry.
#pragma once

namespace jurnal {

class ProcedureRegistry;

void registerStatsProcedures(ProcedureRegistry& registry);

}  // namespace jurnal
