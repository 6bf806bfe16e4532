// A contact's place in ADIF: the fields DXCC, CQZ, ITUZ, CONT and PFX, taken from an imported
// record into the contact's stored place, and written back on export with COUNTRY (English,
// from the country file) and, in ADX, COUNTRY_INTL (Russian).
#pragma once

#include "core/adif/adifrecord.h"
#include "core/files/contactcountries.h"

namespace jurnal {

class CountryBook;

// Moves the valid place fields of `kept` (the fields the contact's record has no room for) into
// the returned place, marked as from the file; a value that is no valid one stays kept as it
// came. An entity number of 0 (none, a maritime mobile) is a value too.
ContactPlace takeAdifPlace(AdifRecord& kept);

// Writes the stored place into the exported record: DXCC, CQZ, ITUZ, CONT, PFX replace what a
// kept field may say, COUNTRY and COUNTRY_INTL (ADX only) are added for a contact with an
// entity unless the record has them already (a file's own text stays). Nothing without a
// place.
void putAdifPlace(const ContactPlace* place, const CountryBook& book, bool adx, AdifRecord& out);

}  // namespace jurnal
