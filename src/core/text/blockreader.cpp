// Block reads behind the ADIF readers.
#include "core/text/blockreader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace jurnal {

BlockReader::~BlockReader() {
  close();
}

void BlockReader::openMemory(std::string_view bytes) {
  close();
  m_memory = true;
  m_data = bytes;
  m_size = bytes.size();
  m_eof = true;
}

SharedFile openSharedForReading(const std::string& path) {
  // Opened without blocking, so that a FIFO nobody writes to cannot hold the open, and refused
  // unless it is a regular file: a pipe never ends while its writer waits, a device such as
  // /dev/zero never ends at all.
  SharedFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    file.failure = systemFailure(errno);
    return file;
  }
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
    file.failure = systemFailure(error);
    return file;
  }
  file.fd = fd;
  file.size = static_cast<std::uint64_t>(st.st_size);
  return file;
}

ssize_t readRetrying(int fd, char* into, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(fd, into, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

Result BlockReader::open(const std::string& path) {
  close();
  m_error = Result();
  SharedFile file = openSharedForReading(path);
  if (!file.failure.ok()) return std::move(file.failure);
  m_fd = file.fd;
  m_size = file.size;
  m_buffer.reserve(2 * kBlock);
  return Result();
}

void BlockReader::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_memory = false;
  m_eof = false;
  m_buffer.clear();
  m_data = {};
  m_pos = 0;
  m_base = 0;
  m_size = 0;
}

bool BlockReader::rewind() {
  if (m_memory) {
    m_pos = 0;
    return true;
  }
  if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) return false;
  m_buffer.clear();
  m_data = {};
  m_pos = 0;
  m_base = 0;
  m_eof = false;
  m_error = Result();
  return true;
}

bool BlockReader::fill(std::size_t want) {
  // Keep the unread bytes, drop the rest, read blocks until `want` bytes are at hand.
  const std::size_t keep = m_data.size() - m_pos;
  if (m_pos > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, keep);
    m_base += m_pos;
    m_pos = 0;
  }
  m_buffer.resize(keep);
  while (m_buffer.size() < want && !m_eof) {
    const std::size_t have = m_buffer.size();
    m_buffer.resize(have + kBlock);
    const ssize_t n = readRetrying(m_fd, m_buffer.data() + have, kBlock);
    if (n < 0) {
      m_error = systemFailure(errno);
      m_eof = true;
      m_buffer.resize(have);
      break;
    }
    m_buffer.resize(have + static_cast<std::size_t>(n));
    if (n == 0) m_eof = true;
  }
  m_data = std::string_view(m_buffer.data(), m_buffer.size());
  return m_data.size() >= want;
}

std::string_view BlockReader::ahead(std::size_t want) {
  if (m_data.size() - m_pos < want && !m_memory && m_fd >= 0 && !m_eof)
    fill(want < kBlock ? kBlock : want);
  return m_data.substr(m_pos);
}

void BlockReader::skip(std::size_t n) {
  const std::size_t have = m_data.size() - m_pos;
  if (n <= have) {
    m_pos += n;
    return;
  }
  // Past the bytes at hand: the caller skips data it does not keep.
  n -= have;
  m_pos = m_data.size();
  while (n > 0) {
    const std::string_view more = ahead(n < kBlock ? n : kBlock);
    if (more.empty()) return;
    const std::size_t step = more.size() < n ? more.size() : n;
    m_pos += step;
    n -= step;
  }
}

bool BlockReader::atEnd() {
  return ahead(1).empty();
}

}  // namespace jurnal
