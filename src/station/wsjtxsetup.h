// The dialog "WsjtxSetup" («WSJT-X»): whether the digital-mode program's logged contacts are
// taken into the log, and the UDP port and address (or multicast group) of section "WSJTX".
// OK writes the section and restarts the listener; Cancel leaves both as they were.
#pragma once

#include "core/settings/stationsettings.h"
#include "platform/setupdialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace jurnal {

class WsjtxSetup final : public SetupDialog {
  Q_OBJECT
 public:
  explicit WsjtxSetup(ContextPtr context);

 private:
  SetupKeys fill(const WindowLayout& layout) override;
  void accept() override;
  void showStatus(const QString& status);

  QCheckBox* m_listen = nullptr;
  QLineEdit* m_port = nullptr;
  QLineEdit* m_address = nullptr;
  QLabel* m_status = nullptr;
};

}  // namespace jurnal
