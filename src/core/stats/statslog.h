// The log as the statistics count it: per contact its date, band, mode, continent, DXCC entity
// and confirmations, a dozen bytes each, read once from JURNAL.db (the date key of jurnal and
// the table jurnal_country, two reads in row order, no look-up per contact) and then kept up
// to date contact by contact. Totals for any period are a walk of this memory, never of the
// log. The owner reads it on a thread of its own with a connection of its own:
//   StatsLog log;
//   log.load(db);                          // about 0.4 s for a million contacts
//   StatsTotals t = log.totals(filter);    // a few ms
//   log.refresh(db, changedIds);           // after ContactChanges said which changed
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.h"
#include "core/stats/statstotals.h"

struct sqlite3;

namespace jurnal {

class StatsLog {
 public:
  // Reads every contact of the log on `db` (JURNAL.db), replacing what was kept.
  Result load(sqlite3* db);
  // Reads these contacts again: a changed one is counted anew, a removed one no more.
  Result refresh(sqlite3* db, const std::vector<std::int64_t>& ids);
  StatsTotals totals(const StatsFilter& filter) const;
  std::int64_t size() const { return m_count; }
  std::int64_t maxId() const { return static_cast<std::int64_t>(m_contacts.size()) - 1; }

 private:
  static constexpr std::uint8_t kNone = 0xFF;
  struct Contact {
    std::int32_t date = -1;  // -1: no contact of this row id; 0: no date
    std::int32_t month = 0;  // year * 12 + month - 1; 0 = no date
    std::uint16_t dxcc = 0;
    std::uint16_t mode = 0;  // index into m_modes; 0 = none
    std::uint8_t band = kNone;
    std::uint8_t continent = kNone;
    std::uint8_t qsl = 0;
  };

  Contact& slot(std::int64_t id);
  void setDate(Contact& c, std::int32_t date) const;
  void setPlace(Contact& c, std::string_view band, std::string_view mode, std::string_view cont,
                std::int64_t dxcc, std::int64_t qsl);
  std::uint16_t modeIndex(std::string_view mode);
  std::uint8_t bandIndex(std::string_view band);

  std::vector<Contact> m_contacts;  // by row id
  std::int64_t m_count = 0;
  // Looked up by the text as read, without a copy per contact.
  struct TextHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard name
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::string> m_modes{""};
  std::unordered_map<std::string, std::uint16_t, TextHash, std::equal_to<>> m_modeIndex;
  std::unordered_map<std::string, std::uint8_t, TextHash, std::equal_to<>> m_bandIndex;
  // The month of the date met last: the dates come in the order of the date key.
  mutable std::int32_t m_lastDate = -1, m_lastMonth = 0;
};

}  // namespace jurnal
