// The frame of the setup dialogs: the window from its table, OK and «Отмена», the tab order.
#include "platform/setupdialog.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogbuttons.h"
#include "platform/errormanager.h"
#include "platform/passwordkeeper.h"

namespace jurnal {

SetupDialog::SetupDialog(const QString& name, ContextPtr context, const WindowTable& table)
    : Procedure(name, std::move(context)), m_table(table) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
}

// Tab order is the dialog's own list with OK appended. The first focus goes to the named control,
// else to the first control in the tab order, else to OK.
QWidget* SetupDialog::createWindow() {
  const WindowLayout layout(m_table);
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

void SetupDialog::closeWhenWritten(bool saved, MessageCode code, const QString& ini,
                                   const std::function<void()>& apply) {
  // After a failed write the notice is shown, `apply` is not run and the dialog stays open.
  if (!written(saved, code, ini)) return;
  if (apply) apply();
  requestClose();
}

QLineEdit* SetupDialog::textEntry(const WindowLayout& layout, const char* name,
                                  const std::string& text, int maxLength) {
  auto* entry = layout.prompted<QLineEdit>(name);
  entry->setMaxLength(maxLength);
  entry->setText(QString::fromStdString(text));
  return entry;
}

QLineEdit* SetupDialog::portEntry(const WindowLayout& layout, const char* name, int port) {
  auto* entry = layout.prompted<QLineEdit>(name);
  // The entry owns the validator, so both are deleted together.
  entry->setValidator(new QIntValidator(1, 65535, entry));
  entry->setText(QString::number(port));
  return entry;
}

std::uint16_t SetupDialog::typedPort(const QLineEdit* entry, std::uint16_t fallback) {
  // Text that is not a number gives 0 and so the fallback. For example, " 8080 " gives 8080, while
  // "70000" gives the fallback.
  const int port = entry->text().trimmed().toInt();
  return port > 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : fallback;
}

QString SetupDialog::passwordPlace(const PasswordKeeper& keeper, MessageCode inFile,
                                   MessageCode inStore) {
  return QString::fromStdString(keeper.place() == PasswordKeeper::Place::File
                                    ? messageWith(inFile, {keeper.filePath().toStdString()})
                                    : messageWith(inStore, {}));
}

void SetupDialog::withPassword(const PasswordKeeper& keeper, const QString& typed,
                               std::function<void(std::optional<QString>)> use) {
  if (!typed.isEmpty()) {
    use(typed);
    return;
  }
  // The store may answer later; the isRunning check drops the answer when the dialog has closed
  // meanwhile.
  keeper.read(this, [this, use = std::move(use)](std::optional<QString> kept) {
    if (isRunning()) use(std::move(kept));
  });
}

void SetupDialog::keepPassword(const PasswordKeeper& keeper, const QString& password,
                               MessageCode notSaved, std::function<void()> kept) {
  // Disabling OK until the keeper answers stops a second press from starting another write.
  m_ok->setEnabled(false);
  keeper.write(
      this, password,
      [this, notSaved, kept = std::move(kept)](PasswordKeeper::Place, const Result& outcome) {
        // A closed dialog neither touches its button nor calls `kept`. Otherwise OK is enabled
        // again on both success and failure.
        if (!isRunning()) return;
        m_ok->setEnabled(true);
        if (!outcome.ok()) {
          ErrorManager::instance().notice(notSaved, {QString::fromStdString(outcome.text())});
          return;
        }
        kept();
      });
}

}  // namespace jurnal
