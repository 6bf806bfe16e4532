// The station at run time: the transceiver's poller and the digital-mode listener, each on a
// worker thread of its own, started from the settings file and restarted when a dialog
// changes their settings. Their results arrive here by queued signals, on the window thread,
// and go into the station state the windows read; in CQ mode a new rig frequency becomes the
// CQ frequency.
#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include "core/settings/stationsettings.h"
#include "station/wsjtxlistener.h"

namespace jurnal {

class RigPoller;

class StationService final : public QObject {
  Q_OBJECT
 public:
  static StationService& instance();

  // Reads sections "Rig" and "WSJTX" of the settings file and starts what they ask for.
  void start(const QString& iniPath);
  // Stops both workers and waits for them to end (at shutdown; bounded by one exchange with
  // the rig).
  void stop();

  void applyRig(const RigSettings& settings);
  void applyWsjtx(const WsjtxSettings& settings);
  // Tunes the rig to `hz` and the rig library's `mode` ("" keeps the mode) on the poller's
  // thread; false at once when no rig is set. A refusal comes later as rigTuneFailed.
  bool tuneRig(qint64 hz, const QString& mode);
  const RigSettings& rigSettings() const { return m_rig; }
  const WsjtxSettings& wsjtxSettings() const { return m_wsjtx; }
  QString iniPath() const { return m_iniPath; }

  // How the listener stores a "logged ADIF" message; runs on the listener's thread. Unset
  // (the program), the contacts go into the log of the working folder.
  void setStore(WsjtxListener::Store store) { m_store = std::move(store); }
  // Poll interval for tests and the benchmark; the program polls once a second.
  void setPollInterval(int ms) { m_pollMs = ms; }
  // The listener's state for its dialog: "" while off, else listening or the reason it is not.
  const QString& listenerStatus() const { return m_listenerStatus; }

 signals:
  void listenerStatusChanged(const QString& status);
  void rigTuneFailed(const QString& why);
  // A contact from the digital-mode program was handled (added or skipped as a duplicate).
  void contactHandled(const QString& callsign, int added, int duplicates, const QString& error);

 private:
  StationService() = default;
  void stopRig();
  void stopListener();
  void rigReading(qint64 hz, const QString& mode);
  void setListenerStatus(const QString& status);
  void storeFailed(const QString& callsign, const QString& error);
  void retire(QThread*& thread);
  void waitForRetired();

  QString m_iniPath;
  RigSettings m_rig;
  WsjtxSettings m_wsjtx;
  WsjtxListener::Store m_store;
  QThread* m_rigThread = nullptr;
  QPointer<RigPoller> m_poller;  // lives on m_rigThread
  QThread* m_listenerThread = nullptr;
  QList<QPointer<QThread>> m_retired;
  int m_rigGeneration = 0;
  int m_listenerGeneration = 0;
  int m_pollMs = 1000;
  QString m_listenerStatus;
  bool m_storeFailureShown = false;  // until the log takes a contact again
  bool m_noticeOpen = false;
  int m_failuresNotShown = 0;  // since the last notice
};

}  // namespace jurnal
