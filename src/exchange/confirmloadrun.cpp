// The matching of a report slice by slice under the process manager.
#include "exchange/confirmloadrun.h"

#include "platform/processmanager.h"

namespace jurnal {

ConfirmLoadRun::ConfirmLoadRun(JurnalFile& file, const std::string& dataFolder)
    : m_import(file, dataFolder) {}

RecordSource::Read ConfirmLoadRun::next() {
  if (!m_import.failure().ok()) return Read::Error;
  return m_more ? Read::Record : Read::End;
}

bool ConfirmLoadRun::step() {
  m_more = m_import.step(kSlice);
  // A failure ends the walk at the next read, which reports it.
  return true;
}

int ConfirmLoadRun::percentage() const {
  return ProcessManager::percentOf(static_cast<std::int64_t>(m_import.position()),
                                   static_cast<std::int64_t>(m_import.size()));
}

}  // namespace jurnal
