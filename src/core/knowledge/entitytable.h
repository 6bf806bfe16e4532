// The program's own table of the DXCC entities (their Russian names are declared in countrybook.h):
// the country file's primary prefix of each, by which an entity of cty.dat (which has no DXCC
// numbers) finds its number.
#pragma once

#include <span>
#include <string_view>

namespace jurnal {

// The ADIF number of the entity whose primary prefix the file writes as `prefix` (without its
// '*'; `starred` when it had one); 0 when the table does not know it.
int dxccOfPrimaryPrefix(std::string_view prefix, bool starred);

struct EntityRow {
  int dxcc;
  const char* prefix;   // the country file's primary prefix
  const char* russian;  // UTF-8
};

// The current entities, by ADIF number: what the DXCC award counts (deleted entities are not
// among them).
std::span<const EntityRow> currentEntities();

}  // namespace jurnal
