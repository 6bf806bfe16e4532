// The matching of a LoTW or eQSL report as a record source of the process manager: each
// "record" is a slice of confirmations matched and marked in one transaction, so the progress
// window answers Cancel between slices and a cancelled run keeps every slice done.
#pragma once

#include <string>

#include "core/confirm/confirmationimport.h"
#include "exchange/slicerun.h"

namespace jurnal {

class JurnalFile;

class ConfirmLoadRun final : public SliceRun {
 public:
  // Confirmations per slice: a few milliseconds of work, well inside the manager's time slice.
  static constexpr int kSlice = 500;

  ConfirmLoadRun(JurnalFile& file, const std::string& dataFolder);

  // Opens the report; fails when it cannot be read or is no report.
  Result open(const std::string& path) { return m_import.start(path); }
  bool rewind() override { return true; }
  int percentage() const;

  ConfirmationImport& import() { return m_import; }

 private:
  bool stepSlice() override { return m_import.step(kSlice); }
  const Result& failure() const override { return m_import.failure(); }

  ConfirmationImport m_import;
};

}  // namespace jurnal
