// The awards feature's entries in the procedure registry.
#pragma once

namespace jurnal {

class ProcedureRegistry;

void registerAwardsProcedures(ProcedureRegistry& registry);

}  // namespace jurnal
