// The resolution pass slice by slice under the process manager.
#include "exchange/countryresolverun.h"

#include "platform/processmanager.h"

namespace jurnal {

CountryResolveRun::CountryResolveRun(JurnalFile& file, CountryResolution::Scope scope)
    : m_pass(file, scope) {}

bool CountryResolveRun::rewind() {
  restartSlices();
  return m_pass.start().ok();
}

int CountryResolveRun::percentage() const {
  return ProcessManager::percentOf(m_pass.done(), m_pass.total());
}

}  // namespace jurnal
