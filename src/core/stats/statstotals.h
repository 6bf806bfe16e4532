// What the statistics of the log say for one period: contacts per year, month, band, mode and
// continent, the DXCC entities worked and confirmed month by month, and the share of the
// contacts on each band that are confirmed. Made by StatsLog::totals, shown by the statistics
// window and printed by jurnal-cli stats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/confirm/confirmrule.h"

namespace jurnal {

// Which contacts count: day numbers, inclusive, 0 = that end open. A period with either end
// set leaves out the contacts without a date; the rule says what a confirmation is.
struct StatsFilter {
  std::int32_t from = 0;
  std::int32_t to = 0;
  ConfirmRule rule{};
  bool operator==(const StatsFilter&) const = default;
};

struct StatsCount {
  std::string key;  // what is counted ("" = none: no date, no band, no mode, no entity)
  std::int64_t contacts = 0;
  std::int64_t confirmed = 0;
  bool operator==(const StatsCount&) const = default;
};

// One month of the DXCC line: entities worked and confirmed up to the end of the month.
struct StatsDxccPoint {
  int year = 0;
  int month = 0;  // 1..12
  int worked = 0;
  int confirmed = 0;
  bool operator==(const StatsDxccPoint&) const = default;
};

struct StatsTotals {
  std::int64_t contacts = 0;
  std::int64_t confirmed = 0;
  // Years ("2024") and months ("2024-03") from the first to the last contact with a date,
  // months without contacts included with 0; contacts without a date are not in them.
  std::vector<StatsCount> years;
  std::vector<StatsCount> months;
  // ADIF bands ("20m") in the order of frequency, then "" for the contacts of no known band.
  std::vector<StatsCount> bands;
  // Modes (upper case) in alphabetical order, then "" for the contacts without a mode.
  std::vector<StatsCount> modes;
  // The seven continents (AF AN AS EU NA OC SA) always, then "" when contacts have none.
  std::vector<StatsCount> continents;
  // Current DXCC entities (deleted ones do not count) worked and confirmed in the period, and
  // month by month from the first to the last month of the dated contacts.
  int dxccWorked = 0;
  int dxccConfirmed = 0;
  std::vector<StatsDxccPoint> dxcc;
};

}  // namespace jurnal
