// The awards' counts for a log: for every award (DXCC, WAZ, WAC, WPX, ITU, R-15-R), item, ADIF
// band and mode group, how many contacts count and how many of them are confirmed. Read in one
// pass over jurnal_country (the stored place, band, mode and confirmations of each contact; the
// contacts themselves are never read), kept up to date contact by contact afterwards: a change
// reads only the rows of the contacts it touched and moves their counts.
//
//   AwardTally tally(loadConfirmRule(iniPath));
//   if (Result r = tally.load(file); !r) ...
//   AwardMatrix m = tally.matrix(Award::Dxcc, ModeFilter::Cw);
//   m.mark(item, adifBandIndexOf("20m")), m.mark(item, m.anyColumn()), m.worked(column) ...
//   tally.update(file, {id});                     // after contact `id` was saved or removed
//
// A contact on no band (no frequency, one outside the bands) counts in the any-band column
// only; one with no mode counts only when every mode counts. Not thread-safe: one owner.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/awards/awardrules.h"
#include "core/confirm/confirmrule.h"
#include "core/files/jurnalstore.h"
#include "core/result.h"

namespace jurnal {

enum class AwardMark : std::uint8_t { None, Worked, Confirmed };

constexpr unsigned awardBit(Award award) {
  return 1U << static_cast<unsigned>(award);
}
inline constexpr unsigned kEveryAward = (1U << kAwardCount) - 1;

// One award's marks by item and band under one mode filter. Columns: the ADIF bands by their
// index in the band table (adifBandIndexOf), then one for any band.
struct AwardMatrix {
  int items = 0;
  int columns = 0;
  std::vector<AwardMark> marks;                    // items × columns, row by row
  std::vector<int> workedTotals, confirmedTotals;  // per column: items worked / confirmed

  int anyColumn() const { return columns - 1; }
  AwardMark mark(int item, int column) const {
    return marks[static_cast<std::size_t>(item) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
  int worked(int column) const { return workedTotals[static_cast<std::size_t>(column)]; }
  int confirmed(int column) const { return confirmedTotals[static_cast<std::size_t>(column)]; }
};

// The DXCC Challenge: entities worked and confirmed on each of its bands, and the sums.
struct ChallengePoints {
  struct Band {
    int column = 0;  // index in the ADIF band table
    int worked = 0;
    int confirmed = 0;
  };
  std::vector<Band> bands;  // 160 m to 6 m without 60 m, from the lowest
  int worked = 0;
  int confirmed = 0;  // the band-points
};

class AwardTally {
 public:
  // Every award by default; `awards` (bits of awardBit) counts only those (the command line
  // asks for one). The others then count nothing.
  explicit AwardTally(ConfirmRule rule = {}, unsigned awards = kEveryAward);
  ~AwardTally();
  AwardTally(AwardTally&&) noexcept;
  AwardTally& operator=(AwardTally&&) noexcept;

  // Counts every stored place of the open log afresh, whichever store keeps it. A log without
  // places yet counts nothing. When `stop` turns true meanwhile, the count ends early with
  // nothing counted.
  Result load(JurnalStore& log, const std::atomic<bool>* stop = nullptr);
  // Reads these contacts again: a changed one counts as it is now, a removed one no more.
  Result update(JurnalStore& log, const std::vector<std::int64_t>& contacts);

  const ConfirmRule& rule() const { return m_rule; }
  std::int64_t contactsCounted() const { return static_cast<std::int64_t>(m_ids.size()); }

  // Items of the award: the fixed ones, for WPX the prefixes worked (in the order first read).
  int itemCount(Award award) const;
  // The item's short text (a prefix, a zone's number, a continent's two letters).
  std::string itemKey(Award award, int item) const;
  AwardMatrix matrix(Award award, ModeFilter filter) const;
  ChallengePoints challenge(ModeFilter filter) const;

 private:
  // One contact as the awards see it (12 bytes; a million of them is 12 MB).
  struct Row {
    std::int16_t dxcc = 0;
    std::uint8_t cqZone = 0, ituZone = 0;
    std::uint8_t continent = 0;  // 1 + index of the continent's letters; 0 = none
    std::uint8_t band = 0;       // index in the ADIF band table; the table's size = none
    std::uint8_t group = 0;      // ModeGroup
    std::uint8_t confirmed = 0;
    std::uint32_t prefix = 0;  // 1 + WPX item; 0 = none
  };
  struct Cell {
    std::int32_t contacts = 0;
    std::int32_t confirmed = 0;
  };

  void clear();
  Row rowOf(const JurnalStore::PlaceRow& place);
  int itemOf(Award award, const Row& row) const;
  void count(const Row& row, int delta);
  Cell& cell(Award award, int item, int band, int group);
  bool counts(Award award) const { return (m_awards & awardBit(award)) != 0; }

  ConfirmRule m_rule;
  unsigned m_awards = kEveryAward;
  std::array<std::int8_t, 7> m_wacItems{};  // continent index -> WAC item, -1 = none
  int m_bandSlots = 0;                      // ADIF bands + one for none
  std::vector<std::int64_t> m_ids;          // contacts counted, ascending
  std::vector<Row> m_rows;                  // their rows, in the same order
  std::array<std::vector<Cell>, kAwardCount> m_cells;
  std::vector<std::string> m_prefixes;  // WPX items
  std::unordered_map<std::string, std::uint32_t> m_prefixItems;
  std::unordered_map<std::string, std::uint8_t> m_bandOf, m_groupOf;  // text -> slot / group
};

}  // namespace jurnal
