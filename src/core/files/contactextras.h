// Fields of a contact that its record has no place for, kept in JURNAL.db beside the contacts:
// table jurnal_extra(contact, name, value), keyed by the contact's row id and the ADIF field
// name (upper case), values UTF-8. ADIF fields such as MODE, GRIDSQUARE or other programs'
// APP_ fields live here, and so do whole texts that the record's fixed fields had to cut.
// The table is made on the first write, so logs made before it open unchanged; a log that
// does not have it simply has no kept fields. JurnalFile removes a contact's fields with the
// contact and leaves them when the contact is changed.
//
// How to use it (JurnalFile open read/write):
//   ContactExtras& extras = file.extras();
//   extras.set(id, "MODE", "FT8");          // "" removes the field
//   std::string mode = extras.get(id, "MODE");
//   AdifRecord all; extras.getAll(id, all);  // every kept field, by name
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/adif/adifrecord.h"
#include "core/result.h"
#include "core/sqlite/sqlitestatement.h"

struct sqlite3;

namespace jurnal {

class ContactCountries;

class ContactExtras {
 public:
  static constexpr const char* kTableName = "jurnal_extra";
  static constexpr const char* kTableSql =
      "CREATE TABLE jurnal_extra(\n"
      "  contact INTEGER NOT NULL,\n"
      "  name TEXT NOT NULL,\n"
      "  value TEXT NOT NULL,\n"
      "  PRIMARY KEY(contact, name)) WITHOUT ROWID";

  // Called by JurnalFile when its connection opens and before it closes.
  void attach(sqlite3* db, bool readOnly);
  void detach();
  // The contacts' places, told of every MODE and BAND set here (none: nobody is told).
  void setCountries(ContactCountries* countries) { m_countries = countries; }

  // True when the log has the table (it may still be empty).
  bool exists() const { return m_exists; }
  // Looks again whether another connection has made the table meanwhile.
  void refresh();
  // Makes the table when missing (inside the caller's transaction, if any).
  Result ensure();

  // The value of one field ("" when none).
  std::string get(std::int64_t contact, std::string_view name);
  // Every kept field of the contact, by name; false when it has none.
  bool getAll(std::int64_t contact, AdifRecord& out);
  // Sets one field; an empty value removes it.
  Result set(std::int64_t contact, std::string_view name, std::string_view value);
  // Replaces every kept field of the contact with `fields` (none: removes them all).
  Result replaceAll(std::int64_t contact, const AdifRecord& fields);
  Result removeAll(std::int64_t contact);

 private:
  bool prepare();
  Result failure(int code) const;

  sqlite3* m_db = nullptr;
  ContactCountries* m_countries = nullptr;
  bool m_readOnly = false;
  bool m_exists = false;
  bool m_prepared = false;
  SqliteStatement m_get, m_getAll, m_set, m_remove, m_removeAll;
};

}  // namespace jurnal
