// The countries of the log's contacts resolved under the progress window, on the frame's own
// thread. Two entries: "ResolveCountries", the menu item, resolves every contact again (after a
// new country file; values an imported file brought stay) and says how many; "ResolveNew",
// started as the frame opens, resolves only the contacts that have no place yet (a log made
// before places were kept) and says nothing unless it fails. Cancel keeps every slice done; the
// rest is resolved at the next opening.
#pragma once

#include <memory>

#include "core/files/countryresolution.h"
#include "exchange/exchangeprocedure.h"

namespace jurnal {

class CountryResolveRun;

class CountryResolve final : public ExchangeProcedure {
  Q_OBJECT

 public:
  CountryResolve(ContextPtr context, CountryResolution::Scope scope);
  ~CountryResolve() override;

 protected:
  bool openFiles() override;
  void windowOpened() override;
  void finishRun() override;
  void runEnded(ProcessManager::Outcome outcome) override;

 private:
  CountryResolution::Scope m_scope;
  std::unique_ptr<CountryResolveRun> m_run;
};

}  // namespace jurnal
