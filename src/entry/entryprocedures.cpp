// The contact-entry procedure table.
#include "entry/entryprocedures.h"

#include "entry/phonetics.h"
#include "entry/setings.h"
#include "entry/updatejurnal.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"

namespace jurnal {

// Each name maps to a factory that builds a new procedure on every call and hands it the caller's
// context. The three names are the contact form, the settings dialog and the phonetic alphabet
// window.
void registerEntryProcedures(ProcedureRegistry& registry) {
  registry.add(name::UpdateJurnal,
               [](ContextPtr context) { return new UpdateJurnal(std::move(context)); });
  registry.add(name::setings, [](ContextPtr context) { return new Setings(std::move(context)); });
  registry.add(name::phonetics,
               [](ContextPtr context) { return new Phonetics(std::move(context)); });
}

}  // namespace jurnal
