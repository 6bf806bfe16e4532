// A contact's columns on the server, as texts both ways.
#include "core/server/contacttext.h"

#include <algorithm>
#include <charconv>

#include "core/server/copytext.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

template <typename Number>
bool number(std::string_view text, Number& out) {
  // from_chars takes no leading blanks or '+', and it fails on a value out of the type's range.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number: "12a" and an empty text both give false.
  return ec == std::errc() && end == text.data() + text.size();
}

template <std::size_t N>
void textField(char (&field)[N], std::string_view utf8) {
  // The UTF-8 text is turned into Windows-1251 before setField fits it into the field.
  setField(field, utf8ToCp1251(utf8));
}

}  // namespace

std::vector<std::string> contactColumnTexts(const JurnalRecord& rec) {
  std::string band;
  appendCopyReal(band, rec.band);
  return {std::to_string(rec.date),
          std::to_string(rec.uts),
          band,
          cp1251ToUtf8(fieldText(rec.radio)),
          cp1251ToUtf8(fieldText(rec.rss)),
          cp1251ToUtf8(fieldText(rec.rsr)),
          cp1251ToUtf8(fieldText(rec.qth)),
          cp1251ToUtf8(fieldText(rec.operatorName)),
          cp1251ToUtf8(fieldText(rec.diplom)),
          std::to_string(rec.bonus),
          cp1251ToUtf8(fieldText(rec.remarks)),
          cp1251ToUtf8(fieldText(rec.qslRes)),
          cp1251ToUtf8(fieldText(rec.qlsSend))};
}

bool contactFromColumnTexts(const std::function<std::string_view(int)>& column, JurnalRecord& rec) {
  // Clearing first means every field not set below keeps its cleared value. After a false return,
  // the record may still hold the numbers read before the failure.
  rec.clear();
  double band = 0;
  // Points are read as an int so that a value outside int16 still parses and can then be clamped:
  // 40000 is stored as 32767.
  int bonus = 0;
  if (!number(column(0), rec.date) || !number(column(1), rec.uts) || !number(column(2), band) ||
      !number(column(9), bonus))
    return false;
  rec.band = band;
  rec.bonus = static_cast<std::int16_t>(std::clamp(bonus, -32768, 32767));
  // Text columns are written only after all four numbers have parsed.
  textField(rec.radio, column(3));
  textField(rec.rss, column(4));
  textField(rec.rsr, column(5));
  textField(rec.qth, column(6));
  textField(rec.operatorName, column(7));
  textField(rec.diplom, column(8));
  textField(rec.remarks, column(10));
  textField(rec.qslRes, column(11));
  textField(rec.qlsSend, column(12));
  return true;
}

}  // namespace jurnal
