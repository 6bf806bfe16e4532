// The callbook as the windows use it: the cache in the data folder answers at once, the service
// of [Callbook] is asked for calls not kept or kept longer than 30 days (in the background: a
// failure to refresh a kept answer is not reported). The password is read from its store the
// first time a call has to be fetched.
#pragma once

#include <memory>
#include <optional>
#include <set>

#include <QString>

#include "core/callbook/callbookcache.h"
#include "core/result.h"
#include "core/settings/callbooksettings.h"
#include "platform/callbooklookup.h"

namespace jurnal {

class CallbookClient;

class Callbook final : public CallbookLookup {
  Q_OBJECT
 public:
  // `iniPath` the settings file; the cache and the password file live in its folder.
  explicit Callbook(QString iniPath, QObject* parent = nullptr);
  ~Callbook() override;

  std::optional<CallbookEntry> lookup(const QString& call) override;
  // Reads the settings and the password again (after the settings dialog).
  void reload();
  // Time limit of one answer (tests shorten it), in milliseconds.
  void setTimeoutMs(int ms) { m_timeoutMs = ms; }
  const CallbookSettings& settings() const { return m_settings; }

 private:
  void fetch(const std::string& baseCall, bool background);
  void startClient(const QString& password);
  void entryFound(const CallbookEntry& entry);
  void entryFailed(const QString& baseCall, const Result& why);

  QString m_iniPath;
  QString m_folder;
  CallbookSettings m_settings;
  CallbookCache m_cache;
  std::unique_ptr<CallbookClient> m_client;
  bool m_readingPassword = false;
  QString m_waiting;                   // the call asked while the password is being read
  std::set<std::string> m_background;  // refreshes of kept answers: failures stay silent
  int m_timeoutMs;
  int m_generation = 0;  // a reload makes a password read still under way stale
};

}  // namespace jurnal
