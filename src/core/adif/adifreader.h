// What the readers of both ADIF forms share: the file read in blocks, its encoding decided once,
// the header, the count of records and why the last record is not whole. Each form reads its
// own records; callers hold an AdifReader and never ask which form it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/adif/adifrecord.h"
#include "core/result.h"
#include "core/text/blockreader.h"

namespace jurnal {

enum class AdifForm { Adi, Adx };

class AdifReader {
 public:
  // Longest value kept (bytes); a longer one is cut there and its record reported by problem().
  static constexpr std::size_t kMaxValue = 1 << 20;

  // Reads bytes in memory; they must outlive the reader (each form takes this constructor).
  explicit AdifReader(std::string_view bytes);
  AdifReader(std::string&&) = delete;  // would read a destroyed temporary
  AdifReader(const AdifReader&) = delete;
  AdifReader& operator=(const AdifReader&) = delete;
  virtual ~AdifReader() = default;

  virtual AdifForm form() const = 0;

  // Opens a file (shared with other readers) and reads from its start; false with error() set.
  bool open(const std::string& path);
  void close() { m_in.close(); }
  bool isOpen() const { return m_in.isOpen(); }

  // The next record (never an empty one); false at the end or on a read error (error() != 0).
  virtual bool next(AdifRecord& record) = 0;
  // Why the record returned last is not whole; ok when it is.
  const Result& problem() const { return m_problem; }

  // The header's fields, once next() has passed the header.
  const AdifRecord& header() const { return m_header; }
  // True when the bytes are read as Windows-1251: a file that is not valid UTF-8 throughout.
  bool cp1251() const { return m_cp1251; }

  // Bytes consumed and the size of the input, for the progress by bytes.
  std::uint64_t position() const { return m_in.position(); }
  std::uint64_t size() const { return m_in.size(); }
  // Records returned so far: the number of the current one.
  std::uint64_t records() const { return m_records; }
  int error() const { return m_in.error(); }

 protected:
  AdifReader() = default;
  // The form's own state back to that of a reader that has read nothing (open() calls it).
  virtual void restart() {}

  BlockReader m_in;
  bool m_cp1251 = false;
  AdifRecord m_header;
  Result m_problem;
  std::uint64_t m_records = 0;

 private:
  void decideEncoding();
};

}  // namespace jurnal
