// The dialog "RigSetup" («Трансивер»): the rig library's model, the port and the speed of
// section "Rig", and «Проверить», which reads the frequency once with what is on the form.
// OK writes the section and restarts the poller; Cancel leaves both as they were.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/settings/stationsettings.h"
#include "platform/setupdialog.h"

class QComboBox;
class QLineEdit;

namespace jurnal {

class RigSetup final : public SetupDialog {
  Q_OBJECT
 public:
  explicit RigSetup(ContextPtr context);

 private:
  SetupKeys fill(const WindowLayout& layout) override;
  void accept() override;
  RigSettings formSettings() const;
  void check();
  void checked(const QString& text);

  QComboBox* m_model = nullptr;
  QLineEdit* m_device = nullptr;
  QComboBox* m_speed = nullptr;
  QPointer<QPushButton> m_check;  // the check's answer may come after the window is gone
  QPointer<QLabel> m_result;
};

}  // namespace jurnal
