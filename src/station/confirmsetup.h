// The dialog "ConfirmSetup" («Подтверждения»): what counts as a confirmation for the awards, the
// new-one status and the cluster's colours, section "Confirmations" of the settings file. The
// paper card and LoTW always count; eQSL only when ticked. OK writes the section; Cancel leaves
// it as it was.
#pragma once

#include "platform/setupdialog.h"

class QCheckBox;

namespace jurnal {

class ConfirmSetup final : public SetupDialog {
  Q_OBJECT
 public:
  explicit ConfirmSetup(ContextPtr context);

 private:
  SetupKeys fill(const WindowLayout& layout) override;
  void accept() override;

  QCheckBox* m_eqsl = nullptr;
};

}  // namespace jurnal
