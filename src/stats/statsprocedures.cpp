// The statistics feature's entries in the procedure registry.
#include "stats/statsprocedures.h"

#include "platform/procedurenames.h"
#include "platform/runtime.h"
#include "stats/statistics.h"

namespace jurnal {

void registerStatsProcedures(ProcedureRegistry& registry) {
  registry.add(name::Statistics, [](ContextPtr c) { return new Statistics(std::move(c)); });
}

}  // namespace jurnal
