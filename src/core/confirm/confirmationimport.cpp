// Confirmations of a LoTW report or an eQSL inbox file matched to the log and marked.
#include "core/confirm/confirmationimport.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/adif/adifbands.h"
#include "core/adif/adifcontact.h"
#include "core/adif/adiffilereader.h"
#include "core/adif/adifwriter.h"
#include "core/daytime.h"
#include "core/files/jurnalfile.h"
#include "core/systemfailure.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

// A confirmation belongs to a contact that started at most 30 minutes before or after it.
constexpr std::int64_t kWindowSeconds = std::int64_t{30} * 60;

std::string lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

// Seconds since day 0 of a date and time (no time: the start of the day).
std::int64_t secondsOf(std::int32_t date, std::int32_t uts) {
  return std::int64_t{date} * 86400 + (uts > 0 ? (uts - 1) / 100 : 0);
}

int numberOf(std::string_view text) {
  text = trimBlanks(text);
  if (text.empty() || text.size() > 6) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool isYes(std::string_view text) {
  text = trimBlanks(text);
  return text == "Y" || text == "y";
}

}  // namespace

struct ConfirmationImport::Candidate {
  std::int64_t id = 0;
  std::int64_t distance = 0;  // seconds from the confirmation
  bool exactMode = false;
};

ConfirmationImport::ConfirmationImport(JurnalFile& file, std::string dataFolder)
    : m_file(file), m_folder(std::move(dataFolder)) {}

ConfirmationImport::~ConfirmationImport() {
  if (m_quickScan) m_file.setQuickScan(false);
}

Result ConfirmationImport::start(const std::string& path) {
  m_path = path;
  const AdifForm form = adifFormOfPath(path).value_or(AdifForm::Adi);
  m_reader = std::make_unique<AdifFileReader>(form);
  if (const Result opened = m_reader->open(path); !opened) {
    m_reader.reset();
    return Result(MessageCode::ConfirmNotOpened, {path, systemMessage(opened)});
  }
  // An HTML page (the answer to a wrong password) or an empty file holds no ADIF record.
  if (!m_reader->next(m_record)) {
    const Result failure = m_reader->error();
    m_reader.reset();
    if (!failure.ok()) return Result(MessageCode::ConfirmNotOpened, {path, systemMessage(failure)});
    return Result(MessageCode::ConfirmNotAReport, {path});
  }
  const AdifRecord& header = m_reader->reader().header();
  m_lastQsl = std::string(trimBlanks(header.get("APP_LOTW_LASTQSL")));
  m_lotwFile = !m_lastQsl.empty() || upperAscii(header.get("PROGRAMID")) == "LOTW" ||
               header.has("APP_LOTW_NUMREC");
  m_headerSeen = true;
  m_today = adifTimestampNow().substr(0, 8);

  // The confirmations hit the log all over: its pages are read through the memory map.
  m_file.setQuickScan(true);
  m_quickScan = true;
  m_file.countries().refresh();
  // The callsign key read between two row ids (SEARCH USING INDEX jur_radio_key (<expr>=? AND
  // rowid>? AND rowid<?)); the place joined only to the contacts of the days in reach.
  const char* sql =
      m_file.countries().exists()
          ? "SELECT j.id, j.date, j.uts, j.band, c.band, c.mode, c.contact IS NOT NULL"
            " FROM jurnal j LEFT JOIN jurnal_country c ON c.contact = j.id"
            " WHERE coalesce(j.radio_u, j.radio) = ?1 AND j.radio <> ''"
            " AND j.id BETWEEN ?2 AND ?3 AND j.date BETWEEN ?4 AND ?5"
          : "SELECT j.id, j.date, j.uts, j.band, '', '', 0"
            " FROM jurnal j WHERE coalesce(j.radio_u, j.radio) = ?1 AND j.radio <> ''"
            " AND j.id BETWEEN ?2 AND ?3 AND j.date BETWEEN ?4 AND ?5";
  m_byCall = SqliteStatement(m_file.connection(), sql);
  // The lowest and highest row id of a date: two reads at the ends of the date's stretch of
  // the date key (date, then row id), not a walk over its contacts as min() with max() makes.
  m_daySpan = SqliteStatement(m_file.connection(),
                              "SELECT (SELECT id FROM jurnal WHERE date = ?1 ORDER BY id LIMIT 1),"
                              " (SELECT id FROM jurnal WHERE date = ?1 ORDER BY id DESC LIMIT 1)");
  if (!m_byCall.valid() || !m_daySpan.valid())
    return foreignFailure(sqlite3_errmsg(m_file.connection()));
  return {};
}

