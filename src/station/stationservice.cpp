// Starting, restarting and stopping the station's workers.
#include "station/stationservice.h"

#include <QThread>

#include "core/files/filemanager.h"
#include "core/messages.h"
#include "core/settings/globals.h"
#include "platform/errormanager.h"
#include "platform/stationstate.h"
#include "station/rigconnection.h"
#include "station/rigpoller.h"
#include "station/wsjtxlogstore.h"

namespace jurnal {

StationService& StationService::instance() {
  static StationService* service = new StationService;  // stopped explicitly at shutdown
  return *service;
}

void StationService::start(const QString& iniPath) {
  m_iniPath = iniPath;
  applyRig(loadRigSettings(iniPath.toStdString()));
  applyWsjtx(loadWsjtxSettings(iniPath.toStdString()));
}

void StationService::stop() {
  stopRig();
  stopListener();
  waitForRetired();
}

void StationService::applyRig(const RigSettings& settings) {
  stopRig();
  m_rig = settings;
  if (!settings.enabled()) {
    StationState::instance().setRigNone();
    return;
  }
  RigConnection::prepareProcess();
  m_rigThread = new QThread;
  m_rigThread->setObjectName(QStringLiteral("rig"));
  auto* poller = new RigPoller(settings, m_pollMs);
  poller->moveToThread(m_rigThread);
  connect(m_rigThread, &QThread::started, poller, &RigPoller::start);
  connect(m_rigThread, &QThread::finished, poller, &QObject::deleteLater);
  // A reading of a poller already replaced may still be on its way: only the current
  // generation counts.
  const int generation = ++m_rigGeneration;
  connect(poller, &RigPoller::readingTaken, this,
          [this, generation](qint64 hz, const QString& mode) {
            if (generation == m_rigGeneration) rigReading(hz, mode);
          });
  connect(poller, &RigPoller::linkLost, this, [this, generation] {
    if (generation == m_rigGeneration) StationState::instance().setRigLost();
  });
  connect(poller, &RigPoller::tuneFailed, this, [this, generation](const QString& why) {
    if (generation == m_rigGeneration) emit rigTuneFailed(why);
  });
  m_poller = poller;
  m_rigThread->start();
}

bool StationService::tuneRig(qint64 hz, const QString& mode) {
  RigPoller* poller = m_poller;
  if (!m_rigThread || !poller) return false;
  QMetaObject::invokeMethod(
      poller, [poller, hz, mode] { poller->tune(hz, mode); }, Qt::QueuedConnection);
  return true;
}

void StationService::applyWsjtx(const WsjtxSettings& settings) {
  stopListener();
  m_wsjtx = settings;
  // A new listener starts with a clean slate: its first failure gets a notice of its own.
  m_storeFailureShown = false;
  m_failuresNotShown = 0;
  if (!settings.listen) {
    setListenerStatus(QString());
    return;
  }
  m_listenerThread = new QThread;
  m_listenerThread->setObjectName(QStringLiteral("wsjtx"));
  WsjtxListener::Store store = m_store;
  if (!store) {
    // The log of the working folder, through a connection of the listener's own.
    auto log = std::make_shared<WsjtxLogStore>(FileManager::folder());
    store = [log](const std::string& adif) { return log->add(adif); };
  }
  auto* listener = new WsjtxListener(settings, std::move(store));
  listener->moveToThread(m_listenerThread);
  connect(m_listenerThread, &QThread::started, listener, &WsjtxListener::start);
  connect(m_listenerThread, &QThread::finished, listener, &QObject::deleteLater);
  const int generation = ++m_listenerGeneration;
  connect(listener, &WsjtxListener::listening, this, [this, generation](quint16 port) {
    if (generation == m_listenerGeneration)
      setListenerStatus(
          QString::fromStdString(messageWith(MessageCode::WsjtxListening, {std::to_string(port)})));
  });
  connect(listener, &WsjtxListener::failed, this, [this, generation](const QString& why) {
    if (generation == m_listenerGeneration) setListenerStatus(why);
  });
  connect(listener, &WsjtxListener::contactHandled, this,
          [this](const QString& callsign, int added, int duplicates, const QString& error) {
            if (added > 0) StationState::instance().announceContact(callsign);
            emit contactHandled(callsign, added, duplicates, error);
            if (!error.isEmpty())
              storeFailed(callsign, error);
            else
              m_storeFailureShown = false;
          });
  m_listenerThread->start();
}

void StationService::storeFailed(const QString& callsign, const QString& error) {
  // A contact that did not reach the log must not go unnoticed, but a broken log must not pile
  // up boxes either: one notice at a time (the box waits for OK while datagrams keep coming),
  // and none again until the log has taken a contact. Failures meanwhile are counted in the
  // frame's status bar.
  if (m_noticeOpen || m_storeFailureShown) {
    ++m_failuresNotShown;
    StationState::instance().announceContactsNotLogged(m_failuresNotShown, callsign);
    return;
  }
  m_storeFailureShown = true;
  m_failuresNotShown = 0;
  m_noticeOpen = true;
  ErrorManager::instance().notice(MessageCode::WsjtxContactNotSaved, {callsign, error});
  m_noticeOpen = false;
}

void StationService::stopRig() {
  ++m_rigGeneration;
  m_poller = nullptr;
  retire(m_rigThread);
}

void StationService::stopListener() {
  ++m_listenerGeneration;
  retire(m_listenerThread);
}

void StationService::retire(QThread*& thread) {
  if (!thread) return;
  // The window thread never waits for a worker that may be inside a blocking exchange with
  // the rig: the thread ends when that exchange returns and deletes itself then.
  thread->quit();
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  m_retired.push_back(thread);
  thread = nullptr;
}

void StationService::waitForRetired() {
  for (const QPointer<QThread>& thread : m_retired)
    if (thread) thread->wait();
  m_retired.clear();
}

void StationService::rigReading(qint64 hz, const QString& mode) {
  StationState& state = StationState::instance();
  const bool moved = !state.rigConnected() || state.rigReading().hz != hz;
  state.setRigReading(RigReading{hz, mode.toStdString()});
  // CQ mode follows the rig: a new dial frequency is the CQ frequency from now on, so the
  // contact form carries it into every contact as it carries a typed one. A frequency typed
  // on the form stays until the rig moves again.
  Globals& g = globals();
  if (moved && isOn(g.cq)) g.band = rigContactMhz(hz);
}

void StationService::setListenerStatus(const QString& status) {
  if (status == m_listenerStatus) return;
  m_listenerStatus = status;
  emit listenerStatusChanged(status);
}

}  // namespace jurnal
