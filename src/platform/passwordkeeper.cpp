// The passwords' store: the desktop's secret store or a file readable by the user alone.
#include "platform/passwordkeeper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace jurnal {
namespace {

// Runs `finish` once: when the job ends or when the wait runs out, whichever comes first.
template <typename Job, typename Finish>
void runJob(QObject* context, Job* job, Finish finish) {
  auto settled = std::make_shared<bool>(false);
  QObject::connect(job, &QKeychain::Job::finished, context, [job, settled, finish] {
    if (std::exchange(*settled, true)) return;
    finish(job->error() == QKeychain::NoError, job);
  });
  QTimer::singleShot(PasswordKeeper::kStoreWaitMs, context, [settled, finish] {
    if (std::exchange(*settled, true)) return;
    finish(false, static_cast<Job*>(nullptr));
  });
  job->setAutoDelete(true);
  job->start();
}

}  // namespace

PasswordKeeper::PasswordKeeper(QString dataFolder, QString fileName, QString service, QString key)
    : m_folder(std::move(dataFolder)),
      m_fileName(std::move(fileName)),
      m_service(std::move(service)),
      m_key(std::move(key)) {}

bool PasswordKeeper::secretStoreReachable() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  // The session bus a systemd user session starts, found without the variable.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QString PasswordKeeper::filePath() const {
  return QDir(m_folder).filePath(m_fileName);
}

PasswordKeeper::Place PasswordKeeper::place() const {
  if (QFileInfo::exists(filePath()) || !secretStoreReachable()) return Place::File;
  return Place::SecretStore;
}

std::optional<QString> PasswordKeeper::readFile() const {
  QFile file(filePath());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // A password is a line; anything past a few KB is no password.
  const QByteArray bytes = file.read(4096);
  return QString::fromUtf8(bytes);
}

Result PasswordKeeper::writeFile(const QString& password) const {
  const QByteArray path = QFile::encodeName(filePath());
  const QByteArray fresh = path + ".new";
  ::unlink(fresh.constData());
  // Made readable by the user alone from the start, never widened by the umask.
  const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) return foreignFailure(std::strerror(errno));
  const QByteArray bytes = password.toUtf8();
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  ok = ok && ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  ok = ok && ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok || ::rename(fresh.constData(), path.constData()) != 0) {
    const int why = ok ? errno : error;
    ::unlink(fresh.constData());
    return foreignFailure(std::strerror(why));
  }
  return Result();
}

void PasswordKeeper::read(QObject* context,
                          const std::function<void(std::optional<QString>)>& done) const {
  if (QFileInfo::exists(filePath()) || !secretStoreReachable()) {
    done(readFile());
    return;
  }
  auto* job = new QKeychain::ReadPasswordJob(m_service);
  job->setKey(m_key);
  runJob(context, job, [done](bool ok, QKeychain::ReadPasswordJob* finished) {
    if (ok && finished) {
      done(finished->textData());
    } else {
      done(std::nullopt);
    }
  });
}

void PasswordKeeper::write(QObject* context, const QString& password,
                           const std::function<void(Place, const Result&)>& done) const {
  if (!secretStoreReachable()) {
    done(Place::File, writeFile(password));
    return;
  }
  auto* job = new QKeychain::WritePasswordJob(m_service);
  job->setKey(m_key);
  job->setTextData(password);
  const PasswordKeeper self = *this;
  runJob(context, job, [self, password, done](bool ok, QKeychain::WritePasswordJob*) {
    if (ok) {
      QFile::remove(self.filePath());  // the store holds it now
      done(Place::SecretStore, Result());
    } else {
      done(Place::File, self.writeFile(password));
    }
  });
}

}  // namespace jurnal
