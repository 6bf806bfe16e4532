// The awards feature's entries in the procedure registry.
#include "awards/awardsprocedures.h"

#include "awards/awardswindow.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"

namespace jurnal {

void registerAwardsProcedures(ProcedureRegistry& registry) {
  registry.add(name::Awards, [](ContextPtr c) { return new AwardsWindow(std::move(c)); });
}

}  // namespace jurnal
