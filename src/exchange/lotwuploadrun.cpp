// The unsent contacts collected slice by slice under the process manager.
#include "exchange/lotwuploadrun.h"

#include "platform/processmanager.h"

namespace jurnal {

LotwUploadRun::LotwUploadRun(JurnalFile& file, const std::string& programVersion)
    : m_batch(file, programVersion) {}

void LotwUploadRun::startMarking(std::string date) {
  m_date = std::move(date);
  m_marking = true;
  restartSlices();
}

bool LotwUploadRun::stepSlice() {
  return m_marking ? m_batch.markStep(m_date, kSlice) : m_batch.step(kSlice);
}

const Result& LotwUploadRun::failure() const {
  return m_marking ? m_batch.markFailure() : m_batch.failure();
}

int LotwUploadRun::percentage() const {
  return m_marking ? ProcessManager::percentOf(m_batch.markPosition(), m_batch.count())
                   : ProcessManager::percentOf(m_batch.position(), m_batch.size());
}

}  // namespace jurnal
