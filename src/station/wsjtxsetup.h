// The dialog "WsjtxSetup" («WSJT-X»): whether the digital-mode program's logged contacts are
// taken into the log, and the UDP port and address (or multicast group) of section "WSJTX".
// OK writes the section and restarts the listener; Cancel leaves both as they were.
#pragma once

#include <QWidget>

#include "core/settings/stationsettings.h"
#include "platform/procedure.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace jurnal {

class WsjtxSetup final : public Procedure {
  Q_OBJECT
 public:
  explicit WsjtxSetup(ContextPtr context);

 protected:
  QWidget* createWindow() override;

 private:
  void accept();
  void showStatus(const QString& status);

  QCheckBox* m_listen = nullptr;
  QLineEdit* m_port = nullptr;
  QLineEdit* m_address = nullptr;
  QLabel* m_status = nullptr;
};

}  // namespace jurnal
