// A contact's thirteen columns as the server log keeps them (jurnal.contacts: date, uts, band,
// radio, rss, rsr, qth, operator, diplom, bonus, remarks, qsl_res, qls_send), as texts both
// ways: numbers in decimal (the frequency so that it reads back bit for bit), texts in UTF-8
// without the record's trailing blanks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace jurnal {

// The column names in their order, for a statement's column list.
inline constexpr const char* kContactColumns =
    "date, uts, band, radio, rss, rsr, qth, operator, diplom, bonus, remarks, qsl_res, qls_send";
inline constexpr int kContactColumnCount = 13;

// The columns' values of `rec` in their order.
std::vector<std::string> contactColumnTexts(const JurnalRecord& rec);

// The record from the columns' texts (`column(i)` the i-th, 0 to 12); false when a number is
// none. A points value beyond the record's range is clamped.
bool contactFromColumnTexts(const std::function<std::string_view(int)>& column, JurnalRecord& rec);

}  // namespace jurnal
