// GetDiplom: asks the diploma for the report by diploma ("Введите диплом") and runs it.
#pragma once

#include "reports/oneentrydialog.h"

namespace jurnal {

class GetDiplom final : public OneEntryDialog {
  Q_OBJECT
 public:
  explicit GetDiplom(ContextPtr context);

 protected:
  QWidget* createWindow() override;
  void storeEntries() override;
};

}  // namespace jurnal
