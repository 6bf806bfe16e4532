// What a DX spot means to the log: a new entity, the entity new on the spot's band, new in the
// spot's mode on that band, worked, or worked and confirmed. The spots window colours its rows
// by it and `jurnal-cli spots` prints its word.
#pragma once

#include <string>
#include <string_view>

#include "core/files/workedstatus.h"

namespace jurnal {

enum class SpotNeed { NewEntity, NewBand, NewMode, Worked, Confirmed };

// The need of a spot whose callsign has the status `status`. A call of no entity (not
// resolvable, /MM) is a new one until this very call was worked. An entity worked on the band
// in the mode is confirmed when a contact of it is (WorkStatus::confirmed).
SpotNeed spotNeedOf(const WorkStatus& status);
// "NEW", "NEW-BAND", "NEW-MODE", "WORKED", "CONFIRMED": scripts read these words.
std::string_view spotNeedWord(SpotNeed need);
// The Russian text the spots window shows ("Новая страна"…).
std::string spotNeedText(SpotNeed need);
// One of the three new kinds.
constexpr bool isNewNeed(SpotNeed need) {
  return need == SpotNeed::NewEntity || need == SpotNeed::NewBand || need == SpotNeed::NewMode;
}

}  // namespace jurnal
