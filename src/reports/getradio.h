// GetRadio: asks the callsign for the report by callsign ("Окно ввода") and runs it.
#pragma once

#include "reports/oneentrydialog.h"

namespace jurnal {

class GetRadio final : public OneEntryDialog {
  Q_OBJECT
 public:
  explicit GetRadio(ContextPtr context);

 protected:
  QWidget* createWindow() override;
  void storeEntries() override;
};

}  // namespace jurnal
