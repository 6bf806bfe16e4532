// Control characters in a contact's texts: NUL and 0x01..0x1F have no place in a callsign, a
// name or a remark (a NUL cuts the text where it is shown, the others break the lines of the
// exchange file). Every way in (the text import, the ADIF import, the digital-mode program's
// logged contacts) replaces them with a blank before a contact is stored.
#pragma once

#include "core/records.h"

namespace jurnal {

// Replaces every byte 0x00..0x1F in the text fields of `record` with a blank; true when it
// replaced any. Dates, times and numbers are left alone.
bool blankControlCharacters(JurnalRecord& record);

}  // namespace jurnal
