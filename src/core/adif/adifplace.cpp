// Place fields between ADIF records and the contacts' stored places.
#include "core/adif/adifplace.h"

#include <charconv>
#include <string>

#include "core/knowledge/countrybook.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

bool numberIn(std::string_view text, int low, int high, int& out) {
  int v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || v < low || v > high)
    return false;
  out = v;
  return true;
}

bool isContinent(std::string_view c) {
  for (const char* known : {"AF", "AN", "AS", "EU", "NA", "OC", "SA"})
    if (c == known) return true;
  return false;
}

// A WPX prefix: letters and digits, at least one of each, short.
bool isPrefix(std::string_view p) {
  if (p.empty() || p.size() > 12) return false;
  bool digit = false, letter = false;
  for (const char c : p) {
    digit = digit || (c >= '0' && c <= '9');
    letter = letter || (c >= 'A' && c <= 'Z');
    if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z')) return false;
  }
  return digit && letter;
}

// Entity numbers of the ADIF table run to a few hundred; 0 is none.
constexpr int kMaxDxcc = 999;

}  // namespace

ContactPlace takeAdifPlace(AdifRecord& kept) {
  ContactPlace p;
  if (kept.empty()) return p;
  if (numberIn(kept.get("DXCC"), 0, kMaxDxcc, p.dxcc)) {
    p.fromFile |= ContactPlace::kDxcc;
    kept.remove("DXCC");
  }
  if (numberIn(kept.get("CQZ"), 1, 40, p.cqZone)) {
    p.fromFile |= ContactPlace::kCqZone;
    kept.remove("CQZ");
  }
  if (numberIn(kept.get("ITUZ"), 1, 90, p.ituZone)) {
    p.fromFile |= ContactPlace::kItuZone;
    kept.remove("ITUZ");
  }
  if (const std::string cont = upperAscii(kept.get("CONT")); isContinent(cont)) {
    p.continent = cont;
    p.fromFile |= ContactPlace::kContinent;
    kept.remove("CONT");
  }
  if (const std::string pfx = upperAscii(kept.get("PFX")); isPrefix(pfx)) {
    p.wpx = pfx;
    p.fromFile |= ContactPlace::kWpx;
    kept.remove("PFX");
  }
  return p;
}

void putAdifPlace(const ContactPlace* place, const CountryBook& book, bool adx, AdifRecord& out) {
  if (!place) return;
  const auto put = [&out](const char* name, const std::string& value) { out.set(name, value, 0); };
  // A file's own 0 (no entity: a maritime mobile) goes back as it came.
  const bool dxccSaid = place->dxcc > 0 || (place->fromFile & ContactPlace::kDxcc);
  put("DXCC", dxccSaid ? std::to_string(place->dxcc) : std::string());
  put("CQZ", place->cqZone > 0 ? std::to_string(place->cqZone) : std::string());
  put("ITUZ", place->ituZone > 0 ? std::to_string(place->ituZone) : std::string());
  put("CONT", place->continent);
  put("PFX", place->wpx);
  if (place->dxcc <= 0) return;
  if (!out.has("COUNTRY")) {
    for (const CountryEntity& e : book.entities()) {
      if (e.dxcc != place->dxcc || e.starred) continue;
      std::string ascii;
      for (const char c : e.name)
        if (c >= 0x20 && c < 0x7f) ascii += c;
      put("COUNTRY", ascii);
      break;
    }
  }
  if (adx && !out.has("COUNTRY_INTL")) {
    if (const char* russian = entityNameRussian(place->dxcc)) put("COUNTRY_INTL", russian);
  }
}

}  // namespace jurnal
