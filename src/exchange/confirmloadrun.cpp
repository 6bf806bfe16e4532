// The matching of a report slice by slice under the process manager.
#include "exchange/confirmloadrun.h"

#include "platform/processmanager.h"

namespace jurnal {

ConfirmLoadRun::ConfirmLoadRun(JurnalFile& file, const std::string& dataFolder)
    : m_import(file, dataFolder) {}

int ConfirmLoadRun::percentage() const {
  return ProcessManager::percentOf(static_cast<std::int64_t>(m_import.position()),
                                   static_cast<std::int64_t>(m_import.size()));
}

}  // namespace jurnal
