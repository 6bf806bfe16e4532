// The position's link to the club's server log, on a worker thread of its own: it connects (and
// links the data folder's copy the first time), sends what the operators here changed, applies
// what other positions changed as soon as the server notifies it, and when the link drops it
// keeps trying every few seconds while the changes made here wait in the data folder. A server
// that answers but will not take this copy (another log, a refused password, another version)
// is told once in a notice and shown as a refusal, not as a lost link; the tries go on, so a
// cause mended on the server takes effect without a restart. It only
// ever touches the copy through a connection of its own; the windows see its writes as they
// see another program's (they follow the file's data version).
#pragma once

#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include "core/result.h"

class QSocketNotifier;
class QTimer;

namespace jurnal {

class ServerSync;

class ServerLinkWorker final : public QObject {
  Q_OBJECT
 public:
  // How often the copy's queue of unsent changes is looked at (a local count, not the server).
  static constexpr int kOutboxWatchMs = 100;
  // How long a lost link waits before the next try.
  static constexpr int kRetryMs = 5000;
  // Without a link the count of what waits is read from a look at the folder's log of its own:
  // once a second is enough for the status bar.
  static constexpr int kOfflineCountMs = 1000;
  // The least time between two rounds woken by the server: while other positions log busily a
  // round takes everything they wrote meanwhile, instead of one round per contact of theirs.
  static constexpr int kRoundGapMs = 100;

  ServerLinkWorker(std::string dataFolder, std::string uri, std::string password);
  ~ServerLinkWorker() override;

  // Starts the link; call on the worker's own thread.
  void begin();

 signals:
  // The link's state (ServerLinkState::Link as int), the unsent changes, why it is down.
  void reported(int link, qint64 unsent, const QString& why);
  // Changes made here that the server refused, one Russian notice each.
  void refused(const QStringList& notices);
  // The server will not take this copy: the title and the Russian text of why, once for each
  // cause (a try that fails again for the same reason says nothing).
  void linkRefused(const QString& title, const QString& why);

 private:
  void tryConnect();
  void exchange();
  void socketReady();
  // A round now, or at the end of the gap after the last one.
  void roundSoon();
  void watchOutbox();
  void lost(const Result& why);
  void report(int link, const QString& why = {});
  // A failure that another try cannot mend by itself.
  static bool refusesLink(MessageCode code);

  std::string m_folder;
  std::string m_uri;
  std::string m_password;
  std::unique_ptr<ServerSync> m_sync;
  QSocketNotifier* m_notifier = nullptr;
  QTimer* m_retry = nullptr;
  QTimer* m_outboxWatch = nullptr;
  QTimer* m_nextRound = nullptr;
  QElapsedTimer m_lastRound;
  QElapsedTimer m_lastOfflineCount;
  int m_link = 0;
  qint64 m_unsent = -1;
  QString m_why;
  // The refusal last told in a notice; cleared when the link is on line again.
  QString m_toldRefusal;
};

}  // namespace jurnal
