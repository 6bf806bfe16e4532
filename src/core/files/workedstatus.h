// The worked/new-one status of a callsign being typed, against the log: is its DXCC entity new,
// new on this band, new in this mode on this band, how often this very call was worked, and
// whether a contact of the entity is confirmed (by the rule set, paper or LoTW unless told).
// Every answer is a read of a key (the log's summary of its places, the callsign key) in
// whichever store keeps the log, so a keystroke costs the same on a log of a million contacts as
// on an empty one.
//
// How to call it (the contact form, on each keystroke; the file open, read-only is enough):
//   WorkedStatus status(log);                           // once per window, or per open log
//   WorkStatus s = status.of("UA9FAA", 14.074, "FT8");  // band in MHz as the log keeps it
//   std::string line = s.text();                        // «Новая страна», «Уже работали: 3» …
//   s.newness, s.workedCount, s.confirmed, s.place      // the parts, for a caller's own layout
// Contacts not resolved yet (an older log before its first resolution) do not count for the
// entity questions; the worked count reads the callsign key and counts them all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/confirm/confirmrule.h"
#include "core/files/contactcountries.h"

namespace jurnal {

class JurnalStore;

struct WorkStatus {
  enum class Newness {
    Unknown,        // no entity for the call (not a callsign, /MM, no country data)
    NewCountry,     // no contact of the entity at all
    NewOnBand,      // the entity worked, not on this band
    NewModeOnBand,  // the entity worked on this band, not in this mode
    Worked,         // the entity worked on this band in this mode
  };
  Newness newness = Newness::Unknown;
  ContactPlace place;            // the call's entity, zones, continent, prefix
  std::int64_t workedCount = 0;  // contacts with this very callsign (any case)
  bool confirmed = false;        // a contact of the entity is confirmed (WorkedStatus's rule)
  // The status line: the newness, «Уже работали: N» when the call was worked, «Подтверждена»
  // when confirmed, joined by ", "; empty when there is nothing to say.
  std::string text() const;
};

class WorkedStatus {
 public:
  explicit WorkedStatus(JurnalStore& log);
  // `call` as typed (any case, blanks around ignored), `mhz` the frequency (0: no band), `mode`
  // the ADIF mode ("" when none is known: then a worked band is not asked for the mode).
  WorkStatus of(std::string_view call, double mhz, std::string_view mode);
  // What counts as confirmed (the settings' [Confirmations]); paper and LoTW until set.
  void setRule(ConfirmRule rule) { m_rule = rule; }
  // A stored contact being shown or changed is not its own earlier contact: its row counts
  // neither for the worked count nor for the entity questions (0: every contact counts).
  void setExcluded(std::int64_t contact) { m_excluded = contact; }

 private:
  JurnalStore& m_log;
  ConfirmRule m_rule;
  std::int64_t m_excluded = 0;
  std::string m_band, m_mode, m_call;
};

}  // namespace jurnal
