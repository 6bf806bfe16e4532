// What the station's devices last reported, for the windows: the transceiver's frequency and
// mode, or that the link to it is lost. The station feature writes it on the window thread
// (its workers hand their readings over by queued signals); the frame and the contact form
// read it and never talk to a device themselves.
#pragma once

#include <QObject>
#include <QString>

#include "core/rigreading.h"

namespace jurnal {

class StationState final : public QObject {
  Q_OBJECT
 public:
  enum class RigLink { None, Connected, Lost };

  static StationState& instance();

  RigLink rigLink() const { return m_link; }
  bool rigConnected() const { return m_link == RigLink::Connected; }
  const RigReading& rigReading() const { return m_reading; }
  // The frequency as a contact keeps it: MHz rounded to whole kHz; 0 without a rig.
  double rigMhz() const { return rigConnected() ? rigContactMhz(m_reading.hz) : 0; }
  QString rigMode() const { return QString::fromStdString(m_reading.mode); }
  // The frame's status zone: "14.074 USB", "нет связи с трансивером", or empty without a rig.
  QString rigZoneText() const;

  void setRigReading(const RigReading& reading);
  void setRigLost();
  void setRigNone();
  // For the station's listener: a contact came in and is in the log.
  void announceContact(const QString& callsign) { emit contactLogged(callsign); }
  // For the station's listener: `count` contacts, the last `callsign`, did not reach the log
  // since its notice said so.
  void announceContactsNotLogged(int count, const QString& callsign) {
    emit contactsNotLogged(count, callsign);
  }

 signals:
  // Link or reading changed (a repeated equal reading sends nothing).
  void rigChanged();
  // A contact from the digital-mode program has been added to the log.
  void contactLogged(const QString& callsign);
  void contactsNotLogged(int count, const QString& callsign);

 private:
  StationState() = default;

  RigLink m_link = RigLink::None;
  RigReading m_reading;
};

}  // namespace jurnal
