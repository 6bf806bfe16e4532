// A keyed file's database schema and its check.
#include "core/sqlite/sqliteschema.h"

#include <algorithm>
#include <utility>

namespace jurnal {

SqliteSchema keyedFileSchema(std::string fileName, std::string tableName, std::string tableSql,
                             std::string layoutRows) {
  SqliteSchema s;
  s.fileName = std::move(fileName);
  s.tableName = std::move(tableName);
  s.tableSql = std::move(tableSql);
  s.setupSql = {
      "CREATE TABLE layout(label TEXT NOT NULL, kind TEXT NOT NULL, type TEXT NOT NULL,\n"
      "  byte_offset INTEGER, width INTEGER, column_name TEXT, stored_name TEXT, description TEXT)",
      std::move(layoutRows)};
  return s;
}

SchemaFinding checkSchema(const SqliteSchema& expected, const std::vector<SchemaObject>& found) {
  if (found.empty()) return {SchemaVerdict::Empty, {}};
  // Triggers would run on our writes (deleting or rewriting contacts); views may hide anything.
  // Only the triggers this program makes, word for word, are let in.
  for (const SchemaObject& o : found) {
    const bool ours =
        o.type == "trigger" &&
        std::any_of(expected.triggers.begin(), expected.triggers.end(),
                    [&](const auto& t) { return t.first == o.name && t.second == o.sql; });
    if ((o.type == "trigger" && !ours) || o.type == "view")
      return {SchemaVerdict::Foreign, "the file holds a " + o.type + " (" + o.name + ")"};
  }
  const auto table = std::find_if(found.begin(), found.end(), [&](const SchemaObject& o) {
    return o.type == "table" && o.name == expected.tableName;
  });
  if (table == found.end())
    return {SchemaVerdict::Foreign, "table " + expected.tableName + " is missing"};
  if (table->sql != expected.tableSql)
    return {SchemaVerdict::Foreign, "table " + expected.tableName + " has an unexpected layout"};

  std::string damaged;
  for (const auto& key : expected.indexes) {
    const auto index = std::find_if(found.begin(), found.end(), [&](const SchemaObject& o) {
      return o.type == "index" && o.name == key.first;
    });
    if (damaged.empty() && (index == found.end() || index->sql != key.second))
      damaged = "key " + key.first + (index == found.end() ? " is missing" : " differs");
  }
  // An index of its own on the records' table could refuse writes (a unique one) or slow them.
  for (const SchemaObject& o : found) {
    if (o.type != "index" || o.table != expected.tableName) continue;
    const bool known = std::any_of(expected.indexes.begin(), expected.indexes.end(),
                                   [&](const auto& index) { return index.first == o.name; });
    if (!known)
      return {SchemaVerdict::Foreign,
              "table " + expected.tableName + " has an unknown index " + o.name};
  }
  if (!damaged.empty()) return {SchemaVerdict::KeysDamaged, damaged};
  return {SchemaVerdict::Sound, {}};
}

}  // namespace jurnal
