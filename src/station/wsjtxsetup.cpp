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

namespace jurnal {
namespace {

// Listening on or off, the UDP port and address, the listener's state, OK and «Отмена».
const WindowDesc kWindow = {"WSJT-X", {"MS Sans Serif", 8}, {220, 96}, false};
const ControlDesc kControls[] = {
    {ControlKind::CheckBox, "WSJTX:LISTEN", "&Принимать проведённые связи", {8, 8, 204, 10}},
    {ControlKind::Prompt, "WSJTX:PORT:PROMPT", "П&орт UDP", {8, 26, 50, 10}},
    {ControlKind::Entry, "WSJTX:PORT", "", {60, 24, 40, 12}},
    {ControlKind::Prompt, "WSJTX:ADDRESS:PROMPT", "&Адрес", {8, 42, 50, 10}},
    {.kind = ControlKind::Entry,
     .name = "WSJTX:ADDRESS",
     .dlu = {60, 40, 100, 12},
     .toolTip = "127.0.0.1 или группа многоадресной рассылки (224.0.0.1)"},
    {ControlKind::Prompt, "WSJTX:STATUS", "", {8, 58, 204, 10}},
    {ControlKind::Button, "OKBUTTON", "OK", {118, 76, 45, 14}},
    {ControlKind::Button, "CANCELBUTTON", "Отмена", {167, 76, 45, 14}},
};

}  // namespace

WsjtxSetup::WsjtxSetup(ContextPtr context)
    : SetupDialog(name::WsjtxSetup, std::move(context), kWindow, kControls) {}

SetupKeys WsjtxSetup::fill(const WindowLayout& layout) {
  StationService& service = StationService::instance();
  const WsjtxSettings current = service.wsjtxSettings();

  m_listen = layout.get<QCheckBox>("WSJTX:LISTEN");
  m_listen->setChecked(current.listen);
  m_port = portEntry(layout, "WSJTX:PORT", current.port);
  m_address = textEntry(layout, "WSJTX:ADDRESS", current.address, 100);

  m_status = layout.get<QLabel>("WSJTX:STATUS");
  showStatus(service.listenerStatus());
  connect(&service, &StationService::listenerStatusChanged, this, &WsjtxSetup::showStatus);
  return {{m_listen, m_port, m_address}, {m_port, m_address}};
}

void WsjtxSetup::showStatus(const QString& status) {
  if (m_status) m_status->setText(status);
}

void WsjtxSetup::accept() {
  WsjtxSettings settings;
  settings.listen = m_listen->isChecked();
  settings.port = typedPort(m_port, WsjtxSettings::kDefaultPort);
  const QString address = m_address->text().trimmed();
  settings.address = address.isEmpty() ? WsjtxSettings::kDefaultAddress : address.toStdString();
  if (QHostAddress(QString::fromStdString(settings.address)).isNull()) {
    showStatus(
        QString::fromStdString(messageWith(MessageCode::WsjtxBadAddress, {address.toStdString()})));
    m_address->setFocus();
    return;
  }
  StationService& service = StationService::instance();
  if (!written(saveWsjtxSettings(service.iniPath().toStdString(), settings),
               MessageCode::WsjtxSettingsNotSaved, service.iniPath()))
    return;
  service.applyWsjtx(settings);
  requestClose();
}

}  // namespace jurnal
