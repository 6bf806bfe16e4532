// The club's contact log used straight on the server over libpq, the contact log's second
// store. It reads the six key orders as the data folder's log does: the same selections,
// prefixes, positions and directions give the same rows in the same order (the server's keys
// are the same upper-case texts compared as bytes, partial where the folder's are, ties in the
// order the contacts were added). A walk reads the key order in pages along its index, each
// page starting after the last row of the one before, so it holds no transaction open between
// pages and a log of a million contacts costs no more than the rows it delivers. Pages start
// small (a window wants a screenful) and grow to a size that makes a walk over the whole log
// cheap in round trips.
//
// Writes go as a position's changes do (ServerFeed): each in a transaction of its own under the
// log's write lock, heard by every position at its commit. A change or a removal names the
// version of the contact this store last fetched (as the form fetches it before it writes), so
// one made meanwhile at another position is never overwritten: the write is refused, and the
// contact as the server now holds it can be fetched again. Row ids are the server's
// (jurnal.contacts.id), not a copy's.
//
// As a thread's JURNAL file (FileManager's driver factory) it opens a connection of its own to a
// server log of this version, and its data version follows the server's notifications
// (LISTEN/NOTIFY): nothing is asked of the server until something was written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/files/contactcountries.h"
#include "core/files/jurnalstore.h"
#include "core/server/serverdriver.h"
#include "core/server/serverfeed.h"

namespace jurnal {

class PgConnection;

class ServerJurnal final : public ServerDriver, public JurnalStore {
 public:
  // Rows a walk asks the server for at first, and at most.
  static constexpr int kFirstPageRows = 50;
  static constexpr int kLargestPageRows = 3200;

  // `db` connected to a server log of this version; it must outlive the store.
  explicit ServerJurnal(PgConnection& db) : ServerDriver(db) {}
  // The server log of `uri`, on a connection of its own made by open().
  ServerJurnal(std::string uri, std::string password)
      : ServerDriver(std::move(uri), std::move(password)) {}
  ~ServerJurnal() override;

  bool isOpen() const override { return ServerDriver::isOpen(); }
  std::unique_ptr<JurnalScan> scanFrom(const JurSelection& sel,
                                       const std::optional<JurPosition>& from, bool inclusive,
                                       bool forward) override;
  std::optional<JurnalRecord> fetch(std::int64_t id) override;
  std::int64_t count() override;
  // Follows the contacts' notifications.
  std::int64_t dataVersion() override;

  // A new contact, with a uid made here (its place, when given, as the position resolved it);
  // `newId` gets the server's id.
  Result insert(const JurnalRecord& rec, std::int64_t* newId = nullptr,
                const ContactPlace* given = nullptr) override;
  // The contact `id` as fetched last (as it stands, when it was not fetched here), changed to
  // `rec` or removed, with its kept fields and place: StoreRecordNotFound when it is gone,
  // ServerChangedMeanwhile when another position changed it since it was fetched.
  Result update(std::int64_t id, const JurnalRecord& rec) override;
  Result remove(std::int64_t id) override;

  bool keepsFields() override { return isOpen(); }
  std::string keptField(std::int64_t id, std::string_view name) override;
  bool keptFields(std::int64_t id, AdifRecord& out) override;
  // Set on the contact as it stands now (a change another position made meanwhile stays), as a
  // change of its own.
  Result keep(std::int64_t id, const KeptFields& fields) override;
  std::optional<ContactPlace> place(std::int64_t id) override;
  Result diplomaTotals(std::vector<BonusRecord>& totals) override;
  std::vector<SeenRow> seenOf(int dxcc) override;
  std::int64_t callsWorked(std::string_view call, std::int64_t excluded) override;
  // Read in pages of the contacts' ids, holding no transaction between pages.
  Result eachPlace(const std::function<bool(const PlaceRow&)>& take) override;
  Result placesOf(const std::vector<std::int64_t>& ids,
                  const std::function<void(const PlaceRow&)>& take) override;
  Result placedContacts(const PlaceSelection& sel,
                        const std::function<bool(const PlacedContact&)>& take) override;
  // The process's shared book unless one is set.
  const CountryBook& countryBook() override;
  void setBook(std::shared_ptr<const CountryBook> book) { m_book = std::move(book); }

 private:
  friend class ServerJurnalScan;
  void closing() override { m_fetched.clear(); }
  Result write(std::int64_t id, const JurnalRecord* rec);
  // The contact as fetched last, fetching it when it was not: nullptr with `failure` set.
  ServerContact* fetched(std::int64_t id, Result& failure);
  // Sends one change of the contact `id`; its outcome in `outcome`.
  Result sendChange(FeedOp op, const ServerContact& contact, std::int64_t base,
                    FeedResult& outcome);

  // The contacts as fetch() saw them last: uid, version, kept fields and place.
  std::unordered_map<std::int64_t, ServerContact> m_fetched;
  std::shared_ptr<const CountryBook> m_book;
};

}  // namespace jurnal
