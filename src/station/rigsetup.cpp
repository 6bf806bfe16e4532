// The transceiver dialog, 250 × 112 dialog units, not resizable. The check runs on a thread
// of its own, so a rig that does not answer never freezes the dialog.
#include "station/rigsetup.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <memory>

#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/procedurenames.h"
#include "platform/stationstate.h"
#include "station/dialogbuttons.h"
#include "station/rigconnection.h"
#include "station/stationservice.h"

namespace jurnal {

RigSetup::RigSetup(ContextPtr context) : Procedure(name::RigSetup, std::move(context)) {
  setPlacement(Placement::MdiChild);
  setResizable(false);
}

QWidget* RigSetup::createWindow() {
  auto* window = new QWidget;
  window->setWindowTitle(QString::fromUtf8("Трансивер"));
  window->setFont(layoutFont(QStringLiteral("MS Sans Serif"), 8));
  const DialogUnits units(window->font());
  window->setFixedSize(units.size(250, 112));
  const RigSettings current = StationService::instance().rigSettings();

  const auto label = [&](const char* name, const QString& text, int x, int y, int w, int h) {
    auto* l = new QLabel(text, window);
    l->setObjectName(QString::fromLatin1(name));
    placeDlu(units, l, x, y, w, h);
    return l;
  };

  QLabel* modelPrompt = label("RIG:MODEL:PROMPT", QString::fromUtf8("&Модель"), 8, 10, 40, 10);
  m_model = new QComboBox(window);
  m_model->setObjectName(QStringLiteral("RIG:MODEL"));
  m_model->addItem(QString::fromUtf8("0  нет трансивера"), 0);
  for (const RigModel& m : rigModels())
    m_model->addItem(QStringLiteral("%1  %2 %3").arg(m.number).arg(QString::fromStdString(m.manufacturer),
                                                                    QString::fromStdString(m.name)),
                     m.number);
  const int at = m_model->findData(current.model);
  m_model->setCurrentIndex(at < 0 ? 0 : at);
  placeDlu(units, m_model, 50, 8, 192, 12);
  modelPrompt->setBuddy(m_model);

  QLabel* devicePrompt = label("RIG:DEVICE:PROMPT", QString::fromUtf8("&Порт"), 8, 26, 40, 10);
  m_device = new QLineEdit(QString::fromStdString(current.device), window);
  m_device->setObjectName(QStringLiteral("RIG:DEVICE"));
  m_device->setPlaceholderText(QString::fromUtf8("/dev/ttyUSB0 или localhost:4532"));
  m_device->setMaxLength(200);
  placeDlu(units, m_device, 50, 24, 192, 12);
  devicePrompt->setBuddy(m_device);

  QLabel* speedPrompt = label("RIG:SPEED:PROMPT", QString::fromUtf8("С&корость"), 8, 42, 40, 10);
  m_speed = new QComboBox(window);
  m_speed->setObjectName(QStringLiteral("RIG:SPEED"));
  m_speed->setEditable(true);
  m_speed->addItem(QString());
  for (int baud : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) m_speed->addItem(QString::number(baud));
  m_speed->setValidator(new QIntValidator(1, 10'000'000, m_speed));
  m_speed->setEditText(current.speed > 0 ? QString::number(current.speed) : QString());
  m_speed->setToolTip(QString::fromUtf8("Пусто: скорость модели по умолчанию"));
  placeDlu(units, m_speed, 50, 40, 60, 12);
  speedPrompt->setBuddy(m_speed);

  m_check = new QPushButton(QString::fromUtf8("П&роверить"), window);
  m_check->setObjectName(QStringLiteral("CHECK"));
  placeDlu(units, m_check, 8, 62, 50, 14);
  connect(m_check, &QPushButton::clicked, this, &RigSetup::check);
  m_result = label("RESULT", QString(), 64, 64, 178, 10);

  const DialogButtons buttons = addDialogButtons(this, window, units, 148, 92, [this] { accept(); },
                                                 {m_device, m_speed->lineEdit()});

  QWidget::setTabOrder(m_model, m_device);
  QWidget::setTabOrder(m_device, m_speed);
  QWidget::setTabOrder(m_speed, m_check);
  QWidget::setTabOrder(m_check, buttons.ok);
  m_model->setFocus();
  return window;
}

RigSettings RigSetup::formSettings() const {
  RigSettings s;
  s.model = m_model->currentData().toInt();
  s.device = m_device->text().trimmed().toStdString();
  s.speed = m_speed->currentText().trimmed().toInt();
  return s;
}

void RigSetup::check() {
  const RigSettings settings = formSettings();
  if (!settings.enabled()) {
    checked(QString::fromUtf8("трансивер не выбран"));
    return;
  }
  // The rig being polled already: a serial port cannot be opened a second time, and the
  // poller's last reading is at most a second old.
  const StationState& state = StationState::instance();
  if (settings == StationService::instance().rigSettings() && state.rigConnected()) {
    checked(QString::fromStdString(rigFullText(state.rigReading())));
    return;
  }
  m_check->setEnabled(false);
  m_result->setText(QString::fromUtf8("чтение…"));
  auto text = std::make_shared<QString>();
  RigConnection::prepareProcess();
  QThread* worker = QThread::create([settings, text] {
    RigConnection rig;
    std::string error;
    std::optional<RigReading> reading;
    if (rig.open(settings, &error)) reading = rig.read(&error);
    *text = QString::fromStdString(reading ? rigFullText(*reading) : error);
  });
  // The answer comes back on the window thread; a dialog closed meanwhile simply misses it.
  connect(worker, &QThread::finished, this, [this, text] { checked(*text); });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

void RigSetup::checked(const QString& text) {
  if (m_check) m_check->setEnabled(true);
  if (m_result) m_result->setText(text);
}

void RigSetup::accept() {
  const RigSettings settings = formSettings();
  StationService& service = StationService::instance();
  if (!saveRigSettings(service.iniPath().toStdString(), settings)) {
    ErrorManager::instance().notice(MessageCode::RigSettingsNotSaved, {service.iniPath()});
    return;
  }
  service.applyRig(settings);
  requestClose();
}

}  // namespace jurnal
