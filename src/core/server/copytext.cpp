// Escaping and unescaping of COPY's text format.
#include "core/server/copytext.h"

#include <charconv>
#include <cstdio>

namespace jurnal {

void appendCopyText(std::string& out, std::string_view value) {
  for (const char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

void appendCopyNumber(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

void appendCopyReal(std::string& out, double value) {
  // The shortest text that reads back to the same double.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

namespace {

int digitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// Undoes the escape at row[i] (a backslash) into `out`; returns the index after it.
std::size_t unescape(std::string_view row, std::size_t i, std::string& out) {
  if (i + 1 >= row.size()) {
    out += '\\';
    return i + 1;
  }
  const char c = row[i + 1];
  // The one-letter escapes and the control characters they stand for, letter by letter.
  constexpr std::string_view kLetters = "bfnrtv";
  constexpr std::string_view kControls = "\b\f\n\r\t\v";
  if (const std::size_t k = kLetters.find(c); k != std::string_view::npos) {
    out += kControls[k];
    return i + 2;
  }
  const bool hex = c == 'x' && i + 2 < row.size() && digitValue(row[i + 2], 16) >= 0;
  if (hex || digitValue(c, 8) >= 0) {
    const int base = hex ? 16 : 8;
    std::size_t j = hex ? i + 2 : i + 1;
    const std::size_t most = hex ? 2 : 3;
    int value = 0;
    for (std::size_t n = 0; n < most && j < row.size() && digitValue(row[j], base) >= 0; ++n, ++j)
      value = value * base + digitValue(row[j], base);
    out += static_cast<char>(value);
    return j;
  }
  out += c;  // any other character stands for itself
  return i + 2;
}

}  // namespace

void splitCopyRow(std::string_view row, std::vector<std::string>& fields) {
  std::size_t used = 0;
  const auto next = [&]() -> std::string& {
    if (used == fields.size()) fields.emplace_back();
    std::string& f = fields[used++];
    f.clear();
    return f;
  };
  std::string* field = &next();
  for (std::size_t i = 0; i < row.size();) {
    const char c = row[i];
    if (c == '\t') {
      field = &next();
      ++i;
    } else if (c == '\\') {
      i = unescape(row, i, *field);
    } else {
      *field += c;
      ++i;
    }
  }
  fields.resize(used);
}

}  // namespace jurnal
