// The frame's procedure table.
#include "frame/frameprocedures.h"

#include "frame/programm.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"

namespace jurnal {

// Only name::programm is registered here; without it, MainFrame disables its "О программе"
// menu-bar action.
void registerFrameProcedures(ProcedureRegistry& registry) {
  // Each call builds a new Programm from the context it is given.
  registry.add(name::programm, [](ContextPtr context) { return new Programm(std::move(context)); });
}

}  // namespace jurnal
