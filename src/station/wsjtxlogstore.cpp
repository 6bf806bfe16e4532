// Adding the digital-mode program's contacts to the log.
#include "station/wsjtxlogstore.h"

#include "core/adif/adifadder.h"
#include "core/adif/adireader.h"
#include "core/files/jurnalfile.h"

namespace jurnal {

WsjtxLogStore::WsjtxLogStore(std::string folder)
    : m_file(std::make_unique<JurnalFile>(std::move(folder))) {}

WsjtxLogStore::~WsjtxLogStore() {
  if (m_file->isOpen()) m_file->close();
}

Result WsjtxLogStore::open() {
  if (m_file->isOpen()) return {};
  // The same fallbacks as the file manager's, without its messages: the window thread shows
  // what failed.
  OpenOutcome outcome = m_file->open(OpenMode::ReadWrite);
  if (outcome == OpenOutcome::NotFound && m_file->create())
    outcome = m_file->open(OpenMode::ReadWrite);
  if (outcome == OpenOutcome::KeysDamaged && m_file->rebuildKeys()) outcome = OpenOutcome::Ok;
  if (outcome == OpenOutcome::Ok && m_file->readOnly()) {
    m_file->close();
    return Result(MessageCode::WsjtxLogReadOnly);
  }
  if (outcome != OpenOutcome::Ok) {
    Result why(MessageCode::WsjtxLogNotOpened, {m_file->lastError().text()});
    if (m_file->isOpen()) m_file->close();
    return why;
  }
  return {};
}

LoggedContacts WsjtxLogStore::add(const std::string& adif) {
  LoggedContacts stored;
  const std::vector<AdifRecord> records = parseAdi(adif);
  if (records.empty()) {
    stored.problem = Result(MessageCode::WsjtxNoContact);
    return stored;
  }
  stored.callsign = std::string(records.back().get("CALL"));
  stored.problem = open();
  if (!stored.problem) return stored;
  // Control characters in the datagram's texts are blanked on the way in, as in every import;
  // a logged contact shows no notice of its own, so they are replaced silently.
  const AdifAddResult result = addAdifRecords(*m_file, records);
  stored.added = static_cast<int>(result.added);
  stored.duplicates = static_cast<int>(result.duplicates);
  if (result.failed > 0) stored.problem = result.firstFailure;
  return stored;
}

}  // namespace jurnal
