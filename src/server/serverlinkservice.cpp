// The link to the club's server log, started and stopped with the program.
#include "server/serverlinkservice.h"

#include <optional>

#include <QThread>

#include "core/settings/storagesettings.h"
#include "platform/errormanager.h"
#include "platform/serverlinkstate.h"
#include "server/serverlinkworker.h"
#include "server/serversetup.h"

namespace jurnal {

ServerLinkService& ServerLinkService::instance() {
  static ServerLinkService* service = new ServerLinkService;  // lives as long as the process
  return *service;
}

void ServerLinkService::start(const QString& iniPath, const QString& dataFolder) {
  const std::string uri = loadStorageSettings(iniPath.toStdString()).server;
  if (uri.empty() || !checkServerUri(uri)) {
    ServerLinkState::instance().reset();
    return;
  }
  ServerLinkState::instance().set(ServerLinkState::Link::Connecting, 0, {});
  ServerSetup::passwordKeeper(dataFolder, uri)
      .read(this, [this, dataFolder, uri](const std::optional<QString>& password) {
        if (!isRunning())
          startLink(dataFolder, uri, password ? password->toStdString() : std::string());
      });
}

void ServerLinkService::startLink(const QString& dataFolder, const std::string& uri,
                                  const std::string& password) {
  stop();
  m_thread = new QThread(this);
  m_thread->setObjectName(QStringLiteral("jurnal-server-link"));
  m_worker = new ServerLinkWorker(dataFolder.toStdString(), uri, password);
  m_worker->moveToThread(m_thread);
  connect(m_thread, &QThread::started, m_worker, &ServerLinkWorker::begin);
  connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  connect(m_worker, &ServerLinkWorker::reported, this,
          [](int link, qint64 unsent, const QString& why) {
            ServerLinkState::instance().set(static_cast<ServerLinkState::Link>(link), unsent, why);
          });
  connect(m_worker, &ServerLinkWorker::refused, this, &ServerLinkService::showRefused);
  connect(m_worker, &ServerLinkWorker::linkRefused, this,
          [this](const QString& title, const QString& why) {
            emit linkRefused(why);
            ErrorManager::instance().notice(title, why);
          });
  m_thread->start();
}

void ServerLinkService::stop() {
  if (m_thread) {
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_worker = nullptr;  // deleted by its thread's end
  }
  ServerLinkState::instance().reset();
}

void ServerLinkService::showRefused(const QStringList& notices) {
  emit changesRefused(notices);
  const QString title = QString::fromUtf8(messageText(MessageCode::ServerChangedMeanwhile).title);
  ErrorManager::instance().notice(title, notices.join(QLatin1Char('\n')));
}

}  // namespace jurnal
