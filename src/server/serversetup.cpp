// The log's server dialog, 230 × 172 dialog units, not resizable.
#include "server/serversetup.h"

#include <utility>

#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include "core/settings/profile.h"
#include "core/settings/storagesettings.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "server/serversetup.window.h"

namespace jurnal {
namespace {

QString text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

ServerSetup::ServerSetup(ContextPtr context, ServerChecker checker)
    : SetupDialog(name::ServerSetup, std::move(context), windows::serversetup::kTable),
      m_checker(std::move(checker)) {}

ServerSetup::~ServerSetup() = default;

PasswordKeeper ServerSetup::passwordKeeper(const QString& dataFolder, const std::string& uri) {
  return {dataFolder, QString::fromLatin1(kPasswordFile), QStringLiteral("jurnal-server"),
          QString::fromStdString(uri)};
}

SetupKeys ServerSetup::fill(const WindowLayout& layout) {
  m_current = loadStorageSettings(iniFilePath().toStdString()).server;
  m_uri = textEntry(layout, "SERVER:URI", m_current, static_cast<int>(kProfileMaxValue));
  m_password = layout.prompted<QLineEdit>("SERVER:PASSWORD");
  m_password->setEchoMode(QLineEdit::Password);
  auto* help = layout.get<QLabel>("SERVER:HELP");
  help->setWordWrap(true);
  help->setText(
      QStringLiteral("Пустой адрес — журнал в папке данных (SQLite). Адрес postgresql://… — "
                     "общий журнал клуба на сервере PostgreSQL."));
  auto* kept = layout.get<QLabel>("SERVER:KEPT");
  kept->setWordWrap(true);
  kept->setText(passwordPlace(passwordKeeper(QFileInfo(iniFilePath()).absolutePath(), {}),
                              MessageCode::ServerPasswordInFile,
                              MessageCode::ServerPasswordInStore));
  m_result = layout.get<QLabel>("SERVER:RESULT");
  m_result->setWordWrap(true);

  m_check = layout.get<QPushButton>("CHECKBUTTON");
  m_checkCaption = m_check->text();
  connect(m_check, &QPushButton::clicked, this, &ServerSetup::check);
  return {{m_uri, m_password, m_check}, {m_uri, m_password}};
}

std::string ServerSetup::typedUri() const {
  return m_uri->text().trimmed().toStdString();
}

bool ServerSetup::uriAccepted() {
  const Result shape = checkServerUri(typedUri());
  if (shape) return true;
  m_result->setText(text(shape.text()));
  m_uri->setFocus();
  return false;
}

void ServerSetup::check() {
  if (m_checking || !uriAccepted()) return;
  const std::string uri = typedUri();
  if (uri.empty()) {
    m_result->setText(text(messageWith(MessageCode::ServerEmptyIsLocal, {})));
    return;
  }
  setChecking(true);
  // No password typed: the one kept for this address, else none (libpq reads ~/.pgpass).
  withPassword(passwordKeeper(QFileInfo(iniFilePath()).absolutePath(), uri), m_password->text(),
               [this, uri](const std::optional<QString>& password) {
                 runCheck(uri, password.value_or(QString()));
               });
}

void ServerSetup::runCheck(const std::string& uri, const QString& password) {
  // A dialog closed meanwhile drops the answer and waits for nothing: the worker ends on its
  // own (the check has a connect timeout).
  auto* watcher = new QFutureWatcher<Result>(this);
  connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher] {
    watcher->deleteLater();
    if (!isRunning()) return;
    setChecking(false);
    const Result outcome = watcher->result();
    m_result->setText(
        text(outcome.ok() ? messageWith(MessageCode::ServerReady, {}) : outcome.text()));
  });
  watcher->setFuture(QtConcurrent::run(m_checker, uri, password.toStdString()));
}

void ServerSetup::setChecking(bool checking) {
  m_checking = checking;
  m_check->setEnabled(!checking);
  m_check->setText(checking ? QStringLiteral("Проверка…") : m_checkCaption);
  if (checking) m_result->setText(QStringLiteral("Идёт проверка соединения с сервером…"));
}

void ServerSetup::accept() {
  if (!uriAccepted()) return;
  const std::string uri = typedUri();
  const QString ini = iniFilePath();
  if (!written(saveStorageSettings(ini.toStdString(), {uri}), MessageCode::ServerNotSaved, ini))
    return;
  const bool storeChanged = uri != m_current;
  if (uri.empty() || m_password->text().isEmpty()) {
    saved(storeChanged);
    return;
  }
  keepPassword(passwordKeeper(QFileInfo(ini).absolutePath(), uri), m_password->text(),
               MessageCode::ServerPasswordNotSaved, [this, storeChanged] { saved(storeChanged); });
}

void ServerSetup::saved(bool storeChanged) {
  m_current = typedUri();
  if (storeChanged) {
    if (m_current.empty()) {
      ErrorManager::instance().notice(MessageCode::LocalChosenNextStart);
    } else {
      ErrorManager::instance().notice(MessageCode::ServerChosenNextStart,
                                      {QString::fromStdString(m_current)});
    }
  }
  requestClose();
}

}  // namespace jurnal
