// The text exchange feature's entries in the procedure registry.
#include "exchange/exchangeprocedures.h"

#include "exchange/adifvyvod.h"
#include "exchange/adifzagruzka.h"
#include "exchange/confirmload.h"
#include "exchange/countryresolve.h"
#include "exchange/lotwupload.h"
#include "exchange/vyvod.h"
#include "exchange/zagruzka.h"
#include "platform/procedurenames.h"
#include "platform/runtime.h"

namespace jurnal {

void registerExchangeProcedures(ProcedureRegistry& registry) {
  registry.add(name::Vyvod, [](ContextPtr context) { return new Vyvod(std::move(context)); });
  registry.add(name::zagruzka, [](ContextPtr context) { return new Zagruzka(std::move(context)); });
  registry.add(name::AdifVyvod,
               [](ContextPtr context) { return new AdifVyvod(std::move(context)); });
  registry.add(name::AdifZagruzka,
               [](ContextPtr context) { return new AdifZagruzka(std::move(context)); });
  registry.add(name::ResolveCountries, [](ContextPtr context) {
    return new CountryResolve(std::move(context), CountryResolution::Scope::All);
  });
  registry.add(name::ResolveNew, [](ContextPtr context) {
    return new CountryResolve(std::move(context), CountryResolution::Scope::Missing);
  });
  registry.add(name::ConfirmLoad,
               [](ContextPtr context) { return new ConfirmLoad(std::move(context)); });
  registry.add(name::LotwUpload,
               [](ContextPtr context) { return new LotwUpload(std::move(context)); });
}

}  // namespace jurnal
