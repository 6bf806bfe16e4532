// The dialog "StationSetup" («Станция»): the station's own callsign, its Maidenhead locator and
// the operator's callsign, section "Station" of the settings file. OK writes the section (a
// locator that is not one is refused with the rule); Cancel leaves it as it was.
#pragma once

#include "core/settings/stationsettings.h"
#include "platform/setupdialog.h"

class QLineEdit;

namespace jurnal {

class StationSetup final : public SetupDialog {
  Q_OBJECT
 public:
  explicit StationSetup(ContextPtr context);

 private:
  SetupKeys fill(const WindowLayout& layout) override;
  void accept() override;

  QLineEdit* m_callsign = nullptr;
  QLineEdit* m_locator = nullptr;
  QLineEdit* m_operator = nullptr;
};

}  // namespace jurnal
