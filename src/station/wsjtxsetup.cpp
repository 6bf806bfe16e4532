// The digital-mode listener's dialog, 220 × 96 dialog units, not resizable.
#include "station/wsjtxsetup.h"

#include <QCheckBox>
#include <QHostAddress>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "station/dialogbuttons.h"
#include "station/stationservice.h"

namespace jurnal {

WsjtxSetup::WsjtxSetup(ContextPtr context) : Procedure(name::WsjtxSetup, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
}

QWidget* WsjtxSetup::createWindow() {
  auto* window = new QWidget;
  window->setWindowTitle(QStringLiteral("WSJT-X"));
  window->setFont(layoutFont(QStringLiteral("MS Sans Serif"), 8));
  const DialogUnits units(window->font());
  window->setFixedSize(units.size(220, 96));
  StationService& service = StationService::instance();
  const WsjtxSettings current = service.wsjtxSettings();

  const auto label = [&](const char* name, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, window);
    l->setObjectName(QString::fromLatin1(name));
    placeDlu(units, l, x, y, w, h);
    return l;
  };

  m_listen = new QCheckBox(QString::fromUtf8("&Принимать проведённые связи"), window);
  m_listen->setObjectName(QStringLiteral("WSJTX:LISTEN"));
  m_listen->setChecked(current.listen);
  placeDlu(units, m_listen, 8, 8, 204, 10);

  QLabel* portPrompt = label("WSJTX:PORT:PROMPT", QString::fromUtf8("П&орт UDP"), 8, 26, 50, 10);
  m_port = new QLineEdit(QString::number(current.port), window);
  m_port->setObjectName(QStringLiteral("WSJTX:PORT"));
  m_port->setValidator(new QIntValidator(1, 65535, m_port));
  placeDlu(units, m_port, 60, 24, 40, 12);
  portPrompt->setBuddy(m_port);

  QLabel* addressPrompt = label("WSJTX:ADDRESS:PROMPT", QString::fromUtf8("&Адрес"), 8, 42, 50, 10);
  m_address = new QLineEdit(QString::fromStdString(current.address), window);
  m_address->setObjectName(QStringLiteral("WSJTX:ADDRESS"));
  m_address->setToolTip(QString::fromUtf8("127.0.0.1 или группа многоадресной рассылки (224.0.0.1)"));
  m_address->setMaxLength(100);
  placeDlu(units, m_address, 60, 40, 100, 12);
  addressPrompt->setBuddy(m_address);

  m_status = label("WSJTX:STATUS", QString(), 8, 58, 204, 10);
  showStatus(service.listenerStatus());
  connect(&service, &StationService::listenerStatusChanged, this, &WsjtxSetup::showStatus);

  const DialogButtons buttons = addDialogButtons(this, window, units, 118, 76, [this] { accept(); }, {m_port, m_address});

  QWidget::setTabOrder(m_listen, m_port);
  QWidget::setTabOrder(m_port, m_address);
  QWidget::setTabOrder(m_address, buttons.ok);
  m_listen->setFocus();
  return window;
}

void WsjtxSetup::showStatus(const QString& status) {
  if (m_status) m_status->setText(status);
}

void WsjtxSetup::accept() {
  WsjtxSettings settings;
  settings.listen = m_listen->isChecked();
  const int port = m_port->text().trimmed().toInt();
  settings.port = port > 0 && port <= 65535 ? static_cast<std::uint16_t>(port) : WsjtxSettings::kDefaultPort;
  const QString address = m_address->text().trimmed();
  settings.address = address.isEmpty() ? WsjtxSettings::kDefaultAddress : address.toStdString();
  if (QHostAddress(QString::fromStdString(settings.address)).isNull()) {
    showStatus(QString::fromUtf8("Неверный адрес: %1").arg(address));
    m_address->setFocus();
    return;
  }
  StationService& service = StationService::instance();
  if (!saveWsjtxSettings(service.iniPath().toStdString(), settings)) {
    ErrorManager::instance().notice(MessageCode::WsjtxSettingsNotSaved, {service.iniPath()});
    return;
  }
  service.applyWsjtx(settings);
  requestClose();
}

}  // namespace jurnal
