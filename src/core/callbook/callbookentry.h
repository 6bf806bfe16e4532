// What a callbook says about one callsign: the operator's first name, town, locator and the
// place numbers, with the service that answered and when (for the cache's age). Texts are
// UTF-8 as the services send them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jurnal {

struct CallbookEntry {
  std::string call = {};     // the base call asked for, upper case
  std::string name = {};     // first name (HamQTH "nick", QRZ.com "fname")
  std::string qth = {};      // town (HamQTH "qth", QRZ.com "addr2")
  std::string grid = {};     // Maidenhead locator as sent ("" when none)
  int dxcc = 0;              // ADIF entity number, 0 when none
  int cq = 0;                // CQ zone, 0 when none
  int itu = 0;               // ITU zone, 0 when none
  std::string country = {};  // the service's name of the entity
  std::string qslVia = {};
  std::string lotw = {};  // as the service says it ("Y", "N", "")
  std::string eqsl = {};
  std::string email = {};
  std::string source = {};   // "hamqth" or "qrz": the service that answered
  std::int64_t fetched = 0;  // when the service answered, seconds since 1970 (UTC)

  bool operator==(const CallbookEntry&) const = default;
};

// The part of `call` a callbook knows: upper case, without a portable or mobile suffix or a
// foreign prefix ("DL/W1AW/P" -> "W1AW"): of the parts between slashes, the longest one that
// holds a digit and a letter (the first of equal ones). "" when no part is a callsign.
std::string callbookBaseCall(std::string_view call);

}  // namespace jurnal
