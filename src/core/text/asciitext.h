// ASCII case and blanks for the program's Latin texts (callsigns, ADIF names and values,
// settings): bytes outside a–z are left as they are, so Cyrillic and UTF-8 pass unchanged.
#pragma once

#include <string>
#include <string_view>

namespace jurnal {

inline char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upperAscii(c);
  return out;
}

// `text` without the spaces and tabs at either end.
inline std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace jurnal
