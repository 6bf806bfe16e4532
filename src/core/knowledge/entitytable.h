// The program's own table of the DXCC entities: Russian names and the country file's primary
// prefixes, by which an entity of cty.dat (which has no DXCC numbers) finds its number.
#pragma once

#include <string_view>

namespace jurnal {

struct CountryEntity;

// The Russian name of the entity of the file: a '*' entity has a name of its own (Sicily is
// «Сицилия», not «Италия»); nullptr when the table has none.
const char* entityNameRussian(const CountryEntity& entity);
// The ADIF number of the entity whose primary prefix the file writes as `prefix` (without its
// '*'; `starred` when it had one); 0 when the table does not know it.
int dxccOfPrimaryPrefix(std::string_view prefix, bool starred);

}  // namespace jurnal
