// The contact log as the windows, the form, the reports and the export use it, whichever store
// keeps it: the data folder's JURNAL.db (JurnalFile) or the club's log on a PostgreSQL server
// over libpq (ServerJurnal). Both read the same rows in the same order (the key as upper-case
// text compared byte by byte, or as the number, equal keys in the order the contacts were
// added), and write a contact the same way, with the fields kept beside it and its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/adif/adifrecord.h"
#include "core/files/contactcountries.h"
#include "core/files/jurnalkeys.h"
#include "core/files/jurnalscan.h"
#include "core/records.h"
#include "core/result.h"

namespace jurnal {

class CountryBook;

// Fields to set beside a contact: ADIF name, value (UTF-8; "" removes the field).
using KeptFields = std::vector<std::pair<std::string, std::string>>;

class JurnalStore {
 public:
  virtual ~JurnalStore() = default;

  virtual bool isOpen() const = 0;

  // A walk over the selection from `from` (nullopt: its start going forward, its end going
  // backward), row by row. Valid while the store stays open.
  virtual std::unique_ptr<JurnalScan> scanFrom(const JurSelection& sel,
                                               const std::optional<JurPosition>& from,
                                               bool inclusive, bool forward) = 0;
  std::unique_ptr<JurnalScan> scan(const JurSelection& sel, bool forward = true) {
    return scanFrom(sel, std::nullopt, true, forward);
  }
  // Rows of one order starting at `from`, at most `limit` of them, in the direction read.
  std::vector<JurnalRow> read(const JurSelection& sel, const std::optional<JurPosition>& from,
                              bool inclusive, bool forward, int limit);
  std::optional<JurnalRow> first(const JurSelection& sel);
  std::optional<JurnalRow> last(const JurSelection& sel);

  virtual std::optional<JurnalRecord> fetch(std::int64_t id) = 0;
  virtual std::int64_t count() = 0;
  // Grows whenever the log may have changed, here or elsewhere (another window, program or
  // position): the windows compare it to know when to read again.
  virtual std::int64_t dataVersion() = 0;

  // These do not report: the file manager does. A new contact's place, when given, is kept as
  // it came (an imported file's values); `newId` gets its id. StoreRecordNotFound for a change
  // or removal of a contact that is not there.
  virtual Result insert(const JurnalRecord& rec, std::int64_t* newId = nullptr,
                        const ContactPlace* given = nullptr) = 0;
  virtual Result update(std::int64_t id, const JurnalRecord& rec) = 0;
  virtual Result remove(std::int64_t id) = 0;

  // Fields kept beside a contact that its record has no place for (ADIF names in upper case,
  // values UTF-8): MODE, GRIDSQUARE, the confirmations' statuses, other programs' fields, whole
  // texts the record had to cut. A change of the contact keeps them; a removal takes them.
  // Whether any contact may have such fields (false: none was ever kept in this log).
  virtual bool keepsFields() = 0;
  // One field's value ("" when none).
  virtual std::string keptField(std::int64_t id, std::string_view name) = 0;
  // Every kept field of the contact, by name; false when it has none.
  virtual bool keptFields(std::int64_t id, AdifRecord& out) = 0;
  // Sets the fields of the contact at once (StoreRecordNotFound when it is gone); the contact's
  // place takes in its MODE, BAND and confirmations.
  virtual Result keep(std::int64_t id, const KeptFields& fields) = 0;

  // Where the contact's station is: nullopt when it is not resolved yet.
  virtual std::optional<ContactPlace> place(std::int64_t id) = 0;
  // The country book the places are resolved with.
  virtual const CountryBook& countryBook() = 0;

  // The log's summary of the places, what the worked/new-one questions and the spot colours
  // read: how many contacts of an entity it holds on each ADIF band ('' none), in each mode
  // (upper case, '' none), with each set of confirmations (ConfirmRule's bits).
  struct SeenRow {
    std::string band, mode;
    unsigned qsl = 0;
    std::int64_t contacts = 0;
  };
  // The rows of the entity `dxcc` (none: not worked, or no place resolved yet).
  virtual std::vector<SeenRow> seenOf(int dxcc) = 0;
  // How many contacts but `excluded` have the callsign `call` (upper case, UTF-8, as the
  // callsign key holds it).
  virtual std::int64_t callsWorked(std::string_view call, std::int64_t excluded) = 0;

  // One contact's place as the award counts read it, with the band, mode and confirmation bits
  // its summary row has.
  struct PlaceRow {
    std::int64_t contact = 0;
    ContactPlace place;  // fromFile not read
    std::string band, mode;
    unsigned qsl = 0;
  };
  // Every place row in the order of the contacts' ids, each to `take`; false from `take` ends
  // the read early (no failure).
  virtual Result eachPlace(const std::function<bool(const PlaceRow&)>& take) = 0;
  // The place rows of the contacts `ids` (ascending) to `take`; contacts without one left out.
  virtual Result placesOf(const std::vector<std::int64_t>& ids,
                          const std::function<void(const PlaceRow&)>& take) = 0;
  // Which places a list of an award's contacts may come from: any of the entities, the zones,
  // continent (two letters) and prefix given (0 and "" ask nothing), on `band` ("" any band).
  struct PlaceSelection {
    std::vector<int> dxcc;
    int cqZone = 0;
    int ituZone = 0;
    std::string continent, prefix, band;
  };
  // A contact of such a list: its place and when and whom it was.
  struct PlacedContact {
    PlaceRow row;
    std::int32_t date = 0, uts = 0;
    std::string call;  // UTF-8 as stored
  };
  // The contacts with an entity whose places `sel` picks, in the order of date, time and id,
  // each to `take`; false from `take` ends the read early. Continent and prefix compare in
  // upper case, the prefix without blanks around.
  virtual Result placedContacts(const PlaceSelection& sel,
                                const std::function<bool(const PlacedContact&)>& take) = 0;

  // The diploma totals of the contacts, one per diploma name in the diploma key's order: names
  // grouped ignoring letter case, each total under the form met first in that order, contacts
  // without a diploma left out, sums beyond five digits kept at -99999 or 99999. One consistent
  // reading; when the log could not be read to its end, TotalsLogNotRead and `totals` empty.
  virtual Result diplomaTotals(std::vector<BonusRecord>& totals) = 0;

  // A place row's columns as both stores name them, over the place table's alias `c`, in the
  // order of PlaceRow: contact, entity to continent and prefix, band, mode, confirmations.
  static constexpr const char* kPlaceColumns =
      "c.contact, c.dxcc, c.cqz, c.ituz, c.cont, c.pfx, c.band, c.mode, c.qsl";
  // The SQL conditions of `sel` over a place row `c` (columns dxcc, cqz, ituz, cont, pfx, band,
  // as both stores name them), each text value as the parameter `param(value)` names it.
  static std::string placeConditions(const PlaceSelection& sel,
                                     const std::function<std::string(std::string)>& param);

  // Failure of the last read (reads that fail return no rows).
  const Result& lastReadError() const { return m_readError; }
  // Grows with every read that failed; a caller compares it before and after its reads.
  std::uint64_t readErrorCount() const { return m_readErrors; }

 protected:
  void noteReadFailure(Result failure) {
    m_readError = std::move(failure);
    ++m_readErrors;
  }

 private:
  Result m_readError;
  std::uint64_t m_readErrors = 0;
};

}  // namespace jurnal
