// Open checks of a plain text file.
#include "core/files/textfiledriver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace jurnal {

TextFileDriver::TextFileDriver(std::string folder, const std::string& fileName) {
  if (folder.empty()) folder.push_back('.');
  if (folder.back() != '/') folder += '/';
  m_path = folder + fileName;
}

OpenOutcome TextFileDriver::open(OpenMode mode) {
  m_open = false;
  struct stat st {};
  if (::stat(m_path.c_str(), &st) != 0) {
    const int err = errno;
    const bool missing = err == ENOENT || err == ENOTDIR;
    m_error = missing ? Result(MessageCode::StoreFileNotFound) : foreignFailure(std::strerror(err));
    return missing         ? OpenOutcome::NotFound
           : err == EACCES ? OpenOutcome::AccessRefused
                           : OpenOutcome::OtherError;
  }
  if (S_ISDIR(st.st_mode)) {
    m_error = foreignFailure(std::strerror(EISDIR));
    return OpenOutcome::OtherError;
  }
  const bool write = mode == OpenMode::ReadWrite;
  // No write bit at all refuses writing to everyone, the superuser included.
  if ((write && ((st.st_mode & 0222) == 0 || ::access(m_path.c_str(), W_OK) != 0)) ||
      ::access(m_path.c_str(), R_OK) != 0) {
    m_error = MessageCode::StoreAccessDenied;
    return OpenOutcome::AccessRefused;
  }
  m_readOnly = !write;
  m_open = true;
  m_error = Result();
  return OpenOutcome::Ok;
}

Result TextFileDriver::create() {
  const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno != EEXIST) {
    m_error = foreignFailure(std::strerror(errno));
    return m_error;
  }
  if (fd >= 0) ::close(fd);
  return Result();
}

}  // namespace jurnal
