// The contacts behind one cell of an award's matrix: those of an item on a band (or on any band)
// in a mode group, with what the list of them shows (date, time, callsign, band, mode, which
// confirmations came back). Read from the places joined to the contacts, in whichever store
// keeps the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/awards/awardrules.h"
#include "core/result.h"

namespace jurnal {

class JurnalStore;

struct AwardContact {
  std::int64_t id = 0;
  std::int32_t date = 0;  // day number
  std::int32_t uts = 0;   // time number
  std::string call;       // UTF-8, as stored
  std::string band;       // ADIF band ("20m"), "" = none
  std::string mode;       // upper case, "" = none
  unsigned qsl = 0;       // ConfirmRule bits: paper, LoTW, eQSL
};

// The cell: `item` of `award` (for WPX `prefix` names it), `band` an index of the ADIF band table
// or -1 for any band. Oldest first. At most `limit` contacts.
Result awardContacts(JurnalStore& log, Award award, int item, std::string_view prefix, int band,
                     ModeFilter filter, std::vector<AwardContact>& out, std::size_t limit = 100000);

}  // namespace jurnal
