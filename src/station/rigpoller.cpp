// Polling the transceiver off the window thread.
#include "station/rigpoller.h"

#include <QTimer>

namespace jurnal {

RigPoller::RigPoller(RigSettings settings, int intervalMs)
    : m_settings(std::move(settings)), m_intervalMs(intervalMs) {}

RigPoller::~RigPoller() = default;

void RigPoller::start() {
  m_timer = new QTimer(this);
  // One shot re-armed after each poll: a rig that answers slowly never gets polls piled up.
  m_timer->setSingleShot(true);
  m_timer->setInterval(m_intervalMs);
  connect(m_timer, &QTimer::timeout, this, &RigPoller::poll);
  poll();
}

void RigPoller::tune(qint64 hz, const QString& mode) {
  std::string error;
  if (!m_rig.isOpen() && !m_rig.open(m_settings, &error)) {
    emit tuneFailed(QString::fromStdString(error));
    return;
  }
  if (!m_rig.tune(hz, mode.toStdString(), &error)) emit tuneFailed(QString::fromStdString(error));
  if (!m_timer) return;  // not started: its first poll reads the rig
  m_timer->stop();
  poll();
}

void RigPoller::poll() {
  std::string error;
  std::optional<RigReading> reading;
  if (m_rig.isOpen() || m_rig.open(m_settings, &error)) {
    reading = m_rig.read(&error);
    // A failed read leaves the port in an unknown state: open afresh next time.
    if (!reading) m_rig.close();
  }
  if (reading) {
    m_lostReported = false;
    if (reading != m_last) {
      m_last = reading;
      emit readingTaken(reading->hz, QString::fromStdString(reading->mode));
    }
  } else {
    m_last.reset();
    if (!m_lostReported) {
      m_lostReported = true;
      emit linkLost(QString::fromStdString(error));
    }
  }
  m_timer->start();
}

}  // namespace jurnal
