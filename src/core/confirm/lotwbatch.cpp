// The unsent contacts as the file TrustedQSL signs, and their marks once it is uploaded.
#include "core/confirm/lotwbatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "core/adif/adifcontact.h"
#include "core/adif/adifwriter.h"
#include "core/files/jurnalfile.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

// The fields the signature covers; the rest of a contact stays in the log.
constexpr std::string_view kSignedFields[] = {"CALL",    "QSO_DATE",  "TIME_ON", "BAND",
                                              "MODE",    "SUBMODE",   "FREQ",    "BAND_RX",
                                              "FREQ_RX", "PROP_MODE", "SAT_NAME"};
// What a record cannot be signed without.
constexpr std::string_view kNeededFields[] = {"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE"};

bool isYes(std::string_view text) {
  text = trimBlanks(text);
  return text == "Y" || text == "y";
}

}  // namespace

LotwBatch::LotwBatch(JurnalFile& file, std::string programVersion)
    : m_file(file), m_version(std::move(programVersion)) {}

Result LotwBatch::start() {
  m_adif.clear();
  m_sent.clear();
  m_skipped = 0;
  m_lastId = 0;
  m_done = false;
  m_failure = Result();
  sqlite3* db = m_file.connection();
  if (!db) return Result(MessageCode::LotwNotCollected, {"the log is not open"});
  {
    SqliteStatement last(db, "SELECT coalesce(max(id), 0) FROM jurnal");
    if (!last.valid() || last.step() != SQLITE_ROW)
      return Result(MessageCode::LotwNotCollected, {sqlite3_errmsg(db)});
    m_endId = last.int64(0);
  }
  m_file.extras().refresh();
  // Row ids in order, from after the last one written up to the end seen at start. Sent (Y)
  // and to be ignored (I, as ADIF has it for a contact the operator keeps out of LoTW) stay.
  const char* sql =
      m_file.extras().exists()
          ? "SELECT j.id FROM jurnal j WHERE j.id > ?1 AND j.id <= ?2 AND NOT EXISTS"
            " (SELECT 1 FROM jurnal_extra e WHERE e.contact = j.id AND e.name = 'LOTW_QSL_SENT'"
            " AND upper(trim(e.value)) IN ('Y', 'I')) ORDER BY j.id LIMIT ?3"
          : "SELECT id FROM jurnal WHERE id > ?1 AND id <= ?2 ORDER BY id LIMIT ?3";
  m_next = SqliteStatement(db, sql);
  if (!m_next.valid()) return Result(MessageCode::LotwNotCollected, {sqlite3_errmsg(db)});
  appendAdiHeader(m_adif, AdifHeader{m_version, adifTimestampNow()});
  m_adif += '\n';
  return {};
}

bool LotwBatch::step(int count) {
  if (m_done || !m_failure.ok() || !m_next.valid()) return false;
  std::vector<std::int64_t> ids;
  m_next.reset();
  m_next.bind(1, m_lastId);
  m_next.bind(2, m_endId);
  m_next.bind(3, std::int64_t{count});
  int rc = SQLITE_ROW;
  while ((rc = m_next.step()) == SQLITE_ROW) ids.push_back(m_next.int64(0));
  m_next.reset();
  if (rc != SQLITE_DONE) {
    m_failure = Result(MessageCode::LotwNotCollected, {sqlite3_errmsg(m_file.connection())});
    return false;
  }
  for (std::int64_t id : ids) {
    m_lastId = id;
    if (!recordOf(id, m_record)) {
      ++m_skipped;
      continue;
    }
    m_line.clear();
    appendAdiRecord(m_line, m_record);
    m_sent.emplace_back(id, std::hash<std::string>{}(m_line));
    m_adif += m_line;
    m_adif += '\n';
  }
  if (static_cast<int>(ids.size()) < count) {
    m_done = true;
    m_lastId = m_endId;
    m_next = SqliteStatement();
  }
  return !m_done;
}

bool LotwBatch::recordOf(std::int64_t id, AdifRecord& out) {
  out.clear();
  const std::optional<JurnalRecord> rec = m_file.fetch(id);
  if (!rec) return false;
  m_kept.clear();
  m_file.extras().getAll(id, m_kept);
  // A mode the reports tell (three digits CW, two SSB) where none was kept, as the export does.
  contactToAdif(*rec, m_kept, AdifExportOptions{}, m_full);
  // The callsign as the certificate world spells calls: upper case, whatever was typed.
  for (std::string_view name : kSignedFields) {
    const std::string_view value = trimBlanks(m_full.get(name));
    if (!value.empty()) out.set(name, name == "CALL" ? upperAscii(value) : std::string(value));
  }
  for (std::string_view name : kNeededFields)
    if (!out.has(name)) return false;
  return true;
}

bool LotwBatch::markStep(std::string_view date, int count) {
  if (m_markAt >= m_sent.size() || !m_markFailure.ok()) return false;
  if (Result s = m_file.begin(); !s) {
    m_markFailure = Result(MessageCode::LotwNotMarked, {s.text()});
    return false;
  }
  ContactExtras& extras = m_file.extras();
  LotwMarks slice;
  const std::size_t end = std::min(m_sent.size(), m_markAt + static_cast<std::size_t>(count));
  for (std::size_t i = m_markAt; i < end; ++i) {
    const auto& [id, hash] = m_sent[i];
    if (!m_file.fetch(id)) {
      ++slice.gone;
      continue;
    }
    m_line.clear();
    if (recordOf(id, m_record)) appendAdiRecord(m_line, m_record);
    if (m_line.empty() || std::hash<std::string>{}(m_line) != hash) {
      ++slice.changed;
      continue;
    }
    if (isYes(extras.get(id, "LOTW_QSL_SENT"))) continue;  // marked meanwhile by another upload
    Result s = extras.set(id, "LOTW_QSL_SENT", "Y");
    if (s) s = extras.set(id, "LOTW_QSLSDATE", date);
    if (!s) {
      m_file.rollback();
      m_markFailure = Result(MessageCode::LotwNotMarked, {s.text()});
      return false;
    }
    ++slice.marked;
  }
  if (Result s = m_file.commit(); !s) {
    m_file.rollback();
    m_markFailure = Result(MessageCode::LotwNotMarked, {s.text()});
    return false;
  }
  // Only what was committed counts: a slice that failed marked nothing.
  m_marks.marked += slice.marked;
  m_marks.changed += slice.changed;
  m_marks.gone += slice.gone;
  m_markAt = end;
  return m_markAt < m_sent.size();
}

Result LotwBatch::markSent(std::string_view date, LotwMarks& marks) {
  constexpr int kSlice = 2000;
  while (markStep(date, kSlice)) {
  }
  marks = m_marks;
  return m_markFailure;
}

MessageCode tqslExitMessage(int exitCode) {
  constexpr MessageCode kByCode[] = {
      MessageCode::LotwExit1,  MessageCode::LotwExit2, MessageCode::LotwExit3,
      MessageCode::LotwExit4,  MessageCode::LotwExit5, MessageCode::LotwExit6,
      MessageCode::LotwExit7,  MessageCode::LotwExit8, MessageCode::LotwExit9,
      MessageCode::LotwExit10, MessageCode::LotwExit11};
  if (exitCode >= 1 && exitCode <= 11) return kByCode[exitCode - 1];
  return MessageCode::LotwExitOther;
}

}  // namespace jurnal
