// Block reads behind the ADIF readers.
#include "core/text/blockreader.h"

#include <cerrno>
#include <cstring>

#include "core/systemfailure.h"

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

Result BlockReader::open(const std::string& path) {
  close();
  m_error = Result();
  if (Result opened = m_file.open(path); !opened) return opened;
  m_size = m_file.size();
  m_buffer.reserve(2 * kBlock);
  return Result();
}

void BlockReader::close() {
  m_file.close();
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
  if (!m_file.seek(0)) return false;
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
    const ssize_t n = m_file.read(m_buffer.data() + have, kBlock);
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
  if (m_data.size() - m_pos < want && !m_memory && m_file.isOpen() && !m_eof)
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
