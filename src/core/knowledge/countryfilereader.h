// The reader of the country file in its two layouts. cty.csv: one entity a line, ten fields
// separated by commas (primary prefix, name, DXCC number, continent, CQ zone, ITU zone,
// latitude, longitude, UTC offset, prefixes separated by blanks and ended by ';'). cty.dat: a
// header line of eight fields ended by ':' (name, CQ, ITU, continent, latitude, longitude, UTC
// offset, primary prefix), then prefixes separated by commas over any number of lines, ended
// by ';'. Both write longitude positive to the WEST and the UTC offset with its sign inverted;
// a '*' before the primary prefix marks an entity that counts for another's DXCC number. A
// prefix may carry its own (CQ) [ITU] <lat/lon> {continent} ~offset~; "=CALL" is a whole call;
// "=VERyyyymmdd" is the file's version. The file comes from outside: every field is checked,
// and the first fault is reported with its line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/knowledge/countrybook.h"
#include "core/knowledge/countrytables.h"
#include "core/result.h"

namespace jurnal {

class CountryFileReader {
 public:
  // Reads `text`; `name` stands for the file in a failure.
  Result read(std::string_view text, const std::string& name);

  std::vector<CountryEntity>& entities() { return m_entities; }
  std::shared_ptr<CountryTables> tables() { return m_tables; }
  const std::string& version() const { return m_version; }

 private:
  // One entity's fields as the file writes them, before they are checked.
  struct RawEntity {
    std::string_view prefix, name, dxcc, continent, cq, itu, latitude, longitude, offset;
    std::string_view aliases;  // the prefix list, up to its ';'
    int line = 0;              // where the entity starts
  };

  Result readCsv(std::string_view text);
  Result readDat(std::string_view text);
  Result addEntity(const RawEntity& raw, bool withDxcc);
  Result addAlias(std::string_view token, const CountryPlace& base);
  Result lineFault(int line, const Result& why) const;
  Result numberField(std::string_view fieldName, std::string_view text, double low, double high,
                     double& value) const;

  std::string m_name;
  int m_line = 0;  // the line the current alias stands on
  std::vector<CountryEntity> m_entities;
  std::shared_ptr<CountryTables> m_tables = std::make_shared<CountryTables>();
  std::string m_version;
};

}  // namespace jurnal
