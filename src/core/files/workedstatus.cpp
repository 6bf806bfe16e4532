// The worked/new-one status of a callsign: key reads of the log's summary and callsign key.
#include "core/files/workedstatus.h"

#include <optional>
#include <utility>

#include "core/adif/adifbands.h"
#include "core/files/jurnalstore.h"
#include "core/knowledge/countrybook.h"
#include "core/messages.h"
#include "core/text/win1251.h"

namespace jurnal {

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

WorkedStatus::WorkedStatus(JurnalStore& log) : m_log(log) {}

WorkStatus WorkedStatus::of(std::string_view call, double mhz, std::string_view mode) {
  WorkStatus out;
  const auto from = call.find_first_not_of(' ');
  call = from == std::string_view::npos ? std::string_view() : call.substr(from);
  call = call.substr(0, call.find_last_not_of(' ') + 1);
  m_call.clear();
  for (const char c : call) m_call += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  if (m_call.empty() || !m_log.isOpen()) return out;

  // The key holds the callsign as the log stores it: Windows-1251 upper case, kept as UTF-8.
  std::string stored;
  cp1251ToUtf8(upperCp1251(utf8ToCp1251(m_call)), stored);
  out.workedCount = m_log.callsWorked(stored, m_excluded);

  const CallInfo info = m_log.countryBook().resolve(m_call);
  out.place.dxcc = info.dxcc;
  out.place.cqZone = info.cqZone;
  out.place.ituZone = info.ituZone;
  out.place.continent = info.continent;
  out.place.wpx = info.wpx;
  if (info.dxcc == 0) return out;
  m_band.assign(adifBandNameOf(mhz));
  m_mode.clear();
  for (const char c : mode) m_mode += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;

  // The entity's rows of the summary, a few however long the log (none in a log before its
  // first resolution: every entity is new then), summed for each question.
  const unsigned mask = m_rule.mask();
  std::int64_t entity = 0, onBand = 0, inMode = 0, confirmed = 0;
  for (const JurnalStore::SeenRow& row : m_log.seenOf(info.dxcc)) {
    entity += row.contacts;
    if ((row.qsl & mask) != 0) confirmed += row.contacts;
    if (!m_band.empty() && row.band == m_band) {
      onBand += row.contacts;
      if (row.mode == m_mode) inMode += row.contacts;
    }
  }
  // Each question counts the excluded contact's own row out where it answers that question.
  std::optional<JurnalStore::PlaceRow> own;
  if (m_excluded != 0)
    m_log.placesOf({m_excluded}, [&own](const JurnalStore::PlaceRow& row) { own = row; });
  const bool ownEntity = own && own->place.dxcc == info.dxcc;
  const bool ownBand = ownEntity && own->band == m_band;
  const auto more = [](std::int64_t contacts, bool ownCounts) {
    return contacts > (ownCounts ? 1 : 0);
  };
  out.confirmed = more(confirmed, ownEntity && (own->qsl & mask) != 0);
  if (!more(entity, ownEntity)) {
    out.newness = WorkStatus::Newness::NewCountry;
    return out;
  }
  out.newness = WorkStatus::Newness::Worked;
  if (m_band.empty()) return out;
  if (!more(onBand, ownBand)) {
    out.newness = WorkStatus::Newness::NewOnBand;
    return out;
  }
  if (m_mode.empty()) return out;
  if (!more(inMode, ownBand && own->mode == m_mode))
    out.newness = WorkStatus::Newness::NewModeOnBand;
  return out;
}

}  // namespace jurnal
