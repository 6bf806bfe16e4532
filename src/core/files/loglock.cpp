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

bool LogLock::lockShared(const std::string& folder) {
  return take(folder, LOCK_SH);
}

bool LogLock::tryLockExclusive(const std::string& folder) {
  return take(folder, LOCK_EX | LOCK_NB);
}

bool LogLock::take(const std::string& folder, int operation) {
  unlock();
  const std::string path = folder.empty() ? std::string(kFileName) : folder + "/" + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    // A folder that cannot be written (a read-only mount, a share): an existing lock file is
    // locked through a read-only descriptor; without one, a shared lock is not needed, since
    // nothing can put another log in place there either.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && !(operation & LOCK_EX)) {
      m_error.clear();
      return true;
    }
  }
  if (fd < 0) {
    m_error = path + ": " + std::strerror(errno);
    return false;
  }
  int rc;
  do rc = ::flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    m_error = errno == EWOULDBLOCK ? std::string("the log is open in another program")
                                   : path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_error.clear();
  return true;
}

void LogLock::unlock() {
  if (m_fd < 0) return;
  ::close(m_fd);  // closing the only descriptor releases the flock
  m_fd = -1;
}

}  // namespace jurnal
