// The import run: the reader over jurnal.txt, conversion, adds in transactions per slice.
#include "exchange/importrun.h"

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/messages.h"
#include "exchange/exchangerun.h"

namespace jurnal {
namespace {

// Contacts added in one transaction at the most (about 2 MB of pages with their keys).
constexpr std::uint64_t kMostPerTransaction = 10000;

}  // namespace

ImportRun::ImportRun(ThreadFiles& files, std::string path, QObject* parent)
    : QObject(parent), ImportRunBase(files, std::move(path)) {}

ImportRun::~ImportRun() {
  finishCommitted();
}

bool ImportRun::rewind() {
  m_year = currentYear();
  return startReading(m_reader.position() == 0) != nullptr;
}

RecordSource::Read ImportRun::next() {
  return readInto(m_files.txt);
}

bool ImportRun::step() {
  JurnalFile* file = m_files.jurnalFile();
  if (!file || stopped()) return false;
  const std::uint64_t line = m_reader.recordLine();
  TxtContact contact = txtToContact(m_files.txt, m_reader.fields(), m_year);
  if (!contact.refusal.ok()) {
    // Not a contact: counted with its line, and the run goes on.
    if (m_refused++ == 0) {
      m_firstRefusedLine = line;
      m_firstRefusal = contact.refusal.text();
    }
    return true;
  }
  m_files.jurnal = contact.record;
  // Without a transaction (another writer held the log too long) the add goes in on its own.
  if (!file->inTransaction()) file->begin();
  if (const Result s = file->insert(m_files.jurnal); !s) {
    // The adds of the open transaction go with it: the log keeps what was committed before.
    const bool batch = file->inTransaction() && m_tally.pending() > 0;
    file->rollback();
    stop(batch ? m_tally.pending() + 1 : 1, batch ? m_tally.pendingFirst() : line, s.text());
    m_tally.dropPending();
    m_pendingControls = m_pendingRolledOver = 0;
    return false;
  }
  m_pendingControls += contact.controlsReplaced ? 1 : 0;
  m_pendingRolledOver += contact.dateRolledOver ? 1 : 0;
  if (file->inTransaction()) {
    m_tally.addPending(line);
    // A transaction's pages sit in the write-ahead log until it commits: bounding it keeps a
    // nearly full disk able to take whole batches, however long a fast machine's slice is.
    if (m_tally.pending() >= kMostPerTransaction) commit();
  } else {
    m_tally.addDurable();
    keepPendingCounts();
  }
  return true;
}

void ImportRun::keepPendingCounts() {
  m_controlsReplaced += m_pendingControls;
  m_datesRolledOver += m_pendingRolledOver;
  m_pendingControls = m_pendingRolledOver = 0;
}

void ImportRun::commit() {
  JurnalFile* file = m_files.jurnalFile();
  if (!file || !file->inTransaction()) {
    m_tally.keepPending();
    keepPendingCounts();
    return;
  }
  if (const Result s = file->commit(); !s) {
    stop(m_tally.pending(), m_tally.pendingFirst(), s.text());
    m_tally.dropPending();
    m_pendingControls = m_pendingRolledOver = 0;
  } else {
    m_tally.keepPending();
    keepPendingCounts();
  }
}

void ImportRun::finish() {
  commit();
  if (m_reader.torn()) m_tornLine = m_reader.tornLine();
  m_reader.close();
  if (buildKeysAfterLoad()) {
    m_controlsReplaced = m_datesRolledOver = 0;
    m_tally.restop(1, m_keyError);
  }
}

void ImportRun::stop(std::uint64_t count, std::uint64_t line, const std::string& text) {
  m_tally.stop(line, text, m_manager);
  m_tally.fail(count, line, text);
}

std::string importFailureText(const ImportRun& run) {
  std::string text;
  if (run.stopped()) {
    text = messageWith(
        MessageCode::TxtImportStoppedAt,
        {std::to_string(run.firstFailedLine()), run.firstFailure(), std::to_string(run.added())});
  }
  if (run.tornLine() != 0) {
    if (!text.empty()) text += "  ";
    text += messageWith(MessageCode::TxtImportTornLine, {std::to_string(run.tornLine())});
  }
  const auto add = [&text](const std::string& sentence) {
    if (!text.empty()) text += "\n";
    text += sentence;
  };
  if (run.refused() != 0)
    add(messageWith(MessageCode::ImportLinesRefused,
                    {std::to_string(run.refused()), std::to_string(run.firstRefusedLine()),
                     run.firstRefusal()}));
  if (run.controlsReplaced() != 0)
    add(messageWith(MessageCode::ControlsReplaced, {std::to_string(run.controlsReplaced())}));
  if (run.datesRolledOver() != 0)
    add(messageWith(MessageCode::ImportDatesRolledOver, {std::to_string(run.datesRolledOver())}));
  return text;
}

ImportResult runImportHeadless(ThreadFiles& files, const std::function<void(int)>& progress,
                               const std::string& path) {
  ImportResult result;
  const std::string source = path.empty() ? exchangeFilePath() : path;
  ImportRun run(files, source);
  result.outcome = runImportToEnd(files, run, progress, result.error, [&](auto outcome) {
    result.added = run.added();
    result.failed = run.failed();
    result.firstFailedLine = run.stopped() ? run.firstFailedLine() : 0;
    result.tornLine = run.tornLine();
    result.refused = run.refused();
    result.firstRefusedLine = run.firstRefusedLine();
    result.firstRefusal = run.firstRefusal();
    result.controlsReplaced = run.controlsReplaced();
    result.datesRolledOver = run.datesRolledOver();
    result.failures = importFailureText(run);
    result.error =
        importRunError(source, outcome, run.readError(), run.stopped() ? "" : run.keyError());
  });
  return result;
}

}  // namespace jurnal
