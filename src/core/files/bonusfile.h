// The diploma totals BONUS: one SQLite connection to BONUS.db. The only key,
// BON:KeyDiplom_Name, is unique regardless of letter case and optional: records with a blank
// name are stored but left out of the key order and of its uniqueness.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/bonusstore.h"
#include "core/records.h"
#include "core/result.h"
#include "core/sqlite/sqlitekeyedfile.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class BonusFile final : public SqliteKeyedFile, public BonusStore {
 public:
  static constexpr const char* kFileName = "BONUS.db";
  // The key's description, named in the duplicate-key report.
  static constexpr const char* kKeyDescription = "BON:KeyDiplom_Name";

  explicit BonusFile(std::string folder = {});
  ~BonusFile() override;

  bool isOpen() const override { return SqliteKeyedFile::isOpen(); }
  std::vector<BonusRow> readAll() override;
  std::optional<BonusRow> find(std::string_view cp1251Name) override;
  std::optional<BonusRecord> fetch(std::int64_t id) override;
  std::int64_t count() override;
  std::int64_t dataVersion() override { return SqliteKeyedFile::dataVersion(); }

  Result insert(const BonusRecord& rec, std::int64_t* newId = nullptr) override;
  Result update(std::int64_t id, const BonusRecord& rec) override;
  Result remove(std::int64_t id) override;
  Result replaceAll(const std::vector<BonusRecord>& records) override;
  // The open connection, for the copy of the totals to and from the club's server.
  sqlite3* connection() const { return m_db.handle(); }

 private:
  void opened() override;
  void closing() override;
  Result write(SqliteStatement& st, const BonusRecord* rec, std::int64_t id, bool mustChange);

  SqliteStatement m_insert, m_update, m_remove;
};

}  // namespace jurnal
