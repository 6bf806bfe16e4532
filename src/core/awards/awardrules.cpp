// The awards' items and the rules by which a contact's stored place counts for them.
#include "core/awards/awardrules.h"

#include <array>

#include "core/adif/adifrecord.h"
#include "core/knowledge/entitytable.h"
#include "core/settings/profile.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

struct AwardKeyRow {
  Award award;
  const char* key;
};
constexpr AwardKeyRow kAwardKeys[] = {{Award::Dxcc, "dxcc"}, {Award::Waz, "waz"},
                                      {Award::Wac, "wac"},   {Award::Wpx, "wpx"},
                                      {Award::Itu, "itu"},   {Award::R15r, "r15r"}};

// WAC and R-6-K: the six inhabited continents; Antarctica counts for neither.
constexpr const char* kContinents[] = {"EU", "AS", "AF", "NA", "SA", "OC"};

struct Republic {
  const char* prefix;
  int dxcc[3];  // its DXCC entities; 0 ends the list
};
// The 15 republics of the former USSR; the RSFSR is European Russia, Asiatic Russia and
// Kaliningrad together.
constexpr Republic kRepublics[] = {
    {"UA", {54, 15, 126}}, {"UR", {288}}, {"EU", {27}},  {"ER", {179}}, {"LY", {146}},
    {"YL", {145}},         {"ES", {52}},  {"4L", {75}},  {"EK", {14}},  {"4J", {18}},
    {"UN", {130}},         {"UK", {292}}, {"EY", {262}}, {"EX", {135}}, {"EZ", {280}},
};

constexpr int kMaxDxcc = 1024;

// DXCC number -> item of the DXCC award and of R-15-R (-1: none).
struct DxccItems {
  std::array<short, kMaxDxcc> entity{};
  std::array<signed char, kMaxDxcc> republic{};
  DxccItems() {
    entity.fill(-1);
    republic.fill(-1);
    const auto rows = currentEntities();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].dxcc > 0 && rows[i].dxcc < kMaxDxcc) entity[rows[i].dxcc] = static_cast<short>(i);
    for (std::size_t r = 0; r < std::size(kRepublics); ++r)
      for (const int dxcc : kRepublics[r].dxcc)
        if (dxcc > 0) republic[dxcc] = static_cast<signed char>(r);
  }
};

const DxccItems& dxccItems() {
  static const DxccItems kItems;
  return kItems;
}

}  // namespace

std::string_view awardKey(Award award) {
  for (const AwardKeyRow& row : kAwardKeys)
    if (row.award == award) return row.key;
  return {};
}

std::optional<Award> awardOfKey(std::string_view key) {
  for (const AwardKeyRow& row : kAwardKeys)
    if (key == row.key) return row.award;
  return std::nullopt;
}

std::optional<ModeFilter> modeFilterOfKey(std::string_view key) {
  if (key == "all") return ModeFilter::All;
  if (key == "cw") return ModeFilter::Cw;
  if (key == "phone") return ModeFilter::Phone;
  if (key == "data") return ModeFilter::Data;
  return std::nullopt;
}

int fixedItemCount(Award award) {
  switch (award) {
    case Award::Dxcc:
      return static_cast<int>(currentEntities().size());
    case Award::Waz:
      return 40;
    case Award::Wac:
      return static_cast<int>(std::size(kContinents));
    case Award::Itu:
      return 90;
    case Award::R15r:
      return static_cast<int>(std::size(kRepublics));
    case Award::Wpx:
      break;
  }
  return 0;
}

int fixedItemOf(Award award, int dxcc, int cqZone, int ituZone, std::string_view continent) {
  // A contact without an entity (/MM, /AM, no callsign) counts for nothing.
  if (dxcc <= 0 || dxcc >= kMaxDxcc) return -1;
  switch (award) {
    case Award::Dxcc:
      return dxccItems().entity[dxcc];
    case Award::R15r:
      return dxccItems().republic[dxcc];
    case Award::Waz:
      return cqZone >= 1 && cqZone <= 40 ? cqZone - 1 : -1;
    case Award::Itu:
      return ituZone >= 1 && ituZone <= 90 ? ituZone - 1 : -1;
    case Award::Wac:
      for (std::size_t i = 0; i < std::size(kContinents); ++i)
        if (sameAdifName(continent, kContinents[i])) return static_cast<int>(i);
      return -1;
    case Award::Wpx:
      break;
  }
  return -1;
}

std::string fixedItemKey(Award award, int item) {
  if (item < 0 || item >= fixedItemCount(award)) return {};
  switch (award) {
    case Award::Dxcc:
      return currentEntities()[static_cast<std::size_t>(item)].prefix;
    case Award::R15r:
      return kRepublics[item].prefix;
    case Award::Wac:
      return kContinents[item];
    case Award::Waz:
    case Award::Itu:
      return std::to_string(item + 1);
    case Award::Wpx:
      break;
  }
  return {};
}

std::vector<int> fixedItemEntities(Award award, int item) {
  std::vector<int> out;
  if (item < 0 || item >= fixedItemCount(award)) return out;
  if (award == Award::Dxcc) out.push_back(currentEntities()[static_cast<std::size_t>(item)].dxcc);
  if (award == Award::R15r)
    for (const int dxcc : kRepublics[item].dxcc)
      if (dxcc > 0) out.push_back(dxcc);
  return out;
}

bool isChallengeBand(std::string_view band) {
  static constexpr const char* kBands[] = {"160m", "80m", "40m", "30m", "20m",
                                           "17m",  "15m", "12m", "10m", "6m"};
  for (const char* b : kBands)
    if (sameAdifName(band, b)) return true;
  return false;
}

}  // namespace jurnal
