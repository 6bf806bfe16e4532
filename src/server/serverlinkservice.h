// The program's one link to the club's server log named by [Storage] Server, kept apart from any
// window: started once the frame is up, it runs a ServerLinkWorker on a thread of its own and
// hands the worker's news to ServerLinkState (the frame's status zone) and the refused changes
// to the error manager as notices. Without a server set it does nothing at all.
#pragma once

#include <string>

#include <QObject>
#include <QString>
#include <QStringList>

class QThread;

namespace jurnal {

class ServerLinkWorker;

class ServerLinkService final : public QObject {
  Q_OBJECT
 public:
  static ServerLinkService& instance();

  // Reads section "Storage" of `iniPath`; with a server set, reads its kept password (none:
  // libpq's ~/.pgpass) and starts the link for the log in `dataFolder`.
  void start(const QString& iniPath, const QString& dataFolder);
  // Starts the link with the password given (an empty one: ~/.pgpass).
  void startLink(const QString& dataFolder, const std::string& uri, const std::string& password);
  // Ends the link and waits for its thread (at shutdown and between tests).
  void stop();
  bool isRunning() const { return m_thread != nullptr; }

 signals:
  // The server refused changes made here (tests listen; the notices are shown anyway).
  void changesRefused(const QStringList& notices);
  // The server would not take this position's copy; told once in a notice for each cause.
  void linkRefused(const QString& why);

 private:
  ServerLinkService() = default;
  void showRefused(const QStringList& notices);

  QThread* m_thread = nullptr;
  ServerLinkWorker* m_worker = nullptr;
};

}  // namespace jurnal
