// The ADIF import run: reader, adder, commits per slice, counts.
#include "exchange/adifimportrun.h"

#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "core/messages.h"
#include "exchange/exportrun.h"

namespace jurnal {
namespace {

// Contacts added in one transaction at the most, as the text import adds them.
constexpr std::uint64_t kMostPerTransaction = 10000;

}  // namespace

AdifImportRun::AdifImportRun(ThreadFiles& files, std::string path, AdifForm form, QObject* parent)
    : QObject(parent), m_files(files), m_path(std::move(path)), m_reader(form) {}

AdifImportRun::~AdifImportRun() {
  setCommitBeforeEvents(false);
  finish();
}

bool AdifImportRun::openFile() {
  m_openError = 0;
  if (m_reader.open(m_path)) return true;
  m_openError = m_reader.error();
  return false;
}

void AdifImportRun::attach(ProcessManager& manager) {
  m_manager = &manager;
  manager.setSource(this);
  manager.setStep([this] { return step(); });
  manager.setPercentage([this] { return percentage(); });
}

bool AdifImportRun::rewind() {
  commit();
  if (!(m_reader.isOpen() && m_reader.records() == 0) && !openFile()) return false;
  JurnalFile* file = m_files.jurnalFile();
  if (!file) return false;
  // The callsign key stays while an empty log is loaded: the duplicate check reads it.
  if (m_allowBulk && !m_bulk)
    m_bulk = file->beginBulkLoad(m_reader.size() * 5 / 2, AdifAdder::loadKey());
  m_adder = std::make_unique<AdifAdder>(*file);
  m_adder->setLoadingEmptyLog(m_bulk);
  return true;
}

RecordSource::Read AdifImportRun::next() {
  if (m_reader.next(m_record)) return Read::Record;
  return m_reader.error() ? Read::Error : Read::End;
}

bool AdifImportRun::step() {
  JurnalFile* file = m_files.jurnalFile();
  if (!file || !m_adder || m_stopped) return false;
  const std::uint64_t number = m_reader.records();
  m_stepped = number;
  if (!m_reader.problem().empty()) {
    noteFailure(1, number, m_reader.problem());
    return true;
  }
  if (!file->inTransaction()) {
    if (const Status s = file->begin(); !s) noteFailure(0, 0, s.text);
  }
  switch (m_adder->add(m_record, m_why)) {
    case AdifAdder::Outcome::Added:
      if (m_adder->controlsReplaced()) ++m_controlsReplaced;
      if (file->inTransaction()) {
        if (m_pending++ == 0) m_pendingFirst = number;
        // A transaction's pages sit in the write-ahead log until it commits: bounding it keeps
        // a nearly full disk able to take whole batches, however long a slice is.
        if (m_pending >= kMostPerTransaction) commit();
      } else {
        ++m_added;
      }
      break;
    case AdifAdder::Outcome::Duplicate:
      ++m_duplicates;
      break;
    case AdifAdder::Outcome::Failed:
      noteFailure(1, number, m_why);
      break;
    case AdifAdder::Outcome::StoreFailed: {
      // The adds of the open transaction go with it: the log keeps what was committed before.
      const std::uint64_t lost = file->inTransaction() ? m_pending : 0;
      if (file->inTransaction()) file->rollback();
      if (lost > 0) noteFailure(lost, m_pendingFirst, m_why);
      m_pending = 0;
      noteFailure(1, number, m_why);
      stop(number, m_why);
      return false;
    }
  }
  return true;
}

int AdifImportRun::percentage() const {
  return ProcessManager::percentOf(static_cast<qint64>(m_reader.position()),
                                   static_cast<qint64>(m_reader.size()));
}

void AdifImportRun::commit() {
  JurnalFile* file = m_files.jurnalFile();
  if (!file || !file->inTransaction()) {
    m_added += m_pending;
    m_pending = 0;
    return;
  }
  if (const Status s = file->commit(); !s) {
    noteFailure(m_pending, m_pendingFirst, s.text);
    stop(m_stepped, s.text);
  } else {
    m_added += m_pending;
  }
  m_pending = 0;
}

void AdifImportRun::finish() {
  commit();
  m_adder.reset();
  m_reader.close();
  if (!m_bulk) return;
  m_bulk = false;
  JurnalFile* file = m_files.jurnalFile();
  if (!file) return;
  // Without room for the keys the contacts of this load were taken out again: the log is as
  // before it.
  bool removed = false;
  if (const Status s = file->endBulkLoad(&removed); !s) m_keyError = s.text;
  if (removed) {
    noteFailure(m_added, 1, m_keyError);
    m_added = 0;
  }
}

void AdifImportRun::stop(std::uint64_t record, const std::string& text) {
  if (m_stopped) return;
  m_stopped = true;
  m_stopRecord = record;
  m_stopReason = text;
  if (m_manager && m_manager->running()) m_manager->cancel();
}

void AdifImportRun::noteFailure(std::uint64_t count, std::uint64_t record,
                                const std::string& text) {
  if (count == 0) {
    if (m_firstFailure.empty()) m_firstFailure = text;
    return;
  }
  if (m_failed == 0 || record < m_firstFailedRecord) {
    m_firstFailedRecord = record;
    m_firstFailure = text;
  }
  m_failed += count;
}

std::string adifImportSummary(std::uint64_t added, std::uint64_t duplicates, std::uint64_t failed) {
  return std::to_string(added) + " contacts added, " + std::to_string(duplicates) +
         " duplicates skipped, " + std::to_string(failed) + " failures";
}

std::string adifImportNotice(const AdifImportRun& run) {
  std::string text = "Добавлено записей: " + std::to_string(run.added()) +
                     ", пропущено повторов: " + std::to_string(run.duplicates()) +
                     ", ошибок: " + std::to_string(run.failed()) + ".";
  if (run.failed() > 0)
    text += "\nПервая ошибка — запись " + std::to_string(run.firstFailedRecord()) + ": " +
            run.firstFailure() + ".";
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
  if (!run.openFile()) {
    result.outcome = ProcessManager::Outcome::Failed;
    result.error = "файл " + path + " не открыт: " + exchangeErrorReason(run.openError());
    return result;
  }
  const bool opened = withJurnalOpen(files, result.error, [&] {
    ProcessManager manager;
    run.attach(manager);
    run.setLoadWithoutKeys(true);
    runToEnd(manager, progress, [&run] { run.commit(); });
    run.finish();
    result.outcome = manager.outcome();
    result.added = run.added();
    result.duplicates = run.duplicates();
    result.failed = run.failed();
    result.firstFailedRecord = run.firstFailedRecord();
    result.firstFailure = run.firstFailure();
    result.controlsReplaced = run.controlsReplaced();
    if (run.stopped())
      result.error = adifImportStopText(run);
    else if (result.outcome == ProcessManager::Outcome::Failed)
      result.error = "ошибка чтения файла " + path + ": " + exchangeErrorReason(run.readError());
    else if (!run.keyError().empty())
      result.error = "ключи файла Jurnal не построены: " + run.keyError();
  });
  if (!opened) result.outcome = ProcessManager::Outcome::Failed;
  return result;
}

}  // namespace jurnal
