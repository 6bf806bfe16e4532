// The bands of ADIF: name and edges in MHz, from 2190m to submm. A frequency outside every band
// has no band; nothing is guessed for it.
#pragma once

#include <string_view>

namespace jurnal {

// The band of a frequency in MHz ("20m", "70cm"), or "" when it lies in none.
std::string_view adifBandOf(double mhz);
// True when `name` (any case) is one of the table's bands.
bool isAdifBand(std::string_view name);

}  // namespace jurnal
