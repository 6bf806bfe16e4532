// Where every contact's station is: its DXCC entity, CQ and ITU zones, continent and WPX prefix,
// kept in JURNAL.db beside the contacts in the typed table jurnal_country, one row per contact
// keyed by the contact's row id. The row also carries what the worked/new-one questions and the
// award counts ask together with the entity: the ADIF band of the contact's frequency, its mode
// (the kept MODE, upper case) and which confirmations came back, as the bits of ConfirmRule: the
// paper card ('#' in JUR:QSL_RES), LoTW and eQSL (the kept LOTW_QSL_RCVD and EQSL_QSL_RCVD are
// Y or V). So those questions are reads of one index, never a walk through jurnal_extra.
//
// Values an imported file brought (DXCC, CQZ, ITUZ, CONT, PFX) are marked field by field in
// from_file and kept as they came; every other value is resolved from the callsign with the
// country book. The table is made on the first write, so logs made before it open unchanged;
// a contact without a row is one not resolved yet (a log of an older version, a log written
// while no country file could be read), which CountryResolution fills in later.
//
// JurnalFile keeps the rows: an insert writes one, a change of the callsign resolves it again
// (file values go with the old callsign), a change of frequency or QSL mark follows, a removal
// takes it, and a MODE or BAND, LOTW_QSL_RCVD or EQSL_QSL_RCVD kept through ContactExtras lands
// here too. A log whose rows knew only the paper card gets the other bits from its kept fields
// once, when it is first opened for writing. Callers read it:
//   ContactCountries& where = file.countries();
//   std::optional<ContactPlace> p = where.get(id);   // nullopt: not resolved yet
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.h"
#include "core/result.h"
#include "core/sqlite/sqlitestatement.h"

struct sqlite3;

namespace jurnal {

class CountryBook;

// The stored values of one contact; 0 and "" mean none.
struct ContactPlace {
  // Bits of fromFile: which values an imported file brought.
  static constexpr unsigned kDxcc = 1, kCqZone = 2, kItuZone = 4, kContinent = 8, kWpx = 16;
  static constexpr unsigned kAll = 31;

  int dxcc = 0;
  int cqZone = 0;
  int ituZone = 0;
  std::string continent;
  std::string wpx;
  unsigned fromFile = 0;

  bool operator==(const ContactPlace& other) const = default;
};

class ContactCountries {
 public:
  static constexpr const char* kTableName = "jurnal_country";
  static constexpr const char* kTableSql =
      "CREATE TABLE jurnal_country(\n"
      "  contact INTEGER PRIMARY KEY,\n"  // the contact's row id in jurnal
      "  dxcc INTEGER NOT NULL,\n"        // ADIF entity number, 0 = none
      "  cqz INTEGER NOT NULL,\n"         // 0 = none
      "  ituz INTEGER NOT NULL,\n"        // 0 = none
      "  cont TEXT NOT NULL,\n"           // two letters, '' = none
      "  pfx TEXT NOT NULL,\n"            // WPX prefix, '' = none
      "  band TEXT NOT NULL,\n"           // ADIF band name ('20m'), '' = none
      "  mode TEXT NOT NULL,\n"           // upper case, '' = none
      "  qsl INTEGER NOT NULL,\n"         // ConfirmRule bits: 1 paper, 2 LoTW, 4 eQSL received
      "  from_file INTEGER NOT NULL)";    // ContactPlace::fromFile bits
  // Keys earlier versions kept on the table; dropped when a log is opened for writing (the
  // summary in WorkedSummary answers their questions and costs a load no sort).
  static constexpr const char* kOldIndexNames[] = {"jurnal_country_dxcc", "jurnal_country_qsl"};

  ContactCountries();
  ~ContactCountries();
  ContactCountries(const ContactCountries&) = delete;
  ContactCountries& operator=(const ContactCountries&) = delete;

  // Called by JurnalFile when its connection opens and before it closes.
  void attach(sqlite3* db, bool readOnly);
  void detach();

