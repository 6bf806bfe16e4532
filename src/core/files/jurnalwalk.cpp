// The walk the export and the reports share.
#include "core/files/jurnalwalk.h"

#include "core/files/jurnalfile.h"
#include "core/files/jurnalscan.h"
#include "core/files/threadfiles.h"

namespace jurnal {

JurnalWalk::JurnalWalk() = default;

JurnalWalk::~JurnalWalk() = default;

bool JurnalWalk::start(ThreadFiles& files, const JurSelection& sel) {
  reset();
  JurnalStore* store = files.jurnalStore();
  if (!store) return false;
  m_files = &files;
  // Block reading while the whole selection is walked (the data folder's log).
  if (JurnalFile* file = files.jurnalFile()) file->setQuickScan(true);
  m_scan = store->scan(sel);
  return m_scan != nullptr;
}

JurnalWalk::Step JurnalWalk::next() {
  JurnalStore* file = m_files ? m_files->jurnalStore() : nullptr;
  if (!m_scan || !file) return Step::Error;
  const std::uint64_t errorsBefore = file->readErrorCount();
  JurnalRow row;
  if (m_scan->next(row)) {
    m_files->jurnal = row.rec;
    m_id = row.id;
    return Step::Record;
  }
  // Counted, not compared by text: a second failure with the same words is a failure too.
  if (!file->isOpen() || file->readErrorCount() != errorsBefore) {
    m_error = file->lastReadError();
    return Step::Error;
  }
  return Step::End;
}

void JurnalWalk::reset() {
  m_scan.reset();
  m_id = 0;
  m_error = Result();
}

}  // namespace jurnal
