// The callbook's procedure table.
#pragma once

namespace jurnal {

class ProcedureRegistry;

void registerCallbookProcedures(ProcedureRegistry& registry);

}  // namespace jurnal
