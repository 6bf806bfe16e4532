// The dialog "ClusterSetup" («DX-кластер»): a well-known node to pick, the node's host and
// port, the login callsign (empty: the station's), the password and whether to connect at
// start, section "Cluster" of the settings file. OK writes the section; Cancel leaves it as it was.
#pragma once

#include "core/settings/clustersettings.h"
#include "platform/setupdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace jurnal {

class ClusterSetup final : public SetupDialog {
  Q_OBJECT
 public:
  explicit ClusterSetup(ContextPtr context);

 private:
  SetupKeys fill(const WindowLayout& layout) override;
  void accept() override;

  QComboBox* m_nodes = nullptr;
  QLineEdit* m_host = nullptr;
  QLineEdit* m_port = nullptr;
  QLineEdit* m_call = nullptr;
  QLineEdit* m_password = nullptr;
  QCheckBox* m_connect = nullptr;
};

}  // namespace jurnal
