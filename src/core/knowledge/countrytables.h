// The country book's look-up tables: every prefix and every whole call of the file with what
// it tells (entity, zones, continent, position), the file's own overrides already applied.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace jurnal {

struct CountryPlace {
  int entity = -1;  // index into the book's entities
  int cqZone = 0;
  int ituZone = 0;
  char continent[3] = {};
  float latitude = 0;   // degrees, north positive
  float longitude = 0;  // degrees, east positive
  float utcOffset = 0;  // hours to add to UTC
};

struct CountryTables {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>()(key);
    }
  };
  using Map = std::unordered_map<std::string, CountryPlace, Hash, std::equal_to<>>;

  Map prefixes;             // "UA9", "KH6", "R2F"
  Map calls;                // whole calls, '=' dropped: "R9AV/6"
  std::size_t longestPrefix = 0;
};

}  // namespace jurnal
