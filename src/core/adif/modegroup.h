// The groups of ADIF modes that awards, confirmations and DX spots compare by: CW, telephony
// and data (every other mode).
#pragma once

#include <string_view>

namespace jurnal {

enum class ModeGroup { Unknown, Cw, Phone, Data };

// The group of an ADIF mode or submode (any case, blanks around ignored); "" is Unknown.
ModeGroup modeGroupOf(std::string_view mode);

}  // namespace jurnal
