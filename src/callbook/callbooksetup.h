// The dialog "CallbookSetup" («Справочник позывных»): the service (none, HamQTH, QRZ.com), the
// user name, the base address (empty: the service's own) and the password, section "Callbook"
// of the settings file; the password goes to the secret store or, where none runs, to a file
// of its own, and the dialog says which. «Проверить» logs in once with what the dialog holds
// and says how it went. OK writes; Cancel leaves everything as it was.
#pragma once

#include <memory>

#include <QWidget>

#include "core/settings/callbooksettings.h"
#include "platform/setupdialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jurnal {

class CallbookClient;

class CallbookSetup final : public SetupDialog {
  Q_OBJECT
 public:
  explicit CallbookSetup(ContextPtr context);
  ~CallbookSetup() override;

 private:
  SetupKeys fill(const WindowLayout& layout) override;
  void accept() override;
  CallbookSettings typed() const;
  void showKept();
  void check();
  void checkWith(const QString& password);

  QComboBox* m_service = nullptr;
  QLineEdit* m_user = nullptr;
  QLineEdit* m_password = nullptr;
  QLineEdit* m_url = nullptr;
  QLabel* m_kept = nullptr;
  QLabel* m_result = nullptr;
  QPushButton* m_check = nullptr;
  std::unique_ptr<CallbookClient> m_checking;
};

}  // namespace jurnal
