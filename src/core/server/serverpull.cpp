// Copying the server log into an empty data folder.
#include "core/server/serverpull.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "core/files/bonusfile.h"
#include "core/files/jurnalfile.h"
#include "core/server/contacttext.h"
#include "core/server/copytext.h"
#include "core/server/pgconnection.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// Ordered by id, so m_ids is built in ascending server id, which the binary searches in localId()
// and places() rely on.
constexpr const char* kContactsSql =
    "COPY (SELECT id, date, uts, band, radio, rss, rsr, qth, operator, diplom, bonus, remarks,"
    " qsl_res, qls_send FROM jurnal.contacts ORDER BY id) TO STDOUT";
constexpr const char* kExtrasSql =
    "COPY (SELECT contact, name, value FROM jurnal.extras ORDER BY contact, name) TO STDOUT";
constexpr const char* kPlacesSql =
    "COPY (SELECT contact, dxcc, cqz, ituz, cont, pfx, band, mode, qsl, from_file"
    " FROM jurnal.places ORDER BY contact) TO STDOUT";
// Read before the contacts and inserted in the server's id order, so the folder's totals keep that
// order.
constexpr const char* kTotalsSql =
    "COPY (SELECT diplom_name, summa FROM jurnal.bonus ORDER BY id) TO STDOUT";

// About what a contact takes on disk with its keys (the load's room check), as the generator's.
constexpr std::uint64_t kBytesPerContact = 350;

// True only when the whole text is one number of the type; "12x" stops at 'x' and fails, as does a
// value out of the type's range.
template <typename Number>
bool number(const std::string& text, Number& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The server's text is UTF-8, but the record's fixed fields hold cp1251, so the text is converted
// before it is stored.
template <std::size_t N>
void textField(char (&field)[N], const std::string& utf8) {
  setField(field, utf8ToCp1251(utf8));
}

Result badRow(std::string_view table) {
  return Result(MessageCode::ServerBadRow, {std::string(table)});
}

class Puller {
 public:
  Puller(PgConnection& db, JurnalFile& jurnal, const ServerPull::Progress& progress)
      : m_db(db), m_jurnal(jurnal), m_progress(progress) {}

  // Sums the rows that call step(): contacts, extras and places. The totals are not counted, since
  // pullTotals never steps.
  Result countRows() {
    return m_db.queryInteger(
        "SELECT (SELECT count(*) FROM jurnal.contacts) + (SELECT count(*) FROM jurnal.extras)"
        " + (SELECT count(*) FROM jurnal.places)",
        m_total);
  }
  std::int64_t total() const { return m_total; }

  Result contacts(std::int64_t& counted);
  Result extras(std::int64_t& counted);
  Result places(std::int64_t& counted);

 private:
  // Reports once every 4096 rows; with m_total 10000, the call at 8192 rows reports 81. A zero
  // total reports nothing, which also avoids a division by zero.
  void step() {
    if (++m_done % 4096 == 0 && m_progress && m_total > 0)
      m_progress(static_cast<int>(m_done * 100 / m_total));
  }
  // The local row id of the server's contact `id` (0: none such).
  std::int64_t localId(std::int64_t id) const {
    // Searches for (id, 0) so that any pair whose first is id compares not less. The result is
    // right only while m_ids stays sorted by server id.
    const auto at =
        std::lower_bound(m_ids.begin(), m_ids.end(), std::make_pair(id, std::int64_t{0}));
    return at != m_ids.end() && at->first == id ? at->second : 0;
  }

  PgConnection& m_db;
  JurnalFile& m_jurnal;
  const ServerPull::Progress& m_progress;
  std::vector<std::pair<std::int64_t, std::int64_t>> m_ids;  // server id, local id; ascending
  std::vector<bool> m_placed;                                // by index of m_ids
  std::vector<std::string> m_fields;
  std::int64_t m_total = 0;
  std::int64_t m_done = 0;
};

Result Puller::contacts(std::int64_t& counted) {
  // The callback runs once per row; m_fields is reused between rows to save allocations.
  return m_db.copyOut(kContactsSql, [&](std::string_view row) -> Result {
    splitCopyRow(row, m_fields);
    const std::vector<std::string>& f = m_fields;
    JurnalRecord rec;
    std::int64_t id = 0;
    const auto column = [&f](int i) {
      // Column 0 is the server id, so the contact's own column i sits at i + 1.
      return std::string_view(f[static_cast<std::size_t>(i) + 1]);
    };
    if (f.size() != kContactColumnCount + 1 || !number(f[0], id) ||
        !contactFromColumnTexts(column, rec))
      return badRow("contacts");
    std::int64_t local = 0;
    // Inserted the way an import inserts, and the local row id the file assigns is kept beside the
    // server's.
    if (Result r = m_jurnal.insert(rec, &local); !r) return r;
    m_ids.emplace_back(id, local);
    ++counted;
    step();
    return {};
  });
}

Result Puller::extras(std::int64_t& counted) {
  return m_db.copyOut(kExtrasSql, [&](std::string_view row) -> Result {
    splitCopyRow(row, m_fields);
    std::int64_t id = 0;
    if (m_fields.size() != 3 || !number(m_fields[0], id)) return badRow("extras");
    // Fields of a contact the server no longer has (the copy reads one snapshot: none) go.
    if (const std::int64_t local = localId(id)) {
      if (Result r = m_jurnal.extras().set(local, m_fields[1], m_fields[2]); !r) return r;
      ++counted;
    }
    step();
    return {};
  });
}

Result Puller::places(std::int64_t& counted) {
  // One flag per copied contact, set when the server has a place for it.
  m_placed.assign(m_ids.size(), false);
  Result status = m_db.copyOut(kPlacesSql, [&](std::string_view row) -> Result {
    splitCopyRow(row, m_fields);
    const std::vector<std::string>& f = m_fields;
    std::int64_t id = 0;
    ContactPlace place;
    unsigned qsl = 0;
    if (f.size() != 10 || !number(f[0], id) || !number(f[1], place.dxcc) ||
        !number(f[2], place.cqZone) || !number(f[3], place.ituZone) || !number(f[8], qsl) ||
        !number(f[9], place.fromFile))
      return badRow("places");
    place.continent = f[4];
    place.wpx = f[5];
    const std::int64_t local = localId(id);
    if (local == 0) return {};
    // The place as the server keeps it, replacing the one resolved as the contact came in.
    if (Result r = m_jurnal.countries().put(local, place, f[6], f[7], qsl); !r) return r;
    // Uses the same search as localId; local is nonzero here, so the index points at this contact.
    m_placed[static_cast<std::size_t>(
        std::lower_bound(m_ids.begin(), m_ids.end(), std::make_pair(id, std::int64_t{0})) -
        m_ids.begin())] = true;
    ++counted;
    step();
    return {};
  });
  if (!status) return status;
  // A contact the server has no place for was not resolved there: nor is it here.
  for (std::size_t i = 0; i < m_ids.size(); ++i)
    if (!m_placed[i])
      if (Result r = m_jurnal.countries().removed(m_ids[i].second); !r) return r;
  return {};
}

Result pullTotals(PgConnection& db, BonusFile& bonus, std::int64_t& counted) {
  std::vector<std::string> fields;
  return db.copyOut(kTotalsSql, [&](std::string_view row) -> Result {
    splitCopyRow(row, fields);
    int summa = 0;
    if (fields.size() != 2 || !number(fields[1], summa)) return badRow("bonus");
    BonusRecord rec;
    rec.clear();
    textField(rec.diplomName, fields[0]);
    rec.summa.set(summa);
    if (Result r = bonus.insert(rec); !r) return r;
    ++counted;
    return {};
  });
}

// Inside the server's snapshot and both files' transactions.
Result pullAll(PgConnection& db, JurnalFile& jurnal, BonusFile& bonus, ServerCopyCounts& counts,
               const ServerPull::Progress& progress) {
  Puller puller(db, jurnal, progress);
  // Counted inside the same snapshot as the copies, so the progress total matches the rows read.
  if (Result r = puller.countRows(); !r) return r;
  if (Result r = pullTotals(db, bonus, counts.totals); !r) return r;
  // Contacts must come before extras and places, which look up local ids in m_ids.
  if (Result r = puller.contacts(counts.contacts); !r) return r;
  if (Result r = puller.extras(counts.extras); !r) return r;
  return puller.places(counts.places);
}

}  // namespace

