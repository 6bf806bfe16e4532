// The resolution pass over the log as a record source of the process manager: each "record" is
// a slice of contacts resolved and committed together, so the progress window answers Cancel
// between slices and a cancelled pass leaves every committed slice in place.
#pragma once

#include <cstdint>
#include <memory>

#include "core/files/countryresolution.h"
#include "platform/recordsource.h"

namespace jurnal {

class JurnalFile;

class CountryResolveRun final : public RecordSource {
 public:
  // Contacts per slice: a few milliseconds of work, well inside the manager's time slice.
  static constexpr int kSlice = 1000;

  CountryResolveRun(JurnalFile& file, CountryResolution::Scope scope);

  bool rewind() override;
  Read next() override;
  bool step();
  int percentage() const;

  const CountryResolution& pass() const { return m_pass; }

 private:
  CountryResolution m_pass;
  bool m_more = true;
};

}  // namespace jurnal