bool ConfirmationImport::step(int count) {
  if (!m_reader || m_done || !m_failure.ok()) return false;
  const bool own = !m_file.inTransaction();
  if (own) {
    if (Result s = m_file.begin(); !s) {
      m_failure = Result(MessageCode::ConfirmFailed, {s.text()});
      return false;
    }
  }
  // A report lists its contacts in any order (by callsign, by date of confirmation), so the
  // days' row spans are kept for the whole run, until another connection changes the log.
  if (const std::int64_t version = m_file.dataVersion(); version != m_spansVersion) {
    m_spans.clear();
    m_spansVersion = version;
  }
  for (int i = 0; i < count && m_failure.ok(); ++i) {
    if (m_headerSeen) {
      m_headerSeen = false;  // the record start() read first
    } else if (!m_reader->next(m_record)) {
      m_done = true;
      break;
    }
    handle(m_record);
  }
  if (own) {
    if (!m_failure.ok()) {
      m_file.rollback();
      return false;
    }
    if (Result s = m_file.commit(); !s) {
      m_failure = Result(MessageCode::ConfirmFailed, {s.text()});
      return false;
    }
  }
  return !m_done && m_failure.ok();
}

void ConfirmationImport::handle(const AdifRecord& rec) {
  const bool lotw = m_lotwFile || std::any_of(rec.begin(), rec.end(), [](const AdifField& f) {
                      return f.name.starts_with("APP_LOTW_");
                    });
  // A LoTW report lists the operator's uploaded contacts; only those with QSL_RCVD=Y are
  // confirmed.
  if (lotw && !isYes(rec.get("QSL_RCVD"))) {
    ++m_counts.notConfirmed;
    return;
  }
  const std::string call = upperAscii(trimBlanks(rec.get("CALL")));
  const std::string band = lower(trimBlanks(rec.get("BAND")));
  const std::int32_t date = adifDate(trimBlanks(rec.get("QSO_DATE")));
  const std::int32_t uts = adifTime(trimBlanks(rec.get("TIME_ON")));
  if (call.empty() || !isAdifBandName(band) || date == 0 || uts == 0) {
    ++m_counts.notMatchable;
    keepUnmatched(rec);
    return;
  }
  const std::string mode = upperAscii(trimBlanks(rec.get("MODE")));
  const std::string submode = upperAscii(trimBlanks(rec.get("SUBMODE")));
  const ModeGroup group = modeGroupOf(mode.empty() ? submode : mode);
  const std::int64_t when = secondsOf(date, uts);

  // Only contacts of the day before, the day and the day after can be in reach.
  std::int64_t low = 1, high = 0;
  for (std::int32_t day = date - 1; day <= date + 1; ++day) {
    const auto [first, last] = rowSpan(day);
    if (first > last) continue;
    low = high < low ? first : std::min(low, first);
    high = std::max(high, last);
  }
  std::vector<Candidate> exact, grouped;
  m_byCall.reset();
  m_byCall.bind(1, std::string_view(call));
  m_byCall.bind(2, low);
  m_byCall.bind(3, high);
  m_byCall.bind(4, std::int64_t{date - 1});
  m_byCall.bind(5, std::int64_t{date + 1});
  int rc = high < low ? SQLITE_DONE : SQLITE_ROW;
  while (rc == SQLITE_ROW && (rc = m_byCall.step()) == SQLITE_ROW) {
    const std::int64_t id = m_byCall.int64(0);
    const auto cDate = static_cast<std::int32_t>(m_byCall.int64(1));
    const auto cUts = static_cast<std::int32_t>(m_byCall.int64(2));
    if (cDate == 0) continue;
    // A contact without a time is taken as within reach on its own day.
    const std::int64_t distance = cUts > 0 ? std::llabs(secondsOf(cDate, cUts) - when)
                                           : (cDate == date ? kWindowSeconds : -1);
    if (distance < 0 || distance > kWindowSeconds) continue;
    const bool placed = m_byCall.int64(6) != 0;
    std::string cBand = placed ? std::string(m_byCall.text(4)) : std::string();
    std::string cMode = placed ? std::string(m_byCall.text(5)) : std::string();
    if (cBand.empty()) cBand = std::string(adifBandNameOf(m_byCall.real(3)));
    if (cBand.empty()) cBand = lower(m_file.extras().get(id, "BAND"));
    if (!placed) cMode = upperAscii(m_file.extras().get(id, "MODE"));
    if (cBand != band) continue;
    if (!cMode.empty() && (cMode == mode || cMode == submode)) {
      exact.push_back({id, distance, true});
    } else if (cMode.empty() || modeGroupOf(cMode) == group) {
      grouped.push_back({id, distance, false});
    }
  }
  m_byCall.reset();
  if (rc != SQLITE_DONE) {
    m_failure = Result(MessageCode::ConfirmFailed, {sqlite3_errmsg(m_file.connection())});
    return;
  }
  std::vector<Candidate>& found = exact.empty() ? grouped : exact;
  if (found.empty()) {
    keepUnmatched(rec);
    return;
  }
  const Candidate& best =
      *std::min_element(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
      });
  mark(rec, lotw, best, found.size() > 1);
}

