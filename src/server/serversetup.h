// The dialog "ServerSetup" («Сервер журнала»): where the log is kept, section "Storage" of the
// settings file. The address is a PostgreSQL connection URI (empty: the SQLite files in the
// data folder); a password typed here goes to the secret store (or the 0600 file where none
// runs), never into config.ini, and without one libpq reads ~/.pgpass. «Проверить» runs the
// server check on a worker thread and shows its outcome; OK writes, and the chosen store is
// opened from the next start; «Отмена» leaves everything as it was.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "core/result.h"
#include "platform/passwordkeeper.h"
#include "platform/setupdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace jurnal {

// Connects to `uri` with `password` (empty: libpq's own ~/.pgpass) and tells whether the server
// holds this program's log. Called on a worker thread, so it may take seconds; it must not
// touch the windows.
using ServerChecker = std::function<Result(const std::string& uri, const std::string& password)>;

class ServerSetup final : public SetupDialog {
  Q_OBJECT
 public:
  // The fallback file of the server's password in the data folder.
  static constexpr const char* kPasswordFile = ".server-password";

  ServerSetup(ContextPtr context, ServerChecker checker);
  ~ServerSetup() override;

  // Where the password of the server `uri` is kept for the data folder `dataFolder`.
  static PasswordKeeper passwordKeeper(const QString& dataFolder, const std::string& uri);

 private:
  SetupKeys fill(const WindowLayout& layout) override;
  void accept() override;
  std::string typedUri() const;
  // The address typed when it may be saved or checked; otherwise says why in the dialog.
  bool uriAccepted();
  void check();
  void runCheck(const std::string& uri, const QString& password);
  void setChecking(bool checking);
  void saved(bool storeChanged);

  ServerChecker m_checker;
  std::string m_current;  // the address the settings file held when the dialog opened
  QLineEdit* m_uri = nullptr;
  QLineEdit* m_password = nullptr;
  QLabel* m_result = nullptr;
  QPushButton* m_check = nullptr;
  QString m_checkCaption;
  bool m_checking = false;
};

}  // namespace jurnal