Result ServerPull::run(PgConnection& db, JurnalFile& jurnal, BonusFile& bonus,
                       ServerCopyCounts& counts, const Progress& progress) {
  // Reset first, so an early refusal reports zero counts.
  counts = ServerCopyCounts();
  if (!jurnal.isOpen() || !bonus.isOpen()) return Result(MessageCode::StoreNotOpen);
  const std::int64_t held = jurnal.count(), totals = bonus.count();
  if (held != 0 || totals != 0)
    return Result(MessageCode::ServerFolderNotEmpty,
                  {std::to_string(held), std::to_string(totals)});
  // One snapshot of the server for every table, so the contacts and their fields agree.
  if (Result r = db.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); !r) return r;
  // If this count fails, the room estimate is 0 and the load still proceeds.
  const PgResult size = db.exec("SELECT count(*) FROM jurnal.contacts");
  const std::int64_t expected = size.ok() ? size.integer(0, 0) : 0;
  // For example, 10000 contacts reserve 10000 × 350 = 3,500,000 bytes.
  jurnal.beginBulkLoad(static_cast<std::uint64_t>(expected) * kBytesPerContact);
  // Each step runs only after the one before succeeded; the first failure skips the rest.
  Result r = bonus.begin();
  if (r) r = jurnal.begin();
  if (r) r = pullAll(db, jurnal, bonus, counts, progress);
  if (r) r = jurnal.commit();
  if (r) r = bonus.commit();
  // Both files are rolled back whichever step failed. The counts go back to zero because nothing
  // was kept.
  if (!r) {
    jurnal.rollback();
    bonus.rollback();
    counts = ServerCopyCounts();
  }
  // The keys are built over what was loaded (nothing after a failure).
  const Result keys = jurnal.endBulkLoad();
  // Ends the read-only snapshot; its result is not checked, since nothing was written on the
  // server.
  db.run("COMMIT");
  // A key-building failure replaces only a success, so an earlier error is still the one reported.
  if (r && !keys) r = keys;
  // Any failure comes back as ServerPullFailed, carrying the underlying message as its argument.
  return r ? r : Result(MessageCode::ServerPullFailed, {r.text()});
}

}  // namespace jurnal