void ConfirmationImport::mark(const AdifRecord& rec, bool lotw, const Candidate& c,
                              bool ambiguous) {
  // Found and marked in one write transaction: no other window or process can remove the
  // contact in between.
  ContactExtras& extras = m_file.extras();
  const char* rcvd = lotw ? "LOTW_QSL_RCVD" : "EQSL_QSL_RCVD";
  if (isYes(extras.get(c.id, rcvd))) {
    ++m_counts.already;
    return;
  }
  std::string date(trimBlanks(rec.get("QSLRDATE")));
  if (adifDate(date) == 0) date = m_today;
  Result s = extras.set(c.id, rcvd, "Y");
  if (s) s = extras.set(c.id, lotw ? "LOTW_QSLRDATE" : "EQSL_QSLRDATE", date);
  if (s && !lotw && isYes(rec.get("APP_EQSL_AG"))) s = extras.set(c.id, "EQSL_AG", "Y");
  // Details the contact has none of.
  for (const char* name : {"GRIDSQUARE", "CNTY", "IOTA"}) {
    const std::string_view value = trimBlanks(rec.get(name));
    if (s && !value.empty() && extras.get(c.id, name).empty()) s = extras.set(c.id, name, value);
  }
  if (!s) {
    m_failure = Result(MessageCode::ConfirmFailed, {s.text()});
    return;
  }
  // The confirming station's own entity and zones replace resolved ones; values an imported
  // file brought stay as they came.
  const int dxcc = numberOf(rec.get("DXCC"));
  const int cqz = numberOf(rec.get("CQZ"));
  const int ituz = numberOf(rec.get("ITUZ"));
  if (dxcc > 0 || cqz > 0 || ituz > 0) {
    ContactCountries& places = m_file.countries();
    std::optional<ContactPlace> place = places.get(c.id);
    if (place) {
      ContactPlace p = *place;
      auto take = [&p](int value, int& field, unsigned bit) {
        if (value > 0 && !(p.fromFile & bit)) {
          field = value;
          p.fromFile |= bit;
        }
      };
      take(dxcc, p.dxcc, ContactPlace::kDxcc);
      take(cqz, p.cqZone, ContactPlace::kCqZone);
      take(ituz, p.ituZone, ContactPlace::kItuZone);
      if (!(p == *place)) {
        if (Result r = places.replacePlace(c.id, p); !r) {
          m_failure = r;
          return;
        }
      }
    }
  }
  if (ambiguous)
    ++m_counts.ambiguous;
  else
    ++m_counts.confirmed;
}

std::pair<std::int64_t, std::int64_t> ConfirmationImport::rowSpan(std::int32_t date) {
  const auto known = m_spans.find(date);
  if (known != m_spans.end()) return known->second;
  std::pair<std::int64_t, std::int64_t> span{1, 0};
  m_daySpan.reset();
  m_daySpan.bind(1, std::int64_t{date});
  if (m_daySpan.step() == SQLITE_ROW && m_daySpan.int64(1) > 0)
    span = {m_daySpan.int64(0), m_daySpan.int64(1)};
  m_daySpan.reset();
  m_spans.emplace(date, span);
  return span;
}

void ConfirmationImport::keepUnmatched(const AdifRecord& rec) {
  ++m_counts.unmatched;
  appendAdiRecord(m_unmatched, rec);
  m_unmatched += '\n';
}

Result ConfirmationImport::finish() {
  if (m_reader) m_reader->close();
  m_reader.reset();
  m_byCall = SqliteStatement();
  m_daySpan = SqliteStatement();
  m_spans.clear();
  if (m_quickScan) m_file.setQuickScan(false);
  m_quickScan = false;
  if (m_unmatched.empty()) return {};
  std::string stamp = adifTimestampNow();  // YYYYMMDD HHMMSS
  std::replace(stamp.begin(), stamp.end(), ' ', '-');
  const std::string dir = m_folder.empty() ? std::string(".") : m_folder;
  const std::string base = dir + "/unmatched-" + stamp;
  std::string path = base + ".adi";
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path = base;
    path += "-" + std::to_string(n) + ".adi";
  }
  std::string text;
  appendAdiHeader(text, AdifHeader{});
  text += m_unmatched;
  std::FILE* out = std::fopen(path.c_str(), "wbx");
  const bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const int error = errno;
  if (out && std::fclose(out) != 0 && ok)
    return Result(MessageCode::ConfirmUnmatchedNotSaved,
                  {path, systemMessage(systemFailure(errno))});
  if (!ok)
    return Result(MessageCode::ConfirmUnmatchedNotSaved,
                  {path, systemMessage(systemFailure(error))});
  m_unmatchedPath = path;
  return {};
}

std::string ConfirmationImport::summaryText() const {
  const std::string n = std::to_string(m_counts.confirmed), d = std::to_string(m_counts.already),
                    a = std::to_string(m_counts.ambiguous), u = std::to_string(m_counts.unmatched);
  if (m_counts.unmatched == 0) return messageWith(MessageCode::ConfirmAllFound, {n, d, a});
  return messageWith(MessageCode::ConfirmSummary,
                     {n, d, a, u, m_unmatchedPath.empty() ? std::string("—") : m_unmatchedPath});
}

std::uint64_t ConfirmationImport::position() const {
  return m_reader ? m_reader->position() : 0;
}

std::uint64_t ConfirmationImport::size() const {
  return m_reader ? m_reader->size() : 0;
}

}  // namespace jurnal
