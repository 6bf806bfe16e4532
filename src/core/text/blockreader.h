// Bytes of a file read in blocks, or of text in memory, for the ADIF readers: a window of the
// input that can be widened to a given number of bytes ahead, so that a reader looks at tags in
// place and memory stays flat whatever the size of the file. The file is opened with a shared
// lock (other readers may read it, an export holding it exclusively makes the open fail).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/systemfailure.h"

namespace jurnal {

// A file opened to read with a shared lock: its descriptor (the caller closes it) and size, or
// why it could not be opened (no descriptor then).
struct SharedFile {
  int fd = -1;
  std::uint64_t size = 0;
  Result failure;
};

// Opens a file to read it with a shared lock (several readers at once, none while an export
// holds it exclusively). Failures as systemFailure() words them: FileBusy while another program
// holds it, FileIsFolder for a folder, NotRegularFile for anything else but a regular file.
SharedFile openSharedForReading(const std::string& path);

// Reads up to `size` bytes of `fd` into `into`, again when a signal interrupts the call: what
// read(2) returns otherwise (0 at the end, -1 with errno set on a failure).
ssize_t readRetrying(int fd, char* into, std::size_t size);

class BlockReader {
 public:
  BlockReader() = default;
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Reads from memory; the bytes must outlive the reader.
  void openMemory(std::string_view bytes);
  // Opens a file (see openSharedForReading); the failure when it cannot.
  Result open(const std::string& path);
  void close();
  bool isOpen() const { return m_fd >= 0 || m_memory; }
  // Back to the first byte.
  bool rewind();

  // The bytes from the current position that are at hand: at least `want` of them unless the
  // input ends first (fewer means the end is inside), more when the block holds more.
  std::string_view ahead(std::size_t want);
  void skip(std::size_t n);
  bool atEnd();

  std::uint64_t position() const { return m_base + m_pos; }
  std::uint64_t size() const { return m_size; }
  // Why the last read of the file failed (the input then ends there); ok when none did.
  const Result& error() const { return m_error; }

  // Bytes per read of the file.
  static constexpr std::size_t kBlock = std::size_t{256} * 1024;

 private:
  bool fill(std::size_t want);

  int m_fd = -1;
  bool m_memory = false;
  Result m_error;
  bool m_eof = false;
  std::string m_buffer;
  std::string_view m_data;   // the window: the memory text, or the filled part of m_buffer
  std::size_t m_pos = 0;     // in m_data
  std::uint64_t m_base = 0;  // input offset of m_data[0]
  std::uint64_t m_size = 0;
};

}  // namespace jurnal
