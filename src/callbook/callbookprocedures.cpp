// The callbook's procedure table.
#include "callbook/callbookprocedures.h"

#include "callbook/callbooksetup.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"

namespace jurnal {

void registerCallbookProcedures(ProcedureRegistry& registry) {
  registry.add(name::CallbookSetup,
               [](ContextPtr context) { return new CallbookSetup(std::move(context)); });
}

}  // namespace jurnal
