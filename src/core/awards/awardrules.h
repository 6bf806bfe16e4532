// What each award counts: its items (the current DXCC entities, the 40 CQ zones, the six
// continents, the WPX prefixes, the 90 ITU zones, the 15 republics of the former USSR by their
// DXCC entities), which item a contact's stored place is, the mode groups an award is filtered
// by and the bands of the DXCC Challenge.
//
// A contact without an entity (a maritime or aeronautical mobile) counts for no award; a deleted
// entity counts for no current DXCC or republic (its zones and continent still count); a
// continent, a prefix are compared in upper case, so "eu" from a file is "EU".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/confirm/confirmrule.h"

namespace jurnal {

enum class Award { Dxcc, Waz, Wac, Wpx, Itu, R15r };
inline constexpr Award kAllAwards[] = {Award::Dxcc, Award::Waz, Award::Wac,
                                       Award::Wpx,  Award::Itu, Award::R15r};
inline constexpr int kAwardCount = 6;

enum class ModeFilter { All, Cw, Phone, Data };

// The award's name on the command line ("dxcc", "waz", "wac", "wpx", "itu", "r15r") and back.
std::string_view awardKey(Award award);
std::optional<Award> awardOfKey(std::string_view key);
// "all", "cw", "phone", "data" and back.
std::optional<ModeFilter> modeFilterOfKey(std::string_view key);

// How many items the award has whatever the log holds (WPX: 0, its items are those worked).
int fixedItemCount(Award award);
// The item of an award with fixed items for a contact's stored values; -1: counts for nothing.
// `continent` is the stored text (any case).
int fixedItemOf(Award award, int dxcc, int cqZone, int ituZone, std::string_view continent);
// The item's short text: the entity's or republic's prefix, the zone's number, the continent's
// two letters. For WPX the caller has the prefix.
std::string fixedItemKey(Award award, int item);
// The DXCC entities of a DXCC or R-15-R item; empty for the other awards.
std::vector<int> fixedItemEntities(Award award, int item);

// Whether an ADIF band (any case) counts for the DXCC Challenge: 160 to 6 m without 60 m.
bool isChallengeBand(std::string_view band);

}  // namespace jurnal
