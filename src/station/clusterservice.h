// The program's one link to the DX cluster node of the settings file, kept apart from any
// window: with Connect=ON it connects at start, and the spots window, whenever it opens, finds
// the node's recent spots, the console's recent lines and the link's state here. Everything
// runs on the window thread; the client never waits on the network.
#pragma once

#include <deque>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "core/cluster/clusterline.h"

namespace jurnal {

class ClusterClient;

class ClusterService final : public QObject {
  Q_OBJECT
 public:
  static constexpr std::size_t kMaxSpots = 1000;       // older spots leave
  static constexpr qsizetype kMaxConsoleLines = 2000;  // older lines leave

  static ClusterService& instance();

  // Reads section "Cluster" of `iniPath`; connects when its Connect is ON and a node is set.
  void start(const QString& iniPath);
  // Connects (again) with the settings file's section; false with the reason in Russian when
  // no node or no login callsign is set.
  bool connectNode(QString* why);
  // Closes the link and stops reconnecting.
  void disconnectNode();
  // At shutdown (and between tests): the link closed, spots and lines forgotten.
  void stop();
  bool isConnecting() const { return m_client != nullptr; }
  bool isLoggedIn() const;
  // Sends a command line to the node; false when there is no link.
  bool send(const QString& command);

  // The link's state in Russian: offline, connecting, logged in, dropped and when again.
  const QString& state() const { return m_state; }
  // The spots received, oldest first, at most kMaxSpots.
  const std::deque<ClusterSpot>& spots() const { return m_spots; }
  const QStringList& consoleLines() const { return m_console; }
  // Tests shorten the client's second.
  void setSecondMs(int ms) { m_secondMs = ms; }

 signals:
  void lineReceived(const QString& line);
  void spotReceived(const jurnal::ClusterSpot& spot);
  void stateChanged(const QString& state);

 private:
  ClusterService();
  void setState(const QString& state);

  QString m_iniPath;
  ClusterClient* m_client = nullptr;  // a child of this service while a link is wanted
  std::deque<ClusterSpot> m_spots;
  QStringList m_console;
  QString m_state;
  int m_secondMs = 1000;
};

}  // namespace jurnal
