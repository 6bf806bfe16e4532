// The comma-delimited reader of jurnal.txt (block reads, one byte of look-ahead) and the
// conversions of its fields into a contact.
#include "core/jurnaltxt/textimport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "core/contactfieldtable.h"
#include "core/daytime.h"
#include "core/messages.h"
#include "core/systemfailure.h"
#include "core/text/controlcharacters.h"
#include "core/text/utf8check.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

constexpr int kCtrlZ = 0x1A;  // end-of-file mark, as the last byte of the file only

constexpr int kFields = static_cast<int>(kContactFieldCount);
// The export writes a frequency in at most 16 characters with three decimals: from 10^12 MHz
// on it could not have come from there, nor go back.
constexpr double kFrequencyLimit = 1e12;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

// Up to `width` digits from `pos`; `digits` counts the digits read.
int readNumber(std::string_view text, std::size_t& pos, int width, int& digits) {
  int value = 0;
  for (int n = 0; n < width && pos < text.size() && isDigit(text[pos]); ++n, ++pos, ++digits)
    value = value * 10 + (text[pos] - '0');
  return value;
}

// The separator position after a component: whatever stands there is passed over. A single
// digit leaves the separator where the second digit was expected, which gives the left shift.
void skipSeparator(std::string_view text, std::size_t& pos) {
  if (pos < text.size()) ++pos;
}

}  // namespace

int currentYear() {
  const auto today = calendarFromDate(Clock::current().today());
  return today ? today->year : 2000;
}

TextImport::TextImport(std::string_view bytes)
    : m_memory(true),
      m_begin(bytes.data()),
      m_pos(bytes.data()),
      m_end(bytes.data() + bytes.size()),
      m_size(bytes.size()) {}

TextImport::~TextImport() {
  close();
}

Result TextImport::open(const std::string& path, std::size_t blockSize) {
  close();
  m_error = Result();
  // A shared lock: several readers at once, none while the export holds the file.
  if (Result opened = m_file.open(path); !opened) return opened;
  m_size = m_file.size();
  m_block.resize(std::max<std::size_t>(blockSize, 1));
  m_begin = m_pos = m_end = m_block.data();
  return Result();
}

void TextImport::close() {
  m_file.close();
  m_memory = false;
  m_ended = false;
  m_begin = m_pos = m_end = nullptr;
  m_base = m_size = m_records = m_lineEnds = m_recordLine = m_tornLine = 0;
  m_encoding = Encoding::Undecided;
  m_bomChecked = false;
  m_utf8.reset();
}

bool TextImport::refill() {
  if (!m_file.isOpen()) return false;
  m_base += static_cast<std::uint64_t>(m_end - m_begin);
  m_begin = m_pos = m_end = m_block.data();
  const ssize_t n = m_file.read(m_block.data(), m_block.size());
  if (n < 0) m_error = systemFailure(errno);
  if (n <= 0) return false;
  m_end = m_begin + n;
  return true;
}

inline int TextImport::get() {
  if (m_pos == m_end && !refill()) return -1;
  return static_cast<unsigned char>(*m_pos++);
}

inline int TextImport::peek() {
  if (m_pos == m_end && !refill()) return -1;
  return static_cast<unsigned char>(*m_pos);
}

void TextImport::lineEnd(int c) {
  if (c == '\r' && peek() == '\n') get();
  ++m_lineEnds;
}

void TextImport::skipByteOrderMark() {
  m_bomChecked = true;
  static constexpr char kMark[] = "\xEF\xBB\xBF";
  if (m_memory) {
    if (m_end - m_pos >= 3 && std::memcmp(m_pos, kMark, 3) == 0) {
      m_pos += 3;
      m_encoding = Encoding::Utf8;
    }
    return;
  }
  char head[3];
  if (m_file.readAt(head, 3, 0) == 3 && std::memcmp(head, kMark, 3) == 0 && m_file.seek(3)) {
    m_base = 3;
    m_encoding = Encoding::Utf8;
  }
}

