// The data folder's advisory lock.
#include "core/files/loglock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace jurnal {

LogLock::~LogLock() {
  unlock();
}

Result LogLock::lockShared(const std::string& folder) {
  return take(folder, LOCK_SH);
}

Result LogLock::tryLockExclusive(const std::string& folder) {
  return take(folder, LOCK_EX | LOCK_NB);
}

Result LogLock::take(const std::string& folder, int operation) {
  unlock();
  const std::string path = folder.empty() ? std::string(kFileName) : folder + "/" + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    // A folder that cannot be written (a read-only mount, a share): an existing lock file is
    // locked through a read-only descriptor; without one, a shared lock is not needed, since
    // nothing can put another log in place there either.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && !(operation & LOCK_EX)) return Result();
  }
  if (fd < 0) return Result(MessageCode::StorePathFailed, {path, std::strerror(errno)});
  int rc;
  do rc = ::flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? Result(MessageCode::LogLockHeld)
                              : Result(MessageCode::StorePathFailed, {path, std::strerror(err)});
  }
  m_fd = fd;
  return Result();
}

void LogLock::unlock() {
  if (m_fd < 0) return;
  ::close(m_fd);  // closing the only descriptor releases the flock
  m_fd = -1;
}

}  // namespace jurnal
