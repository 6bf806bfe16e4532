// The worked/new-one status of a callsign: key reads of the log's summary and callsign key.
#include "core/files/workedstatus.h"

#include <sqlite3.h>

#include "core/adif/adifbands.h"
#include "core/files/jurnalfile.h"
#include "core/knowledge/countrybook.h"
#include "core/messages.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// Empty text as text, not NULL (a view of nothing has no address).
std::string_view nonNull(std::string_view text) {
  return text.data() ? text : std::string_view("");
}

}  // namespace

std::string WorkStatus::text() const {
  std::string out;
  const auto add = [&out](const std::string& part) {
    if (!out.empty()) out += ", ";
    out += part;
  };
  switch (newness) {
    case Newness::NewCountry:
      add(messageWith(MessageCode::StatusNewCountry, {}));
      break;
    case Newness::NewOnBand:
      add(messageWith(MessageCode::StatusNewOnBand, {}));
      break;
    case Newness::NewModeOnBand:
      add(messageWith(MessageCode::StatusNewModeOnBand, {}));
      break;
    case Newness::Unknown:
    case Newness::Worked:
      break;
  }
  if (workedCount > 0)
    add(messageWith(MessageCode::StatusWorkedBefore, {std::to_string(workedCount)}));
  if (confirmed) add(messageWith(MessageCode::StatusConfirmed, {}));
  return out;
}

WorkedStatus::WorkedStatus(JurnalFile& file) : m_file(file) {}

bool WorkedStatus::prepare() {
  sqlite3* db = m_file.isOpen() ? m_file.connection() : nullptr;
  if (!db) return false;
  if (db == m_db && m_entity.valid()) return true;
  m_db = db;
  // The partial condition of the callsign key is repeated so that its index answers.
  m_worked = SqliteStatement(db,
                             "SELECT count(*) FROM jurnal WHERE coalesce(radio_u, radio) = ?1"
                             " AND radio <> '' AND id <> ?2");
  // The summary of jurnal_country (WorkedSummary): a few rows per entity, read by its key; two
  // rows at most, enough to tell whether more than the excluded contact's own is there.
  m_entity = SqliteStatement(db, "SELECT contacts FROM jurnal_seen WHERE dxcc = ?1 LIMIT 2");
  m_onBand =
      SqliteStatement(db, "SELECT contacts FROM jurnal_seen WHERE dxcc = ?1 AND band = ?2 LIMIT 2");
  m_inMode = SqliteStatement(
      db, "SELECT contacts FROM jurnal_seen WHERE dxcc = ?1 AND band = ?2 AND mode = ?3 LIMIT 2");
  m_confirmed = SqliteStatement(
      db, "SELECT contacts FROM jurnal_seen WHERE dxcc = ?1 AND qsl & ?2 <> 0 LIMIT 2");
  m_own =
      SqliteStatement(db, "SELECT dxcc, band, mode, qsl FROM jurnal_country WHERE contact = ?1");
  return m_worked.valid();
}

bool WorkedStatus::exists(SqliteStatement& st, int own) {
  std::int64_t contacts = 0;
  for (int rows = 0; rows < 2 && st.step() == SQLITE_ROW; ++rows) contacts += st.int64(0);
  st.reset();
  return contacts > own;
}

WorkedStatus::OwnRow WorkedStatus::ownRow() {
  OwnRow own;
  if (m_excluded == 0 || !m_own.valid()) return own;
  m_own.bind(1, m_excluded);
  if (m_own.step() == SQLITE_ROW) {
    own.dxcc = m_own.int64(0);
    own.band = std::string(m_own.text(1));
    own.mode = std::string(m_own.text(2));
    own.qsl = m_own.int64(3);
  }
  m_own.reset();
  return own;
}

WorkStatus WorkedStatus::of(std::string_view call, double mhz, std::string_view mode) {
  WorkStatus out;
  const auto from = call.find_first_not_of(' ');
  call = from == std::string_view::npos ? std::string_view() : call.substr(from);
  call = call.substr(0, call.find_last_not_of(' ') + 1);
  m_call.clear();
  for (const char c : call) m_call += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  if (m_call.empty() || !prepare()) return out;

  // The key holds the callsign as the log stores it: Windows-1251 upper case, kept as UTF-8.
  std::string stored;
  cp1251ToUtf8(upperCp1251(utf8ToCp1251(m_call)), stored);
  m_worked.bind(1, std::string_view(stored));
  m_worked.bind(2, m_excluded);
  if (m_worked.step() == SQLITE_ROW) out.workedCount = m_worked.int64(0);
  m_worked.reset();

  const CallInfo info = m_file.countries().book().resolve(m_call);
  out.place.dxcc = info.dxcc;
  out.place.cqZone = info.cqZone;
  out.place.ituZone = info.ituZone;
  out.place.continent = info.continent;
  out.place.wpx = info.wpx;
  // Statements over a table that is not there yet (a log before its first resolution) fail to
  // prepare: every entity is new then.
  if (info.dxcc == 0) return out;
  if (!m_entity.valid()) {
    m_db = nullptr;
    if (!prepare() || !m_entity.valid()) {
      out.newness = WorkStatus::Newness::NewCountry;
      return out;
    }
  }
  m_band.assign(adifBandNameOf(mhz));
  m_mode.clear();
  for (const char c : mode) m_mode += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;

  // Each question counts the excluded contact's own row out where it answers that question.
  const OwnRow own = ownRow();
  const bool ownEntity = own.dxcc == info.dxcc;
  const bool ownBand = ownEntity && own.band == m_band;
  m_entity.bind(1, std::int64_t{info.dxcc});
  m_confirmed.bind(1, std::int64_t{info.dxcc});
  m_confirmed.bind(2, std::int64_t{m_rule.mask()});
  out.confirmed = exists(m_confirmed, ownEntity && (own.qsl & m_rule.mask()) != 0 ? 1 : 0);
  if (!exists(m_entity, ownEntity ? 1 : 0)) {
    out.newness = WorkStatus::Newness::NewCountry;
    return out;
  }
  out.newness = WorkStatus::Newness::Worked;
  if (m_band.empty()) return out;
  m_onBand.bind(1, std::int64_t{info.dxcc});
  m_onBand.bindStatic(2, nonNull(m_band));
  if (!exists(m_onBand, ownBand ? 1 : 0)) {
    out.newness = WorkStatus::Newness::NewOnBand;
    return out;
  }
  if (m_mode.empty()) return out;
  m_inMode.bind(1, std::int64_t{info.dxcc});
  m_inMode.bindStatic(2, nonNull(m_band));
  m_inMode.bindStatic(3, nonNull(m_mode));
  if (!exists(m_inMode, ownBand && own.mode == m_mode ? 1 : 0))
    out.newness = WorkStatus::Newness::NewModeOnBand;
  return out;
}

}  // namespace jurnal
