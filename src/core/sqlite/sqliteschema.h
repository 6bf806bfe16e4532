// What a keyed file's SQLite database must hold, and the check of a database found on disk
// against it. The check runs before anything is written to the file, so a refused file stays
// byte for byte as it was. Every expectation lives here: the records' table exactly as
// created, the keys as created (missing or altered keys can be rebuilt), nothing that runs code
// of its own (triggers) or reads other tables (views), and no index on the records' table
// beyond the keys. Tables the file does not know (and their indexes) are tolerated: other
// parts of the program may keep their own tables beside the records.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace jurnal {

struct SqliteSchema {
  std::string fileName;                                      // on disk, e.g. "JURNAL.db"
  std::string tableName;                                     // the records' table
  std::string tableSql;                                      // its CREATE TABLE, exactly as stored
  std::vector<std::pair<std::string, std::string>> indexes;  // name, CREATE INDEX as stored
  std::vector<std::string> setupSql;  // further statements run once at creation (layout table)
  // Triggers this program makes itself (name, CREATE TRIGGER as stored); any other trigger, or
  // one of these names with other text, refuses the file.
  std::vector<std::pair<std::string, std::string>> triggers;
};

// One row of sqlite_master.
struct SchemaObject {
  std::string type;  // "table", "index", "view", "trigger"
  std::string name;
  std::string table;  // tbl_name: the table an index or trigger belongs to
  std::string sql;    // empty for indexes SQLite makes itself
};

enum class SchemaVerdict {
  Sound,        // everything as expected
  Empty,        // no object at all: a file whose creation never finished
  KeysDamaged,  // the records' table is sound, a key is missing or altered
  Foreign,      // another schema, or something that must never run here
};

struct SchemaFinding {
  SchemaVerdict verdict = SchemaVerdict::Sound;
  std::string text;  // what was found, for the report (English, as the storage engine's texts)
};

// The schema of the keyed file `fileName` whose records' table `tableName` is created by
// `tableSql`, with the table in which the file describes its record (label, kind, type, offset
// and width in the record's buffer, column, stored name, description) made at creation and
// filled by `layoutRows`. The keys and triggers are the caller's to add.
SqliteSchema keyedFileSchema(std::string fileName, std::string tableName, std::string tableSql,
                             std::string layoutRows);

SchemaFinding checkSchema(const SqliteSchema& expected, const std::vector<SchemaObject>& found);

}  // namespace jurnal