  // The book callsigns are resolved with; the process's shared book unless one is set here.
  void setBook(std::shared_ptr<const CountryBook> book);
  const CountryBook& book();

  bool exists() const { return m_exists; }
  void refresh();
  // Makes the table and its indexes when missing (inside the caller's transaction, if any).
  Result ensure();
  // While many places are written at once the summary's triggers are dropped (and not made
  // with the table) and every row is counted once at the end. Without the end (a crash), the
  // next read/write opening counts them.
  Result deferIndexes(bool on);
  // Every row gone (the records of a load removed again).
  Result removeAll();

  // The place of `rec`'s callsign: the values `given` marks as from a file, the rest
  // resolved. False when nothing can be said (no country book and nothing given).
  bool placeOf(const JurnalRecord& rec, const ContactPlace* given, ContactPlace& out);
  // The same for a callsign already in upper case without blanks around.
  bool placeOfCall(std::string_view call, const ContactPlace* given, ContactPlace& out);

  // Writes the row of a new contact (replacing one left from a contact of the same row id).
  // Without a country book and values from a file the contact stays unresolved (no row).
  Result added(std::int64_t contact, const JurnalRecord& rec, const ContactPlace* given = nullptr);
  // After a change of the contact from `before` to `after`: a new callsign is resolved again
  // (the file's values belonged to the old one); otherwise band and QSL mark follow.
  Result changed(std::int64_t contact, const JurnalRecord& before, const JurnalRecord& after);
  Result removed(std::int64_t contact);
  // A field kept beside the contact was set ("" = removed): MODE, and BAND for a contact with
  // no frequency, are taken into the row.
  Result kept(std::int64_t contact, std::string_view name, std::string_view value);
  // Writes the row with these values, band, mode and confirmation bits (ConfirmRule's).
  Result put(std::int64_t contact, const ContactPlace& place, std::string_view band,
             std::string_view mode, unsigned qsl);
  // Replaces the place of a contact that has a row (its band, mode and confirmations stay).
  Result replacePlace(std::int64_t contact, const ContactPlace& place);
  // The LoTW and eQSL bits the contact's kept fields give (0 when it has none).
  unsigned keptConfirmations(std::int64_t contact);

  std::optional<ContactPlace> get(std::int64_t contact);

 private:
  bool prepare();
  Result failure() const;
  // True when the table has gone (its making was rolled back): forgets it to make it again.
  bool tableLost();
  Result putOnce(std::int64_t contact, const ContactPlace& place, std::string_view band,
                 std::string_view mode, unsigned qsl);
  Result write(std::int64_t contact, const JurnalRecord& rec, const ContactPlace* given,
               std::string_view mode, unsigned kept);
  // Fills the LoTW and eQSL bits of a log written before they were kept (its key still asks
  // for qsl = 1, or is gone with a load that never ended) and makes the keys.
  void upgrade();

  sqlite3* m_db = nullptr;
  bool m_readOnly = false;
  bool m_exists = false;
  bool m_prepared = false;
  bool m_deferIndexes = false;
  std::shared_ptr<const CountryBook> m_book;
  SqliteStatement m_put, m_get, m_remove, m_follow, m_mode, m_band, m_confirm, m_place;
  std::string m_bandBuffer, m_modeBuffer;
};

// The callsign of a contact as places are resolved from it: upper case, no blanks around.
std::string placeCallOf(const JurnalRecord& rec);
// The place of `call` (as placeCallOf gives it) by `book`: the values `given` marks as from a
// file, the rest resolved. False when nothing can be said (an empty book and nothing given).
bool resolvePlace(const CountryBook& book, std::string_view call, const ContactPlace* given,
                  ContactPlace& out);

// Whether a QSL status (QSL_RCVD, LOTW_QSL_RCVD, EQSL_QSL_RCVD) says received: Y, or V (verified).
bool isReceivedStatus(std::string_view status);

// The ADIF band name of a stored frequency in MHz ("" when none).
std::string bandOfContact(const JurnalRecord& rec);

}  // namespace jurnal
