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
  // Longest value kept (bytes); a longer one is cut there and its record refused (refusal()).
  static constexpr std::size_t kMaxValue = 1 << 20;

  // Reads bytes in memory; they must outlive the reader (each form takes this constructor).
  explicit AdifReader(std::string_view bytes);
  AdifReader(std::string&&) = delete;  // would read a destroyed temporary
  AdifReader(const AdifReader&) = delete;
  AdifReader& operator=(const AdifReader&) = delete;
  virtual ~AdifReader() = default;

  virtual AdifForm form() const = 0;

  // Opens a file (shared with other readers) and reads from its start; the failure when it
  // cannot be opened or its first bytes not read.
  Result open(const std::string& path);
  void close() { m_in.close(); }
  bool isOpen() const { return m_in.isOpen(); }

  // The next record (never an empty one); a record that is not whole comes with its refusal()
  // set. False at the end or on a read failure (error() says which).
  bool next(AdifRecord& record);

  // The header's fields, once next() has passed the header.
  const AdifRecord& header() const { return m_header; }
  // True when the bytes are read as Windows-1251: a file that is not valid UTF-8 throughout.
  bool cp1251() const { return m_cp1251; }

  // Bytes consumed and the size of the input, for the progress by bytes.
  std::uint64_t position() const { return m_in.position(); }
  std::uint64_t size() const { return m_in.size(); }
  // Records returned so far: the number of the current one.
  std::uint64_t records() const { return m_records; }
  // Why the file could not be read to its end; ok at the end of a file read whole.
  const Result& error() const { return m_in.error(); }

 protected:
  AdifReader() = default;
  // The form's own state back to that of a reader that has read nothing (open() calls it).
  virtual void restart() {}
  // The form's reading of the next record, from a cleared record; sets m_refusal when the
  // record is not whole.
  virtual bool read(AdifRecord& record) = 0;

  BlockReader m_in;
  bool m_cp1251 = false;
  AdifRecord m_header;
  Result m_refusal;  // why the record being read is not whole
  std::uint64_t m_records = 0;

 private:
  void decideEncoding();
};

}  // namespace jurnal
