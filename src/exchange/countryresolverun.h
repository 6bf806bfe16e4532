// The resolution pass over the log as a record source of the process manager: each "record" is
// a slice of contacts resolved and committed together, so the progress window answers Cancel
// between slices and a cancelled pass leaves every committed slice in place.
#pragma once

#include <cstdint>
#include <memory>

#include "core/files/countryresolution.h"
#include "exchange/slicerun.h"

namespace jurnal {

class JurnalFile;

class CountryResolveRun final : public SliceRun {
 public:
  // Contacts per slice: a few milliseconds of work, well inside the manager's time slice.
  static constexpr int kSlice = 1000;

  CountryResolveRun(JurnalFile& file, CountryResolution::Scope scope);

  bool rewind() override;
  int percentage() const;

  const CountryResolution& pass() const { return m_pass; }

 private:
  bool stepSlice() override { return m_pass.step(kSlice); }
  const Result& failure() const override { return m_pass.failure(); }

  CountryResolution m_pass;
};

}  // namespace jurnal
