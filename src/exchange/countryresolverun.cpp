// The resolution pass slice by slice under the process manager.
#include "exchange/countryresolverun.h"

#include "platform/processmanager.h"

namespace jurnal {

CountryResolveRun::CountryResolveRun(JurnalFile& file, CountryResolution::Scope scope)
    : m_pass(file, scope) {}

bool CountryResolveRun::rewind() {
  m_more = true;
  return m_pass.start().ok();
}

RecordSource::Read CountryResolveRun::next() {
  if (!m_pass.failure().ok()) return Read::Error;
  return m_more ? Read::Record : Read::End;
}

bool CountryResolveRun::step() {
  m_more = m_pass.step(kSlice);
  // A failure ends the walk at the next read, which reports it.
  return true;
}

int CountryResolveRun::percentage() const {
  return ProcessManager::percentOf(m_pass.done(), m_pass.total());
}

}  // namespace jurnal
