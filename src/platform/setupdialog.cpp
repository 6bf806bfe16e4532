// The frame of the setup dialogs: the window from its table, OK and «Отмена», the tab order.
#include "platform/setupdialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogbuttons.h"
#include "platform/errormanager.h"

namespace jurnal {

SetupDialog::SetupDialog(const QString& name, ContextPtr context, const WindowDesc& window,
                         std::span<const ControlDesc> controls)
    : Procedure(name, std::move(context)), m_window(window), m_controls(controls) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
}

QWidget* SetupDialog::createWindow() {
  const WindowLayout layout(m_window, m_controls);
  QWidget* window = layout.window();
  const SetupKeys keys = fill(layout);
  const DialogButtons buttons = dialogButtons(layout);
  m_ok = buttons.ok;
  connectDialogButtons(
      this, window, buttons, [this] { accept(); }, keys.enterIsOk);
  setTabChain(keys.tabOrder + QList<QWidget*>{buttons.ok});
  QWidget* focus = keys.focus ? keys.focus : keys.tabOrder.value(0, buttons.ok);
  focus->setFocus();
  return window;
}

bool SetupDialog::written(bool saved, MessageCode code, const QString& ini) {
  if (!saved) ErrorManager::instance().notice(code, {ini});
  return saved;
}

}  // namespace jurnal
