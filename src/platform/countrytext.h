// How the windows name where a callsign is: the entity (in Russian where the program's table
// has a name), its continent and CQ/ITU zones, from the process's country book.
#pragma once

#include <string_view>

#include <QString>

namespace jurnal {

class CountryBook;
struct CallInfo;
struct CountryEntity;

// The entity's name as the operator reads it: Russian where the program's table has it (a '*'
// entity such as Sicily by its own name, not its parent's), else the file's English name.
QString entityName(const CountryEntity& entity);
// "Европейская Россия, EU, CQ 16, ITU 29"; "страна не определена" for a call with no entity,
// "нет данных о странах" for an empty book.
QString placeText(const CountryBook& book, const CallInfo& info);
// The same for `call` from the shared book. Never waits for the country file: while it is
// still being read, the text is empty.
QString placeOfCall(std::string_view call);

}  // namespace jurnal
