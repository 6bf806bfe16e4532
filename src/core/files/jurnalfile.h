// The contact log JURNAL: one open SQLite connection to JURNAL.db with its six key orders.
// Texts are stored as UTF-8 without trailing blanks; the case-insensitive keys read a stored
// upper-case copy (NULL when the field is already upper case) through built-in functions only,
// so the sqlite3 tool can open, check and query the file. Equal key values keep the order in
// which the contacts were added (rowid).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/contactchanges.h"
#include "core/files/contactcountries.h"
#include "core/files/contactextras.h"
#include "core/files/jurnalkeys.h"
#include "core/files/jurnalstore.h"
#include "core/records.h"
#include "core/result.h"
#include "core/sqlite/sqlitekeyedfile.h"
#include "core/sqlite/sqlitestatement.h"

namespace jurnal {

class JurnalFile final : public SqliteKeyedFile, public JurnalStore {
 public:
  static constexpr const char* kFileName = "JURNAL.db";

  // The file JURNAL.db in `folder` ("" = the working directory). Nothing is opened here.
  explicit JurnalFile(std::string folder = {});
  ~JurnalFile() override;

  bool isOpen() const override { return SqliteKeyedFile::isOpen(); }
  std::unique_ptr<JurnalScan> scanFrom(const JurSelection& sel,
                                       const std::optional<JurPosition>& from, bool inclusive,
                                       bool forward) override;
  std::optional<JurnalRecord> fetch(std::int64_t id) override;
  std::int64_t count() override;
  std::int64_t dataVersion() override { return SqliteKeyedFile::dataVersion(); }

  // A removed contact takes its kept fields (extras()) and its place (countries()) with it; a
  // changed one keeps its fields, and its place follows the change. A new contact's place is
  // resolved from its callsign; `given` holds the values an imported file brought.
  Result insert(const JurnalRecord& rec, std::int64_t* newId = nullptr,
                const ContactPlace* given = nullptr) override;
  Result update(std::int64_t id, const JurnalRecord& rec) override;
  Result remove(std::int64_t id) override;

  bool keepsFields() override;
  std::string keptField(std::int64_t id, std::string_view name) override;
  bool keptFields(std::int64_t id, AdifRecord& out) override;
  Result keep(std::int64_t id, const KeptFields& fields) override;
  std::optional<ContactPlace> place(std::int64_t id) override { return m_countries.get(id); }
  const CountryBook& countryBook() override { return m_countries.book(); }

  Result diplomaTotals(std::vector<BonusRecord>& totals) override;
  std::vector<SeenRow> seenOf(int dxcc) override;
  std::int64_t callsWorked(std::string_view call, std::int64_t excluded) override;
  Result eachPlace(const std::function<bool(const PlaceRow&)>& take) override;
  Result placesOf(const std::vector<std::int64_t>& ids,
                  const std::function<void(const PlaceRow&)>& take) override;
  Result placedContacts(const PlaceSelection& sel,
                        const std::function<bool(const PlacedContact&)>& take) override;

  // The fields kept beside the contacts (valid while the file is open).
  ContactExtras& extras() { return m_extras; }
  // Every contact's entity, zones, continent and prefix (valid while the file is open).
  ContactCountries& countries() { return m_countries; }
  // The open connection, for statements of the exchange code over the log's tables.
  sqlite3* connection() const { return m_db.handle(); }

 private:
  friend class JurnalFileScan;
  void opened() override;
  void closing() override;
  // The places' keys follow the log's through a load without keys.
  bool bulkLoadBegins() override;
  bool bulkLoadEnds() override;
  bool bulkLoadRemoved() override;
  static const char* const kColumns;  // the columns every read selects, in record order
  static void rowFromColumns(const SqliteStatement& st, JurnalRow& row);
  void bindRecord(SqliteStatement& st, const JurnalRecord& rec);
  Result notOpen() const;
  void noteReadError(int code);

  // The summary's reads, made when first asked (their tables come with the first place).
  SqliteStatement m_seen, m_callsWorked;
  SqliteStatement m_insert, m_update, m_remove, m_fetch;
  ContactExtras m_extras;
  ContactCountries m_countries;
  ContactChangeHooks m_changes;  // what this connection changes, for the windows that follow it
  std::array<std::string, 17> m_bindBuffers;  // converted texts of the record being written
};

}  // namespace jurnal
