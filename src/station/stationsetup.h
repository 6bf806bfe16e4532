// The dialog "StationSetup" («Станция»): the station's own callsign, its Maidenhead locator and
// the operator's callsign, section "Station" of the settings file. OK writes the section (a
// locator that is not one is refused with the rule); Cancel leaves it as it was.
#pragma once

#include <QWidget>

#include "core/settings/stationsettings.h"
#include "platform/procedure.h"

class QLineEdit;

namespace jurnal {

class StationSetup final : public Procedure {
  Q_OBJECT
 public:
  explicit StationSetup(ContextPtr context);

 protected:
  QWidget* createWindow() override;

 private:
  void accept();

  QLineEdit* m_callsign = nullptr;
  QLineEdit* m_locator = nullptr;
  QLineEdit* m_operator = nullptr;
};

}  // namespace jurnal
