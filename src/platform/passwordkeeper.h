// Where a password of the program is kept: the desktop's secret store (through QtKeychain) when
// one runs, else a file of its own in the data folder that only the user can read (0600). A
// password never goes into config.ini. Reading and writing never wait for a secret store that
// does not answer: without a session bus there is none to ask, and one that stays silent for
// a few seconds counts as absent. Each owner (the callbook, the log's server) names its entry
// in the store and its file.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "core/result.h"

class QObject;

namespace jurnal {

class PasswordKeeper {
 public:
  enum class Place { SecretStore, File };
  static constexpr int kStoreWaitMs = 5000;

  // `dataFolder` holds the fallback file `fileName`; in the secret store the password is the
  // entry `key` of the service `service`.
  PasswordKeeper(QString dataFolder, QString fileName, QString service, QString key);

  // Whether a secret store can be asked at all (a session bus runs).
  static bool secretStoreReachable();
  QString filePath() const;
  // Where a password is now kept or would be written.
  Place place() const;

  // Hands the password (nullopt: none kept) to `done`, later or at once; `context` ends the
  // wait when it goes.
  void read(QObject* context, const std::function<void(std::optional<QString>)>& done) const;
  // Keeps `password`; `done` gets where it went, or the failure.
  void write(QObject* context, const QString& password,
             const std::function<void(Place, const Result&)>& done) const;

  // The fallback file alone (for readers that cannot wait).
  std::optional<QString> readFile() const;
  Result writeFile(const QString& password) const;

 private:
  QString m_folder;
  QString m_fileName;
  QString m_service;
  QString m_key;
};

}  // namespace jurnal
