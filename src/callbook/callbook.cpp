// The callbook service of the windows.
#include "callbook/callbook.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "callbook/callbookclient.h"
#include "callbook/passwordstore.h"

namespace jurnal {

Callbook::Callbook(QString iniPath, QObject* parent)
    : m_iniPath(std::move(iniPath)),
      m_folder(QFileInfo(m_iniPath).absolutePath()),
      m_timeoutMs(CallbookClient::kDefaultTimeoutMs) {
  setParent(parent);
  // Without a cache file (a read-only folder) the callbook still answers from the service.
  m_cache.open(
      QDir(m_folder).filePath(QString::fromLatin1(CallbookCache::kFileName)).toStdString());
  reload();
}

Callbook::~Callbook() = default;

void Callbook::reload() {
  ++m_generation;
  m_client.reset();
  m_readingPassword = false;
  m_waiting.clear();
  m_settings = loadCallbookSettings(m_iniPath.toStdString());
}

std::optional<CallbookEntry> Callbook::lookup(const QString& call) {
  const std::string base = callbookBaseCall(call.toStdString());
  if (base.empty()) return std::nullopt;
  std::optional<CallbookEntry> kept = m_cache.find(base);
  const bool fresh =
      kept && !CallbookCache::isStale(kept->fetched, QDateTime::currentSecsSinceEpoch());
  if (!fresh && m_settings.service != CallbookService::None) fetch(base, kept.has_value());
  return kept;
}

void Callbook::fetch(const std::string& baseCall, bool background) {
  if (background) {
    m_background.insert(baseCall);
  } else {
    m_background.erase(baseCall);
  }
  const QString call = QString::fromStdString(baseCall);
  if (m_client) {
    m_client->dropWaiting();
    m_client->lookup(call);
    return;
  }
  m_waiting = call;
  if (m_readingPassword) return;
  m_readingPassword = true;
  const int generation = m_generation;
  PasswordStore(m_folder, m_settings).read(this, [this, generation](std::optional<QString> pw) {
    if (generation != m_generation) return;
    m_readingPassword = false;
    const QString waiting = std::exchange(m_waiting, {});
    if (!pw || pw->isEmpty()) {
      entryFailed(waiting, Result(MessageCode::CallbookNoPassword));
      return;
    }
    startClient(*pw);
    m_client->lookup(waiting);
  });
}

void Callbook::startClient(const QString& password) {
  m_client = std::make_unique<CallbookClient>(m_settings, password);
  m_client->setTimeoutMs(m_timeoutMs);
  connect(m_client.get(), &CallbookClient::found, this, &Callbook::entryFound);
  connect(m_client.get(), &CallbookClient::failed, this, &Callbook::entryFailed);
}

void Callbook::entryFound(const CallbookEntry& entry) {
  m_background.erase(entry.call);
  m_cache.store(entry);
  emit answered(entry);
}

void Callbook::entryFailed(const QString& baseCall, const Result& why) {
  if (m_background.erase(baseCall.toStdString()) > 0) return;  // the kept answer stands
  emit failed(baseCall, QString::fromStdString(why.text()));
}

}  // namespace jurnal
