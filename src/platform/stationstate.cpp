// The station's last readings, shared by the windows.
#include "platform/stationstate.h"

namespace jurnal {

StationState& StationState::instance() {
  // The state is never deleted, so the reference stays valid for code that runs at process exit.
  static StationState* state = new StationState;  // lives as long as the process
  return *state;
}

QString StationState::rigZoneText() const {
  switch (m_link) {
    case RigLink::Connected:
      return QString::fromStdString(jurnal::rigZoneText(m_reading));
    case RigLink::Lost:
      return QString::fromUtf8("нет связи с трансивером");
    case RigLink::None:
      break;
  }
  return QString();
}

void StationState::setRigReading(const RigReading& reading) {
  // An equal reading while connected emits nothing. The first reading after Lost or None always
  // emits, even if it equals the kept one.
  if (m_link == RigLink::Connected && m_reading == reading) return;
  m_link = RigLink::Connected;
  m_reading = reading;
  emit rigChanged();
}

void StationState::setRigLost() {
  if (m_link == RigLink::Lost) return;
  // Losing the link keeps the last reading, while setRigNone clears it.
  m_link = RigLink::Lost;
  emit rigChanged();
}

void StationState::setRigNone() {
  if (m_link == RigLink::None) return;
  m_link = RigLink::None;
  m_reading = RigReading{};
  emit rigChanged();
}

}  // namespace jurnal
