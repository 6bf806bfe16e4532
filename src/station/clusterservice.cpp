// The DX cluster link the windows share.
#include "station/clusterservice.h"

#include "core/messages.h"
#include "core/settings/clustersettings.h"
#include "core/settings/stationsettings.h"
#include "platform/inisections.h"
#include "station/clusterclient.h"

namespace jurnal {

namespace {

QString message(MessageCode code) {
  return QString::fromStdString(messageWith(code, {}));
}

}  // namespace

ClusterService::ClusterService() : m_state(message(MessageCode::ClusterOffline)) {}

ClusterService& ClusterService::instance() {
  static ClusterService* service = new ClusterService;  // stopped explicitly at shutdown
  return *service;
}

void ClusterService::start(const QString& iniPath) {
  m_iniPath = iniPath;
  const ClusterSettings settings = loadClusterSettings(iniPath.toStdString());
  if (settings.connect && !settings.host.empty()) connectNode(nullptr);
}

bool ClusterService::connectNode(QString* why) {
  const std::string ini = (m_iniPath.isEmpty() ? iniFilePath() : m_iniPath).toStdString();
  const ClusterSettings settings = loadClusterSettings(ini);
  const std::string call = clusterLoginCall(settings, loadStationIdentity(ini).callsign);
  const MessageCode refusal = settings.host.empty() ? MessageCode::ClusterNoHost
                              : call.empty()        ? MessageCode::ClusterNoLoginCall
                                                    : MessageCode::None;
  if (refusal != MessageCode::None) {
    if (why) *why = message(refusal);
    return false;
  }
  disconnectNode();
  m_client = new ClusterClient(settings, call, this);
  m_client->setSecondMs(m_secondMs);
  connect(m_client, &ClusterClient::lineReceived, this, [this](const QString& line) {
    m_console.append(line);
    if (m_console.size() > kMaxConsoleLines)
      m_console.remove(0, m_console.size() - kMaxConsoleLines);
    emit lineReceived(line);
  });
  connect(m_client, &ClusterClient::spotReceived, this, [this](const ClusterSpot& spot) {
    m_spots.push_back(spot);
    if (m_spots.size() > kMaxSpots) m_spots.pop_front();
    emit spotReceived(spot);
  });
  connect(m_client, &ClusterClient::stateChanged, this, &ClusterService::setState);
  m_client->start();
  return true;
}

void ClusterService::disconnectNode() {
  if (!m_client) return;
  m_client->stop();
  m_client->deleteLater();
  m_client = nullptr;
  setState(message(MessageCode::ClusterOffline));
}

void ClusterService::stop() {
  disconnectNode();
  m_spots.clear();
  m_console.clear();
}

bool ClusterService::isLoggedIn() const {
  return m_client && m_client->isLoggedIn();
}

bool ClusterService::send(const QString& command) {
  return m_client && m_client->send(command);
}

void ClusterService::setState(const QString& state) {
  if (state == m_state) return;
  m_state = state;
  emit stateChanged(state);
}

}  // namespace jurnal
