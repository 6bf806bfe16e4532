// The bands of ADIF: name and edges in MHz, from 2190m to submm. A frequency outside every band
// has no band; nothing is guessed for it.
#pragma once

#include <string_view>

namespace jurnal {

// The band name of a frequency in MHz ("20m", "70cm"), or "" when it lies in none.
std::string_view adifBandNameOf(double mhz);
// True when `name` (any case) is one of the table's band names.
bool isAdifBandName(std::string_view name);
// The table by position, from the lowest band up: how many bands it has, the name at `index`
// ("" outside the table) and the position of `name` (any case; -1 when it is no band).
int adifBandCount();
std::string_view adifBandNameAt(int index);
int adifBandIndexOf(std::string_view name);

}  // namespace jurnal
