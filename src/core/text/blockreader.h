// Bytes of a file read in blocks, or of text in memory, for the ADIF readers: a window of the
// input that can be widened to a given number of bytes ahead, so that a reader looks at tags in
// place and memory stays flat whatever the size of the file. The file is opened with a shared
// lock (other readers may read it, an export holding it exclusively makes the open fail).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/text/sharedreadfile.h"

namespace jurnal {

class BlockReader {
 public:
  BlockReader() = default;
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // Reads from memory; the bytes must outlive the reader.
  void openMemory(std::string_view bytes);
  // Opens a file (see SharedReadFile::open); the failure when it cannot.
  Result open(const std::string& path);
  void close();
  bool isOpen() const { return m_file.isOpen() || m_memory; }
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

  SharedReadFile m_file;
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
