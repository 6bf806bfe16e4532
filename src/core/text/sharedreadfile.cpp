// Opening, reading and closing a file shared with other readers.
#include "core/text/sharedreadfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/systemfailure.h"

namespace jurnal {

SharedReadFile::~SharedReadFile() {
  close();
}

Result SharedReadFile::open(const std::string& path) {
  close();
  // Opened without blocking, so that a FIFO nobody writes to cannot hold the open, and refused
  // unless it is a regular file: a pipe never ends while its writer waits, a device such as
  // /dev/zero never ends at all.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return systemFailure(errno);
  struct stat st {};
  int error = 0;
  int flags = -1;
  // fstat and the calls in the last branch each fail with errno: alike on purpose.
  if (::fstat(fd, &st) != 0)
    error = errno;  // NOLINT(bugprone-branch-clone)
  else if (S_ISDIR(st.st_mode))
    error = EISDIR;
  else if (!S_ISREG(st.st_mode))
    error = kNotRegularFile;
  else if ((flags = ::fcntl(fd, F_GETFL)) < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
           ::flock(fd, LOCK_SH | LOCK_NB) != 0)
    error = errno;
  if (error != 0) {
    ::close(fd);
    return systemFailure(error);
  }
  m_fd = fd;
  m_size = static_cast<std::uint64_t>(st.st_size);
  return Result();
}

void SharedReadFile::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_size = 0;
}

ssize_t SharedReadFile::read(char* into, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(m_fd, into, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

ssize_t SharedReadFile::readAt(char* into, std::size_t size, std::uint64_t offset) {
  return ::pread(m_fd, into, size, static_cast<off_t>(offset));
}

bool SharedReadFile::seek(std::uint64_t offset) {
  return m_fd >= 0 &&
         ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

}  // namespace jurnal
