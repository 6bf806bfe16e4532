// Registers the exchange procedures (Vyvod, zagruzka, AdifVyvod, AdifZagruzka) by name.
#pragma once

namespace jurnal {
class ProcedureRegistry;
void registerExchangeProcedures(ProcedureRegistry& registry);
}  // namespace jurnal
