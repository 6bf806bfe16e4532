// Cyrillic in Latin letters for ASCII-only exchange files (ADI, the ASCII twins of the
// international fields of ADX). One scheme everywhere: the Russian passport's (ICAO Doc 9303):
// Ж ZH, Х KH, Ц TS, Ч CH, Ш SH, Щ SHCH, Ъ IE, Ы Y, Ь dropped, Э E, Ю IU, Я IA, Й I, Ё E;
// the table in transliteration.cpp has every character of Windows-1251.
#pragma once

#include <string>
#include <string_view>

namespace jurnal {

// Windows-1251 text as printable ASCII: letters by the table, typographic marks by their ASCII
// look-alikes, control characters as blanks, anything else '?'. A capital that gives several
// letters is all capitals inside a word of capitals ("ЖУК" ZHUK) and Zh-style otherwise
// ("Жук" Zhuk).
void transliterateCp1251(std::string_view cp1251, std::string& out);
// The same for UTF-8 text; characters outside Windows-1251 give '?'.
std::string transliterate(std::string_view utf8);
void transliterate(std::string_view utf8, std::string& out);

// Printable ASCII only (0x20..0x7E, CR and LF allowed in `multiline`).
bool isPrintableAscii(std::string_view text, bool multiline = false);

}  // namespace jurnal
