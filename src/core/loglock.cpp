// The data folder's advisory lock.
#include "core/loglock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace jurnal {

LogLock::~LogLock() { unlock(); }

bool LogLock::lockShared(const std::string& folder) { return take(folder, LOCK_SH); }

bool LogLock::tryLockExclusive(const std::string& folder) { return take(folder, LOCK_EX | LOCK_NB); }

bool LogLock::take(const std::string& folder, int operation) {
  unlock();
  const std::string path = folder.empty() ? std::string(kFileName) : folder + "/" + kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
