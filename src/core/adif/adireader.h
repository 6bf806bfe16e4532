// Reader of ADI files (the tagged text form of ADIF), record by record, in flat memory.
//
// The rules it reads by:
// - a field is <NAME:LENGTH> or <NAME:LENGTH:TYPE> followed by LENGTH bytes of data; the name
//   and the type indicator in any case, leading zeros in the length allowed; a zero length is
//   an empty field, which is no field; data may hold '<' and '>' (it is taken by its length);
// - <EOR> ends a record, <EOH> the header, both in any case; the header is optional: the fields
//   before an <EOH> that comes before any <EOR> are the header's, anything else is a record;
//   a last record without <EOR> at the end of the file still counts;
// - text outside fields (the header's free text, line breaks between fields) is ignored, and so
//   is a '<' that does not begin a well-formed tag; a tag without a length carries no data;
// - a name given twice in one record keeps its last value;
// - the bytes are UTF-8 or Windows-1251, decided once per file: a file (or text) that is valid
//   UTF-8 throughout (a byte-order mark is skipped) is read as UTF-8, any other as Windows-1251.
//   Lengths count bytes. In a UTF-8 file whose writer counted characters instead, a length that
//   would cut a character or leave text before the next tag is taken as a count of characters
//   when that ends the data cleanly;
// - values reach the caller as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/adif/adifrecord.h"
#include "core/result.h"
#include "core/text/blockreader.h"
#include "core/text/utf8check.h"

namespace jurnal {

class AdiReader {
 public:
  // Longest value kept (bytes); a longer one is cut there and its record reported by problem().
  static constexpr std::size_t kMaxValue = 1 << 20;

  AdiReader() = default;
  // Reads text in memory; the bytes must outlive the reader.
  explicit AdiReader(std::string_view bytes);
  AdiReader(std::string&&) = delete;  // would read a destroyed temporary

  // Opens a file (shared with other readers); false with error() set.
  bool open(const std::string& path);
  void close() { m_in.close(); }
  bool isOpen() const { return m_in.isOpen(); }

  // The next record (never an empty one); false at the end or on a read error (error() != 0).
  bool next(AdifRecord& record);
  // Why the record returned last is not whole; ok when it is.
  const Result& problem() const { return m_problem; }

  // The header's fields, once next() has passed the header.
  const AdifRecord& header() const { return m_header; }
  // True when the bytes are read as Windows-1251.
  bool cp1251() const { return m_cp1251; }

  std::uint64_t position() const { return m_in.position(); }
  std::uint64_t size() const { return m_in.size(); }
  std::uint64_t records() const { return m_records; }
  int error() const { return m_in.error(); }

 private:
  void decideEncoding();
  bool readValue(std::size_t length, std::string& raw);

  BlockReader m_in;
  bool m_cp1251 = false;
  bool m_headerDone = false;
  AdifRecord m_header;
  std::string m_raw;
  std::string m_name;
  Result m_problem;
  std::uint64_t m_records = 0;
};

// Every record of an ADI text, the header left out (small texts: the station's "logged" messages).
std::vector<AdifRecord> parseAdi(std::string_view text);

}  // namespace jurnal
