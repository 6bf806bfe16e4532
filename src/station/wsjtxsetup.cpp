// The digital-mode listener's dialog, 220 × 96 dialog units, not resizable.
#include "station/wsjtxsetup.h"

#include <QCheckBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/messages.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "station/stationservice.h"
#include "station/wsjtxsetup.window.h"

namespace jurnal {

WsjtxSetup::WsjtxSetup(ContextPtr context)
    : SetupDialog(name::WsjtxSetup, std::move(context), windows::wsjtxsetup::kTable) {}

// Each widget starts from the settings the service holds now, so reopening the dialog shows what
// was last applied, not what was last typed and cancelled.
SetupKeys WsjtxSetup::fill(const WindowLayout& layout) {
  StationService& service = StationService::instance();
  const WsjtxSettings current = service.wsjtxSettings();

  m_listen = layout.get<QCheckBox>("WSJTX:LISTEN");
  m_listen->setChecked(current.listen);
  m_port = portEntry(layout, "WSJTX:PORT", current.port);
  m_address = textEntry(layout, "WSJTX:ADDRESS", current.address, 100);

  m_status = layout.get<QLabel>("WSJTX:STATUS");
  showStatus(service.listenerStatus());
  // With this dialog as the context object, the connection ends when the dialog goes, and while
  // the dialog is open the label follows the listener's changes.
  connect(&service, &StationService::listenerStatusChanged, this, &WsjtxSetup::showStatus);
  return {{m_listen, m_port, m_address}, {m_port, m_address}};
}

void WsjtxSetup::showStatus(const QString& status) {
  // This is guarded because both accept and the service's signal call it.
  if (m_status) m_status->setText(status);
}

void WsjtxSetup::accept() {
  WsjtxSettings settings;
  settings.listen = m_listen->isChecked();
  settings.port = typedPort(m_port, WsjtxSettings::kDefaultPort);
  const QString address = m_address->text().trimmed();
  // A field left empty or only spaces falls back to the default address rather than being
  // rejected.
  settings.address = address.isEmpty() ? WsjtxSettings::kDefaultAddress : address.toStdString();
  // QHostAddress parses only numeric IPv4 or IPv6 text, so a host name such as "localhost" is null
  // here and refused.
  if (QHostAddress(QString::fromStdString(settings.address)).isNull()) {
    showStatus(
        QString::fromStdString(messageWith(MessageCode::WsjtxBadAddress, {address.toStdString()})));
    m_address->setFocus();
    // The dialog stays open, so nothing is written and the listener keeps its old settings.
    return;
  }
  StationService& service = StationService::instance();
  // The section is written to the service's ini file first. The listener is given the new settings
  // only through the callback handed to closeWhenWritten, together with the message code and path
  // for a failed write.
  closeWhenWritten(saveWsjtxSettings(service.iniPath().toStdString(), settings),
                   MessageCode::WsjtxSettingsNotSaved, service.iniPath(),
                   [&] { service.applyWsjtx(settings); });
}

}  // namespace jurnal
