// Reading jurnal.txt back: the comma-delimited reader that splits the file into TXT records,
// and the conversions of TXT fields into a contact (date, time, frequency, points).
//
// The reader's rules:
// - a record ends at a line end: CR LF, LF alone (files saved on Linux) or CR alone (old Macs);
// - before each field blanks and tabs are skipped;
// - a field that begins with '"' runs to the next '"' that is not doubled ("" stands for one);
//   commas and CR LF inside it are data; what follows the closing quote up to the next comma
//   is ignored;
// - any other field runs to the next comma or the end of the record, blanks included;
// - a field longer than its TXT field keeps its first bytes; missing fields stay blank and
//   fields after the thirteenth are ignored;
// - a byte 0x1A (Ctrl-Z) as the last byte of the file is the old end-of-file mark: the record
//   it stands in is read up to it, as if a line end stood there; anywhere else it is a byte
//   like any other (a remark may hold one, and the export writes what the log holds);
// - a line holding nothing but blanks and tabs is no record (a blank contact is never added
//   for an empty line or for the end-of-file mark on a line of its own);
// - a last line that stops without a line end before its thirteenth field is a torn line (an
//   export that was killed): it is not returned, and torn() says so;
// - text is Windows-1251, unless the file starts with the UTF-8 byte order mark (skipped) or its
//   first non-ASCII text is valid UTF-8: then it is read as UTF-8 and converted, a character
//   counting as one byte of a field's width (characters outside Windows-1251 become '?').
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"
#include "core/result.h"
#include "core/text/sharedreadfile.h"
#include "core/text/utf8decoder.h"

namespace jurnal {

class TextImport {
 public:
  TextImport() = default;
  // Reads from memory; the bytes must outlive the reader.
  explicit TextImport(std::string_view bytes);
  TextImport(std::string&&) = delete;  // would read a destroyed temporary
  // A string literal lives for the whole run.
  template <std::size_t N>
  explicit TextImport(const char (&literal)[N]) : TextImport(std::string_view(literal, N - 1)) {}
  TextImport(const TextImport&) = delete;
  TextImport& operator=(const TextImport&) = delete;
  ~TextImport();

  // Opens a file for reading in blocks of `blockSize` bytes, sharing it with other readers; the
  // failure as SharedReadFile::open() gives it (FileBusy while a writer holds it exclusively).
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
  Result open(const std::string& path, std::size_t blockSize = kBlockSize);
  void close();
  bool isOpen() const { return m_file.isOpen() || m_memory; }

  // The next record, from a cleared TXT record; false at the end of the file or on a read
  // failure (error() then is not ok).
  bool next(TxtRecord& record);

  // Bytes consumed so far and the size of the file, for the progress by bytes.
  std::uint64_t position() const { return m_base + static_cast<std::uint64_t>(m_pos - m_begin); }
  std::uint64_t size() const { return m_size; }
  // Records returned so far.
  std::uint64_t records() const { return m_records; }
  // Line (from 1) on which the last record returned begins.
  std::uint64_t recordLine() const { return m_recordLine; }
  // Fields the last record returned had in the file, at most thirteen.
  int fields() const { return m_fields; }
  // Why the file could not be read to its end (systemFailure()); ok when it could.
  const Result& error() const { return m_error; }
  // After the end: the last line was torn off (see above), and the line it is on.
  bool torn() const { return m_tornLine != 0; }
  std::uint64_t tornLine() const { return m_tornLine; }
  // Whether the text is being read as UTF-8.
  bool utf8() const { return m_encoding == Encoding::Utf8; }

 private:
  enum class End { Field, Line, Mark, File };  // a comma, a line end, Ctrl-Z, the end of the bytes
  enum class Encoding { Undecided, Cp1251, Utf8 };

  int get();
  int peek();
  bool refill();
  End readRecord(TxtRecord& record, bool& content, int& fields);
  // Whether `c`, read outside quotes in field `field`, ends the field (`end` says how).
  bool fieldEnds(int c, int field, int& fields, End& end);
  void skipByteOrderMark();
  // `c` (CR or LF) was read: takes the LF of a CR LF pair and counts one line.
  void lineEnd(int c);
  void decideEncoding();

  SharedReadFile m_file;
  bool m_memory = false;
  bool m_ended = false;
  Result m_error;
  std::string m_block;
  const char* m_begin = nullptr;  // current block
  const char* m_pos = nullptr;
  const char* m_end = nullptr;
  std::uint64_t m_base = 0;  // file offset of m_begin
  std::uint64_t m_size = 0;
  std::uint64_t m_records = 0;
  std::uint64_t m_lineEnds = 0;  // line ends consumed, quoted ones included
  std::uint64_t m_recordLine = 0;
  std::uint64_t m_tornLine = 0;
  int m_fields = 0;
  Encoding m_encoding = Encoding::Undecided;
  bool m_bomChecked = false;
  Utf8Decoder m_utf8;  // the UTF-8 character being put together
};

// Date read as day/month/year, two positions each; a single-digit day or month shifts what
// follows left by one (" 5/03/04", "5/3/04"). The two-digit year is placed within 80 years
// before and 19 years after the current year of Clock::current(). Day and month out of range
// roll over into later days and months. No digit at all gives 0 (no date).
std::int32_t readDate(std::string_view text);
// The same with the current year given (a run reads the clock once).
std::int32_t readDate(std::string_view text, int currentYear);
// The same; `rolledOver` says whether a day or month out of range rolled over (31/02/04 is
// 2 March 2004).
std::int32_t readDate(std::string_view text, int currentYear, bool* rolledOver);
// The calendar year of Clock::current() (2000 when the clock gives no valid date).
int currentYear();
// Time read as hours:minutes, a single-digit hour shifting the minutes. Hours above 23,
// minutes above 59 and 0:00 give 0 (no time).
std::int32_t readTime(std::string_view text);
// Frequency: blanks and tabs skipped, an optional sign, digits with "." as the decimal point,
// an optional exponent; reading stops at any other character (so "14,074" is 14). No number,
// or one out of the range of a double, gives 0.
double readFrequency(std::string_view text);
// The same; `fits` is false for a number no contact can hold: negative, beyond the range of a
// double, or 10^12 MHz and more (the export could not write it back).
double readFrequency(std::string_view text, bool* fits);
// Points: blanks skipped, an optional "-" ("+" gives 0), digits, optionally "." or "," and
// more digits, optionally an exponent; the fraction is dropped (towards zero) and the whole
// number kept in 16 bits: its low 16 bits, so 40000 gives -25536.
std::int16_t readPoints(std::string_view text);
// The same; `fits` is false when the whole number lies outside -32768..32767 (it wrapped).
std::int16_t readPoints(std::string_view text, bool* fits);

// A TXT record converted field by field into a contact; texts are copied as they are.
JurnalRecord txtToJurnal(const TxtRecord& txt);
JurnalRecord txtToJurnal(const TxtRecord& txt, int currentYear);

// A line of jurnal.txt as the import adds it.
struct TxtContact {
  JurnalRecord record{};
  // Why the line is not added; ok when it is a contact. A line is refused when its frequency
  // or points cannot be held (see above), or when it has fewer than thirteen fields and gives
  // neither a date nor a callsign.
  Result refusal;
  bool dateRolledOver = false;    // a day or month out of range rolled over
  bool controlsReplaced = false;  // control characters in its texts became blanks
};

// `txt` converted as txtToJurnal() does, its control characters blanked, and checked;
// `fields` is the number of fields the line had (TextImport::fields()).
TxtContact txtToContact(const TxtRecord& txt, int fields, int currentYear);

}  // namespace jurnal
