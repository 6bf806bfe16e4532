// The one contact builder of the tests and benchmarks: a contact described by the fields a
// case cares about, texts in UTF-8, everything else blank or zero. Qt-free, header only, so
// the core tests and the benchmarks use it as well as the window tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/records.h"
#include "core/text/win1251.h"

namespace jurnal::test {

// The fields are in the order the tests most often give them positionally
// ({date, band, radio, qth, diplom, bonus}); designated initializers follow the same order.
struct Contact {
  std::int32_t date = 0;  // day number
  double band = 0;        // MHz
  std::string_view radio = {}, qth = {}, diplom = {};
  std::int16_t bonus = 0;
  std::string_view remarks = {}, qslRes = {}, qlsSend = {}, operatorName = {};
  std::int32_t uts = 0;  // time number
  std::string_view rss = {}, rsr = {};
};

// The record of `c`, texts converted to Windows-1251 and cut to their fields' widths.
inline JurnalRecord makeContact(const Contact& c) {
  JurnalRecord r;
  r.clear();
  r.date = c.date;
  r.uts = c.uts;
  r.band = c.band;
  setField(r.radio, utf8ToCp1251(c.radio));
  setField(r.rss, utf8ToCp1251(c.rss));
  setField(r.rsr, utf8ToCp1251(c.rsr));
  setField(r.qth, utf8ToCp1251(c.qth));
  setField(r.operatorName, utf8ToCp1251(c.operatorName));
  setField(r.diplom, utf8ToCp1251(c.diplom));
  r.bonus = c.bonus;
  setField(r.remarks, utf8ToCp1251(c.remarks));
  setField(r.qslRes, utf8ToCp1251(c.qslRes));
  setField(r.qlsSend, utf8ToCp1251(c.qlsSend));
  return r;
}

}  // namespace jurnal::test
