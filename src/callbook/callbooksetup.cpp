// The callbook's settings dialog, 220 × 164 dialog units, not resizable.
#include "callbook/callbooksetup.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "callbook/callbook.h"
#include "callbook/callbookclient.h"
#include "callbook/callbooksetup.window.h"
#include "callbook/passwordstore.h"
#include "platform/callbooklookup.h"
#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"

namespace jurnal {

CallbookSetup::CallbookSetup(ContextPtr context)
    : SetupDialog(name::CallbookSetup, std::move(context), windows::callbooksetup::kTable) {}

CallbookSetup::~CallbookSetup() = default;

SetupKeys CallbookSetup::fill(const WindowLayout& layout) {
  const CallbookSettings current = loadCallbookSettings(iniFilePath().toStdString());

  m_service = layout.prompted<QComboBox>("CALLBOOK:SERVICE");
  m_service->setCurrentIndex(static_cast<int>(current.service));
  m_user = textEntry(layout, "CALLBOOK:USER", current.user, 64);
  m_password = layout.prompted<QLineEdit>("CALLBOOK:PASSWORD");
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setPlaceholderText(QStringLiteral("прежний"));
  m_url = textEntry(layout, "CALLBOOK:URL", current.url);
  m_kept = layout.get<QLabel>("CALLBOOK:KEPT");
  m_kept->setWordWrap(true);
  m_result = layout.get<QLabel>("CALLBOOK:RESULT");
  m_result->setWordWrap(true);
  showKept();

  m_check = layout.get<QPushButton>("CHECKBUTTON");
  connect(m_check, &QPushButton::clicked, this, &CallbookSetup::check);
  return {{m_service, m_user, m_password, m_url, m_check}, {m_user, m_password, m_url}};
}

CallbookSettings CallbookSetup::typed() const {
  CallbookSettings s;
  s.service = static_cast<CallbookService>(m_service->currentIndex());
  s.user = m_user->text().trimmed().toStdString();
  s.url = m_url->text().trimmed().toStdString();
  return s;
}

void CallbookSetup::showKept() {
  m_kept->setText(passwordPlace(PasswordStore(QFileInfo(iniFilePath()).absolutePath(), typed()),
                                MessageCode::CallbookPasswordInFile,
                                MessageCode::CallbookPasswordInStore));
}

void CallbookSetup::check() {
  const CallbookSettings s = typed();
  if (s.service == CallbookService::None) {
    m_result->setText(QString::fromStdString(messageWith(MessageCode::CallbookNoService, {})));
    return;
  }
  m_check->setEnabled(false);
  withPassword(PasswordStore(QFileInfo(iniFilePath()).absolutePath(), s), m_password->text(),
               [this](std::optional<QString> password) {
                 m_check->setEnabled(true);
                 if (!password || password->isEmpty()) {
                   m_result->setText(
                       QString::fromStdString(messageWith(MessageCode::CallbookNoPassword, {})));
                   return;
                 }
                 checkWith(*password);
               });
}

void CallbookSetup::checkWith(const QString& password) {
  const CallbookSettings s = typed();
  m_checking = std::make_unique<CallbookClient>(s, password);
  m_check->setEnabled(false);
  m_result->setText(QStringLiteral("…"));
  connect(m_checking.get(), &CallbookClient::loginChecked, this, [this, s](const Result& outcome) {
    m_check->setEnabled(true);
    const std::string text = outcome.ok()
                                 ? messageWith(MessageCode::CallbookLoggedIn,
                                               {m_service->currentText().toStdString(), s.user})
                                 : outcome.text();
    m_result->setText(QString::fromStdString(text));
  });
  m_checking->checkLogin();
}

void CallbookSetup::accept() {
  const CallbookSettings s = typed();
  const QString ini = iniFilePath();
  if (!written(saveCallbookSettings(ini.toStdString(), s), MessageCode::CallbookNotSaved, ini))
    return;
  const auto done = [this] {
    if (auto* callbook = qobject_cast<Callbook*>(CallbookLookup::installed())) callbook->reload();
    requestClose();
  };
  if (m_password->text().isEmpty()) {
    done();
    return;
  }
  keepPassword(PasswordStore(QFileInfo(ini).absolutePath(), s), m_password->text(),
               MessageCode::CallbookPasswordNotSaved, done);
}

}  // namespace jurnal
