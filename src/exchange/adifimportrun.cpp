// The ADIF import run: reader, adder, commits per slice, counts.
#include "exchange/adifimportrun.h"

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/messages.h"
#include "exchange/exchangerun.h"

namespace jurnal {
namespace {

// Contacts added in one transaction at the most, as the text import adds them.
constexpr std::uint64_t kMostPerTransaction = 10000;

}  // namespace

AdifImportRun::AdifImportRun(ThreadFiles& files, std::string path, AdifForm form, QObject* parent)
    : QObject(parent), ImportRunBase(files, std::move(path), form) {}

AdifImportRun::~AdifImportRun() {
  finishCommitted();
}

bool AdifImportRun::rewind() {
  // The date key stays while an empty log is loaded: the duplicate check reads it.
  JurnalFile* file = startReading(m_reader.records() == 0, AdifAdder::loadKey());
  if (!file) return false;
  m_adder = std::make_unique<AdifAdder>(*file);
  m_adder->setLoadingEmptyLog(m_bulk);
  return true;
}

RecordSource::Read AdifImportRun::next() {
  return readInto(m_record);
}

bool AdifImportRun::step() {
  JurnalFile* file = m_files.jurnalFile();
  if (!file || !m_adder || stopped()) return false;
  const std::uint64_t number = m_reader.records();
  m_stepped = number;
  if (!m_record.refusal().ok()) {
    m_tally.fail(1, number, m_record.refusal().text());
    return true;
  }
  if (!file->inTransaction()) {
    if (const Result s = file->begin(); !s) m_tally.fail(0, 0, s.text());
  }
  switch (m_adder->add(m_record, m_why)) {
    case AdifAdder::Outcome::Added:
      if (m_adder->controlsReplaced()) ++m_controlsReplaced;
      if (file->inTransaction()) {
        m_tally.addPending(number);
        // A transaction's pages sit in the write-ahead log until it commits: bounding it keeps
        // a nearly full disk able to take whole batches, however long a slice is.
        if (m_tally.pending() >= kMostPerTransaction) commit();
      } else {
        m_tally.addDurable();
      }
      break;
    case AdifAdder::Outcome::Duplicate:
      ++m_duplicates;
      break;
    case AdifAdder::Outcome::Failed:
      m_tally.fail(1, number, m_why.text());
      break;
    case AdifAdder::Outcome::StoreFailed: {
      // The adds of the open transaction go with it: the log keeps what was committed before.
      const std::uint64_t lost = file->inTransaction() ? m_tally.pending() : 0;
      if (file->inTransaction()) file->rollback();
      const std::string why = m_why.text();
      if (lost > 0) m_tally.fail(lost, m_tally.pendingFirst(), why);
      m_tally.dropPending();
      m_tally.fail(1, number, why);
      m_tally.stop(number, why, m_manager);
      return false;
    }
  }
  return true;
}

void AdifImportRun::commit() {
  JurnalFile* file = m_files.jurnalFile();
  if (!file || !file->inTransaction()) {
    m_tally.keepPending();
    return;
  }
  if (const Result s = file->commit(); !s) {
    m_tally.fail(m_tally.dropPending(), m_tally.pendingFirst(), s.text());
    m_tally.stop(m_stepped, s.text(), m_manager);
  } else {
    m_tally.keepPending();
  }
}

void AdifImportRun::finish() {
  commit();
  m_adder.reset();
  m_reader.close();
  buildKeysAfterLoad();
}

std::string adifImportNotice(const AdifImportRun& run) {
  std::string text = messageWith(MessageCode::AdifImportCounts,
                                 {std::to_string(run.added()), std::to_string(run.duplicates()),
                                  std::to_string(run.failed())});
  if (run.failed() > 0)
    text += "\n" + messageWith(MessageCode::AdifImportFirstFailure,
                               {std::to_string(run.firstFailedRecord()), run.firstFailure()});
  if (run.controlsReplaced() > 0)
    text +=
        "\n" + messageWith(MessageCode::ControlsReplaced, {std::to_string(run.controlsReplaced())});
  return text;
}

std::string adifImportStopText(const AdifImportRun& run) {
  if (!run.stopped()) return {};
  return messageWith(MessageCode::AdifImportStoppedAt,
                     {std::to_string(run.stopRecord()), run.stopReason()});
}

AdifImportResult runAdifImportHeadless(ThreadFiles& files, const std::string& path, AdifForm form,
                                       const std::function<void(int)>& progress) {
  AdifImportResult result;
  AdifImportRun run(files, path, form);
  result.outcome = runImportToEnd(files, run, progress, result.error, [&](auto outcome) {
    result.added = run.added();
    result.duplicates = run.duplicates();
    result.failed = run.failed();
    result.firstFailedRecord = run.firstFailedRecord();
    result.firstFailure = run.firstFailure();
    result.controlsReplaced = run.controlsReplaced();
    result.error = run.stopped() ? adifImportStopText(run)
                                 : importRunError(path, outcome, run.readError(), run.keyError());
  });
  return result;
}

}  // namespace jurnal