// At the first non-ASCII byte of text: UTF-8 when the next 4 KiB from it are valid UTF-8 (a
// sequence cut by the end of that window counts as valid). Windows-1251 Cyrillic is almost
// never valid UTF-8: a letter byte followed by another letter byte is not a sequence. The
// window is the same whatever the blocks the file is read in.
void TextImport::decideEncoding() {
  constexpr std::size_t kWindow = 4096;
  char buffer[kWindow];
  const unsigned char* p = nullptr;
  std::size_t length = 0;
  if (m_memory) {
    p = reinterpret_cast<const unsigned char*>(m_pos - 1);
    length = std::min<std::size_t>(kWindow, static_cast<std::size_t>(m_end - (m_pos - 1)));
  } else {
    const ssize_t n = m_file.readAt(buffer, kWindow, position() - 1);
    p = reinterpret_cast<const unsigned char*>(buffer);
    length = n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  Utf8Check check;
  check.feed(std::string_view(reinterpret_cast<const char*>(p), length));
  m_encoding = check.valid() ? Encoding::Utf8 : Encoding::Cp1251;
}

bool TextImport::next(TxtRecord& record) {
  if (!m_bomChecked) skipByteOrderMark();
  while (!m_ended) {
    record.clear();
    bool content = false;
    int fields = 0;
    const std::uint64_t line = m_lineEnds + 1;
    const End end = readRecord(record, content, fields);
    if (end != End::Line) m_ended = true;
    if (!content) continue;
    if (end == End::File && fields < kFields) {
      m_tornLine = line;
      return false;
    }
    ++m_records;
    m_recordLine = line;
    m_fields = std::min(fields, kFields);
    return true;
  }
  return false;
}

TextImport::End TextImport::readRecord(TxtRecord& record, bool& content, int& fields) {
  char* const base = reinterpret_cast<char*>(&record);
  for (int field = 0;; ++field) {
    // Bytes beyond the field's width, and fields after the last one, are read and dropped.
    char* out = field < kFields ? base + kContactFields[field].txtOffset : nullptr;
    std::size_t room = field < kFields ? kContactFields[field].txtWidth : 0;
    m_utf8.reset();  // a character cut off at the end of the last field is dropped with it
    const auto store = [&](char c) {
      if (room > 0) {
        *out++ = c;
        --room;
      }
    };
    const auto put = [&](int c) {
      if (m_encoding == Encoding::Undecided && c >= 0x80) decideEncoding();
      if (m_encoding == Encoding::Utf8) {
        utf8ByteToCp1251(m_utf8, static_cast<unsigned char>(c), store);
      } else {
        store(static_cast<char>(c));
      }
    };

    int c;
    do c = get();
    while (c == ' ' || c == '\t');
    if (c < 0) return End::File;
    if (c == kCtrlZ && peek() < 0) return End::Mark;
    if (c == '\r' || c == '\n') {
      lineEnd(c);
      return End::Line;
    }
    content = true;
    fields = field + 1;
    if (c == ',') {
      fields = field + 2;
      continue;
    }

    if (c == '"') {
      for (;;) {
        c = get();
        if (c < 0) return End::File;
        if (c == kCtrlZ && peek() < 0) return End::Mark;
        if (c == '"') {
          if (peek() != '"') break;
          get();
        }
        put(c);
        if (c == '\r' && peek() == '\n') put(get());  // a line end inside quotes is data
        if (c == '\r' || c == '\n') ++m_lineEnds;
      }
      // After the closing quote, up to the next comma: dropped.
      End end;
      while (!fieldEnds(get(), field, fields, end)) {
      }
      if (end != End::Field) return end;
      continue;
    }

    put(c);
    End end;
    while (!fieldEnds(c = get(), field, fields, end)) put(c);
    if (end != End::Field) return end;
  }
}

bool TextImport::fieldEnds(int c, int field, int& fields, End& end) {
  if (c < 0) {
    end = End::File;
  } else if (c == kCtrlZ && peek() < 0) {
    end = End::Mark;
  } else if (c == ',') {
    fields = field + 2;  // a comma starts the next field, empty or not
    end = End::Field;
  } else if (c == '\r' || c == '\n') {
    lineEnd(c);
    end = End::Line;
  } else {
    return false;
  }
  return true;
}

std::int32_t readDate(std::string_view text) {
  return readDate(text, currentYear());
}

std::int32_t readDate(std::string_view text, int year) {
  return readDate(text, year, nullptr);
}

std::int32_t readDate(std::string_view text, int year, bool* rolledOver) {
  if (rolledOver) *rolledOver = false;
  std::size_t pos = skipBlanks(text, 0);
  int digits = 0;
  const int day = readNumber(text, pos, 2, digits);
  skipSeparator(text, pos);
  const int month = readNumber(text, pos, 2, digits);
  skipSeparator(text, pos);
  const int yy = readNumber(text, pos, 2, digits);
  if (digits == 0) return 0;
  // The year ending in yy within [current - 80, current + 19].
  const int first = year - 80;
  const int fullYear = first + (((yy - first) % 100) + 100) % 100;
  const std::int32_t date = dateFromCalendar(fullYear, month, day);
  if (!isValidDate(date)) return 0;
  if (rolledOver) *rolledOver = calendarFromDate(date) != CalendarDate{fullYear, month, day};
  return date;
}

std::int32_t readTime(std::string_view text) {
  std::size_t pos = skipBlanks(text, 0);
  int digits = 0;
  const int hours = readNumber(text, pos, 2, digits);
  skipSeparator(text, pos);
  const int minutes = readNumber(text, pos, 2, digits);
  if (hours > 23 || minutes > 59 || (hours == 0 && minutes == 0)) return 0;
  return timeFromClock(hours, minutes);
}

double readFrequency(std::string_view text) {
  return readFrequency(text, nullptr);
}

double readFrequency(std::string_view text, bool* fits) {
  if (fits) *fits = true;
  const std::size_t n = text.size();
  std::size_t p = 0;
  while (p < n && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < n && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  const std::size_t start = p;
  while (p < n && isDigit(text[p])) ++p;
  const std::size_t wholeDigits = p - start;
  std::size_t fractionDigits = 0;
  if (p < n && text[p] == '.') {
    std::size_t q = p + 1;
    while (q < n && isDigit(text[q])) ++q;
    fractionDigits = q - p - 1;
    if (wholeDigits + fractionDigits > 0) p = q;
  }
  if (wholeDigits + fractionDigits == 0) return 0.0;
  if (p < n && (text[p] == 'e' || text[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < n && (text[q] == '+' || text[q] == '-')) ++q;
    const std::size_t exponentStart = q;
    while (q < n && isDigit(text[q])) ++q;
    if (q > exponentStart) p = q;
  }
  double value = 0.0;
  // Only the validated span is handed over, so "inf", "nan" and hex forms never get through.
  const auto result =
      std::from_chars(text.data() + start, text.data() + p, value, std::chars_format::general);
  if (result.ec != std::errc()) {
    if (fits) *fits = false;
    return 0.0;
  }
  if (fits) *fits = !(negative && value > 0) && value < kFrequencyLimit;
  return negative ? -value : value;
}

std::int16_t readPoints(std::string_view text) {
  return readPoints(text, nullptr);
}

std::int16_t readPoints(std::string_view text, bool* fits) {
  if (fits) *fits = true;
  const std::size_t n = text.size();
  std::size_t p = skipBlanks(text, 0);
  bool negative = false;
  if (p < n && text[p] == '-') {
    negative = true;
    ++p;
  }
  // The digits of the number without its point; `point` digits stand before it.
  std::string digits;
  while (p < n && isDigit(text[p])) digits += text[p++];
  long long point = static_cast<long long>(digits.size());
  if (p < n && (text[p] == '.' || text[p] == ',')) {
    std::size_t q = p + 1;
    std::string fraction;
    while (q < n && isDigit(text[q])) fraction += text[q++];
    if (!digits.empty() || !fraction.empty()) {
      digits += fraction;
      p = q;
    }
  }
  if (digits.empty()) return 0;
  if (p < n && (text[p] == 'e' || text[p] == 'E')) {
    std::size_t q = p + 1;
    bool exponentNegative = false;
    if (q < n && (text[q] == '+' || text[q] == '-')) exponentNegative = text[q++] == '-';
    long long exponent = 0;
    const std::size_t exponentStart = q;
    for (; q < n && isDigit(text[q]); ++q)
      exponent = std::min(exponent * 10 + (text[q] - '0'), 100000LL);
    if (q > exponentStart) point += exponentNegative ? -exponent : exponent;
  }
  // The whole number (fraction dropped) modulo 2^16, exactly: digits before the point, then
  // zeros while the point lies beyond the digits. 10^16 is a multiple of 2^16, so sixteen
  // zeros already give 0.
  // Beside it the whole number itself, held up to just beyond the 16-bit range.
  constexpr unsigned kBeyond = 0x10000;
  unsigned value = 0;
  unsigned whole = 0;
  const long long used = std::min<long long>(point, static_cast<long long>(digits.size()));
  for (long long i = 0; i < used; ++i) {
    value = (value * 10 + static_cast<unsigned>(digits[i] - '0')) & 0xFFFF;
    whole = std::min(whole * 10 + static_cast<unsigned>(digits[i] - '0'), kBeyond);
  }
  for (long long zeros = point - used; zeros > 0; --zeros) {
    value = (value * 10) & 0xFFFF;
    whole = std::min(whole * 10, kBeyond);
    if (value == 0 && (whole == 0 || whole == kBeyond)) break;
  }
  if (fits) *fits = whole <= (negative ? 32768u : 32767u);
  if (negative) value = (0x10000 - value) & 0xFFFF;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

JurnalRecord txtToJurnal(const TxtRecord& txt) {
  return txtToJurnal(txt, currentYear());
}

JurnalRecord txtToJurnal(const TxtRecord& txt, int year) {
  JurnalRecord r;
  r.clear();
  r.date = readDate(fieldView(txt.date), year);
  r.uts = readTime(fieldView(txt.uts));
  r.band = readFrequency(fieldView(txt.band));
  r.bonus = readPoints(fieldView(txt.bonus));
  // The texts and marks as they are: each has the same width in both records.
  const char* const bytes = reinterpret_cast<const char*>(&txt);
  for (const ContactField& f : kContactFields) {
    if (f.kind == ContactFieldKind::Text || f.kind == ContactFieldKind::Mark)
      setContactText(r, f, std::string_view(bytes + f.txtOffset, f.txtWidth));
  }
  return r;
}

TxtContact txtToContact(const TxtRecord& txt, int fields, int year) {
  TxtContact out;
  JurnalRecord& r = out.record;
  r = txtToJurnal(txt, year);
  r.date = readDate(fieldView(txt.date), year, &out.dateRolledOver);
  out.controlsReplaced = blankControlCharacters(r);
  bool fits = true;
  readFrequency(fieldView(txt.band), &fits);
  if (!fits) {
    out.refusal = Result(MessageCode::TxtFrequencyOutOfRange, {cp1251ToUtf8(fieldText(txt.band))});
    return out;
  }
  readPoints(fieldView(txt.bonus), &fits);
  if (!fits) {
    out.refusal = Result(MessageCode::TxtPointsOutOfRange, {cp1251ToUtf8(fieldText(txt.bonus))});
    return out;
  }
  // A short line that gives neither a date nor a callsign is no contact: text that is not in
  // this format at all. The export's own lines always have every field, so an empty contact
  // written by it still comes back.
  if (fields < kFields && r.date == 0 && isBlank(fieldView(r.radio)))
    out.refusal = MessageCode::TxtLineNotContact;
  return out;
}

}  // namespace jurnal
