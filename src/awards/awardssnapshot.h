// What the awards window shows, as the counting worker hands it over: every award's matrix under
// every mode filter, the items' short texts, the DXCC Challenge under every filter. Made on the
// worker, read-only afterwards, shared by pointer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/awards/awardrules.h"
#include "core/awards/awardtally.h"

namespace jurnal {

inline constexpr int kModeFilterCount = 4;

struct AwardsSnapshot {
  std::array<std::array<AwardMatrix, kModeFilterCount>, kAwardCount> matrices;
  std::array<std::vector<std::string>, kAwardCount> keys;  // item -> its short text
  std::array<ChallengePoints, kModeFilterCount> challenge;
  std::int64_t contacts = 0;

  const AwardMatrix& matrix(Award a, ModeFilter f) const {
    return matrices[static_cast<std::size_t>(a)][static_cast<std::size_t>(f)];
  }
};

}  // namespace jurnal
