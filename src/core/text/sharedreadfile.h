// SharedReadFile: a file opened to be read with a shared lock (several readers at once, none
// while an export holds it exclusively), owning its descriptor; what the text import and the
// ADIF readers' block reader read their files through.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/result.h"

namespace jurnal {

class SharedReadFile {
 public:
  SharedReadFile() = default;
  ~SharedReadFile();
  SharedReadFile(const SharedReadFile&) = delete;
  SharedReadFile& operator=(const SharedReadFile&) = delete;

  // Opens `path` (closing what was open). Failures as systemFailure() words them: FileBusy
  // while another program holds it, FileIsFolder for a folder, NotRegularFile for anything else
  // but a regular file (a pipe never ends while its writer waits, a device may never end).
  Result open(const std::string& path);
  void close();
  bool isOpen() const { return m_fd >= 0; }
  // The size when it was opened.
  std::uint64_t size() const { return m_size; }

  // Up to `size` bytes from the current position, again when a signal interrupts the call: what
  // read(2) returns otherwise (0 at the end, -1 with errno set on a failure).
  ssize_t read(char* into, std::size_t size);
  // Up to `size` bytes from `offset`, the position left as it is (pread(2)).
  ssize_t readAt(char* into, std::size_t size, std::uint64_t offset);
  // Moves the current position to `offset`; false when it cannot.
  bool seek(std::uint64_t offset);

 private:
  int m_fd = -1;
  std::uint64_t m_size = 0;
};

}  // namespace jurnal
