// The log server's procedure table.
#pragma once

namespace jurnal {

class ProcedureRegistry;

void registerServerProcedures(ProcedureRegistry& registry);

}  // namespace jurnal
