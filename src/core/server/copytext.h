// COPY's text format, both ways: a field escaped as the server reads it (backslash, tab,
// newline and carriage return written as \\ \t \n \r), and a row the server wrote split into its
// fields with every escape undone (also \b \f \v, octal \NNN and hex \xHH). Rows hold no NULL:
// the log keeps none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jurnal {

// Appends `value` escaped, without a delimiter.
void appendCopyText(std::string& out, std::string_view value);
// Appends the decimal number.
void appendCopyNumber(std::string& out, std::int64_t value);
// Appends a frequency so that reading it back gives the same double, bit for bit.
void appendCopyReal(std::string& out, double value);

// Splits one row (without its '\n') at its tabs and undoes the escapes; `fields` is reused.
void splitCopyRow(std::string_view row, std::vector<std::string>& fields);

}  // namespace jurnal
