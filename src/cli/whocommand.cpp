// jurnal-cli who [--locator LOC] CALL...: what the country file tells about each callsign, one
// line each, fields separated by a TAB: CALL DXCC CONT CQ ITU WPX ENTITY, and with a locator
// (--locator, else [Station] Locator of ./config.ini) the distance in whole km and the bearing
// in whole degrees. A call with no entity has DXCC 0 and '-' for CONT, CQ, ITU and ENTITY.
// ENTITY is the country file's English name: scripts read it.
// jurnal-cli who --version: the country file in use and its version entry, TAB-separated.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/clicommand.h"
#include "cli/clitexts.h"
#include "core/knowledge/callsignshape.h"
#include "core/knowledge/countrybook.h"
#include "core/knowledge/locator.h"
#include "core/settings/stationsettings.h"

namespace jurnal::cli {
namespace {

constexpr const char* kCommand = "who";

std::string orDash(const std::string& text) {
  return text.empty() ? "-" : text;
}
std::string numberOrDash(int value) {
  return value == 0 ? "-" : std::to_string(value);
}

// The line of one call the book resolved.
std::string whoLine(const CountryBook& book, const std::string& call,
                    const std::optional<GeoPoint>& home) {
  const CallInfo info = book.resolve(call);
  const CountryEntity* entity = book.entityOf(info);
  CallsignShape shape;
  shapeCallsign(call, true, shape);
  std::string line = shape.whole + '\t' + std::to_string(info.dxcc) + '\t' +
                     orDash(info.continent) + '\t' + numberOrDash(info.cqZone) + '\t' +
                     numberOrDash(info.ituZone) + '\t' + orDash(info.wpx) + '\t' +
                     (entity != nullptr ? entity->name : "-");
  if (home) {
    if (info.known()) {
      const GeoPath path = greatCircle(*home, GeoPoint{info.latitude, info.longitude});
      const long bearing = std::lround(path.bearing) % 360;
      line += '\t' + std::to_string(std::lround(path.kilometres)) + '\t' + std::to_string(bearing);
    } else {
      line += "\t-\t-";
    }
  }
  return line;
}

// The book, or nothing (said on stderr) when no country file could be read.
std::shared_ptr<const CountryBook> bookOrSay() {
  std::shared_ptr<const CountryBook> book = sharedCountryBook();
  for (const Result& notice : countryBookNotices()) {
    if (notice.code() == MessageCode::NoCountryData) continue;
    printCliError(kCommand, notice.text());
  }
  if (book->empty()) {
    const char* packaged = std::getenv("JURNAL_PACKAGED_CTY");
    printCliError(
        kCommand,
        cliText(CliText::NoCountryData,
                {packaged != nullptr && *packaged != '\0' ? packaged : kPackagedCountryFile}));
    return nullptr;
  }
  return book;
}

}  // namespace

int runWho(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--version") {
    const std::shared_ptr<const CountryBook> book = bookOrSay();
    if (!book) return kExitFailed;
    std::printf("%s\t%s\n", book->path().c_str(), orDash(book->version()).c_str());
    return kExitOk;
  }
  std::string locator;
  std::vector<std::string> calls;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--locator") {
      if (i + 1 == args.size()) return kExitUsage;
      locator = args[++i];
      if (!isLocator(locator)) {
        printCliError(kCommand, cliText(CliText::NotALocator, {locator}));
        return kExitUsage;
      }
    } else if (args[i].starts_with("--")) {
      return kExitUsage;
    } else {
      calls.push_back(args[i]);
    }
  }
  if (calls.empty()) return kExitUsage;
  if (locator.empty()) locator = loadStationIdentity("./config.ini").locator;
  const std::optional<GeoPoint> home = locatorCentre(locator);
  const std::shared_ptr<const CountryBook> book = bookOrSay();
  if (!book) return kExitFailed;
  int status = kExitOk;
  for (const std::string& call : calls) {
    if (!isCallsign(call)) {
      printCliError(kCommand, cliText(CliText::NotACallsign, {call}));
      status = kExitFailed;
      continue;
    }
    std::printf("%s\n", whoLine(*book, call, home).c_str());
  }
  return status;
}

}  // namespace jurnal::cli
