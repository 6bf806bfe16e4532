// The country book: every DXCC entity of the country file with its zones, continent, position
// and prefixes, and the resolution of a callsign to its entity, zones, continent and WPX prefix.
// Read from the file the country-files project publishes, in either of its layouts (cty.csv or
// cty.dat, told apart by their content). Qt-free; a loaded book is read-only and may be shared
// by every thread.
//
// How to use it:
//   CountryBook book;
//   if (Result r = CountryBook::load("/usr/share/hamradio-files/cty.csv", book); !r)
//   show(r.text()); CallInfo who = book.resolve("UA9FAA");      // dxcc 15, cq 17, itu 30, "EU",
//   wpx "UA9" const CountryEntity* e = book.entityOf(who);
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace jurnal {

struct CountryTables;

// What a callsign tells: the entity and where it is. A call with no entity (maritime or
// aeronautical mobile, text that is not a callsign, a prefix the file lacks) has dxcc 0, no
// zones, no continent; its WPX prefix may still be known.
struct CallInfo {
  int dxcc = 0;           // ADIF DXCC entity number; 0 = none
  int cqZone = 0;         // 1..40; 0 = none
  int ituZone = 0;        // 1..90; 0 = none
  std::string continent;  // "AF", "AN", "AS", "EU", "NA", "OC", "SA"; empty = none
  std::string wpx;        // WPX prefix ("UA9", "KH6", "PA0"); empty = none
  int entity = -1;        // index into CountryBook::entities(); -1 = none
  // Where the station is, as the file places this call (a prefix or whole call may carry its
  // own position and time zone); valid when known().
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, EAST positive
  double utcOffset = 0;  // hours to add to UTC for local time

  bool known() const { return entity >= 0; }
};

struct CountryEntity {
  std::string prefix;     // the primary prefix as the file writes it, without a leading '*'
  std::string name;       // English, from the file
  int dxcc = 0;           // ADIF number; a starred entity carries its parent's number
  bool starred = false;   // a '*' entity: own name, zones and continent, parent's DXCC
  std::string continent;  // two letters
  int cqZone = 0;
  int ituZone = 0;
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, EAST positive (the file writes west positive)
  double utcOffset = 0;  // hours to add to UTC for local time (the file writes it inverted)
};

// The country file the Debian package hamradio-files installs.
inline constexpr const char* kPackagedCountryFile = "/usr/share/hamradio-files/cty.csv";

class CountryBook {
 public:
  // Files larger than this are refused unread (today's file is about 300 KiB).
  static constexpr std::size_t kMaxFileBytes = 8u << 20;

  // Reads the file at `path`; on failure `out` is left empty and the result says why (the
  // file and, for a damaged line, its number). From cty.dat, which has no DXCC numbers, an
  // entity takes the number of its primary prefix; one the program does not know gets 0.
  static Result load(const std::string& path, CountryBook& out);
  // The same from the file's text; `name` stands for the file in the result.
  static Result parse(std::string_view text, const std::string& name, CountryBook& out);

  bool empty() const { return m_entities.empty(); }
  // Never throws, on any text.
  CallInfo resolve(std::string_view call) const;
  const std::vector<CountryEntity>& entities() const { return m_entities; }
  const CountryEntity* entityOf(const CallInfo& info) const;
  // The file's version entry ("VER20231201"); empty when it has none.
  const std::string& version() const { return m_version; }
  const std::string& path() const { return m_path; }

 private:
  std::vector<CountryEntity> m_entities;
  std::shared_ptr<const CountryTables> m_tables;  // prefixes and whole calls, kept by the reader
  std::string m_version;
  std::string m_path;
};

// The WPX prefix of a callsign by the contest's rules (N8BJQ → N8, PA/N8BJQ → PA0,
// K1TEO/8 → K8); empty for text that is not a callsign and for /MM, /AM alone.
std::string wpxPrefix(std::string_view call);

// Whether `text` can be a callsign: letters, digits and '/' only (blanks at either end are
// ignored), at least one letter and one digit, the call itself shorter than 15 characters
// after the '/' parts are set aside. What is not resolves to nothing.
bool isCallsign(std::string_view text);

// The Russian name of a current DXCC entity by its ADIF number; nullptr when it has none.
const char* entityNameRussian(int dxcc);

// The process's country book, shared by every thread and never null: loaded on the first call
// (or earlier, in the background, by startLoadingCountryBook) from the newer of the data
// folder's cty.csv / cty.dat and the packaged file; an empty book when neither can be read.
// The notices say what was refused and why (a damaged file in the data folder, no file at all).
std::shared_ptr<const CountryBook> sharedCountryBook();
void startLoadingCountryBook(const std::string& dataFolder);
// Reads the files again (after the operator put a newer one in the data folder).
void reloadCountryBook(const std::string& dataFolder);
std::vector<Result> countryBookNotices();
// The packaged file to use instead of kPackagedCountryFile (tests; "" = the default). The
// environment variable JURNAL_PACKAGED_CTY does the same for a whole process.
void setPackagedCountryFile(const std::string& path);

}  // namespace jurnal
