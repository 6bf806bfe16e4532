// The transceiver dialog, 250 × 112 dialog units, not resizable. The check runs on a thread
// of its own, so a rig that does not answer never freezes the dialog.
#include "station/rigsetup.h"

#include <memory>

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include "platform/procedurenames.h"
#include "platform/stationstate.h"
#include "platform/windowlayout.h"
#include "station/rigconnection.h"
#include "station/rigsetup.window.h"
#include "station/stationservice.h"

namespace jurnal {

RigSetup::RigSetup(ContextPtr context)
    : SetupDialog(name::RigSetup, std::move(context), windows::rigsetup::kTable) {}

SetupKeys RigSetup::fill(const WindowLayout& layout) {
  const RigSettings current = StationService::instance().rigSettings();

  m_model = layout.prompted<QComboBox>("RIG:MODEL");
  m_model->addItem(QString::fromUtf8("0  нет трансивера"), 0);
  for (const RigModel& m : rigModels())
    m_model->addItem(
        QStringLiteral("%1  %2 %3")
            .arg(m.number)
            .arg(QString::fromStdString(m.manufacturer), QString::fromStdString(m.name)),
        m.number);
  const int at = m_model->findData(current.model);
  m_model->setCurrentIndex(at < 0 ? 0 : at);

  m_device = textEntry(layout, "RIG:DEVICE", current.device, 200);

  // The speed is typed or picked; empty leaves the model's own.
  m_speed = layout.prompted<QComboBox>("RIG:SPEED");
  m_speed->setValidator(new QIntValidator(1, 10'000'000, m_speed));
  m_speed->setEditText(current.speed > 0 ? QString::number(current.speed) : QString());

  m_check = layout.get<QPushButton>("CHECK");
  connect(m_check, &QPushButton::clicked, this, &RigSetup::check);
  m_result = layout.get<QLabel>("RESULT");
  return {{m_model, m_device, m_speed, m_check}, {m_device, m_speed->lineEdit()}};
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
  closeWhenWritten(saveRigSettings(service.iniPath().toStdString(), settings),
                   MessageCode::RigSettingsNotSaved, service.iniPath(),
                   [&] { service.applyRig(settings); });
}

}  // namespace jurnal
