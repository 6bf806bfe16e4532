// Fuzz target: the country file's reader and the resolver. The input is read as a country
// file (either layout); when it loads, every line of it is also resolved as a callsign in the
// book it made and in a fixed book. A refused file leaves the book empty with a result that
// names it; a resolution stays within the zones and continents there are, points at an entity
// the book has, and knows nothing of text that is no callsign.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/knowledge/countrybook.h"
#include "fuzzsupport.h"

using namespace jurnal;
using jurnal::fuzz::check;

namespace {

const CountryBook& fixedBook() {
  static const CountryBook kBook = [] {
    CountryBook b;
    const std::string text =
        "UA,European Russia,54,EU,16,29,53.65,-41.37,-4.0,R U UA9F(17)[30] =R9AV/6;\n"
        "UA9,Asiatic Russia,15,AS,17,30,55.88,-84.08,-7.0,R0(19)[33] R9 UA9 UA0A(18)[32];\n"
        "KG4,Guantanamo Bay,105,NA,8,11,20.00,75.00,5.0,KG4 =KG4AC;\n"
        "K,United States,291,NA,5,8,37.53,91.67,5.0,K W N =KG4DFX(5)[8];\n"
        "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,KH6 =W1AW/KH6{OC}<21/157>~10~;\n"
        "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 =VER20230502;\n";
    check(CountryBook::parse(text, "fixed", b).ok());
    return b;
  }();
  return kBook;
}

void checkResolution(const CountryBook& book, std::string_view call) {
  const CallInfo info = book.resolve(call);
  check(info.dxcc >= 0 && info.dxcc <= 999);
  check(info.cqZone >= 0 && info.cqZone <= 40);
  check(info.ituZone >= 0 && info.ituZone <= 90);
  check(info.continent.empty() || info.continent.size() == 2);
  check(info.known() == (book.entityOf(info) != nullptr));
  check(info.known() == !info.continent.empty());
  if (!isCallsign(call)) check(!info.known() && info.wpx.empty());
  check(info.wpx.size() <= call.size() + 1);
  check(wpxPrefix(call).size() <= call.size() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CountryBook book;
  const Result r = CountryBook::parse(text, "fuzz.csv", book);
  if (!r) {
    check(book.empty() && book.entities().empty() && book.resolve("UA9FAA").dxcc == 0);
    check(!r.args().empty() && r.args()[0] == "fuzz.csv" && !r.text().empty());
  } else {
    check(!book.empty());
    for (const CountryEntity& e : book.entities())
      check(e.cqZone >= 1 && e.cqZone <= 40 && e.ituZone >= 1 && e.ituZone <= 90 &&
            e.continent.size() == 2 && e.latitude >= -90 && e.latitude <= 90);
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    checkResolution(fixedBook(), line);
    checkResolution(book, line);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return 0;
}
