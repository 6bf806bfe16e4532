// The country book: loading the file and resolving a callsign.
#include "core/knowledge/countrybook.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/knowledge/callsignshape.h"
#include "core/knowledge/countryfilereader.h"
#include "core/knowledge/countrytables.h"

namespace jurnal {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

Result notRead(const std::string& path, int error) {
  const MessageCode reason = error == ENOENT   ? MessageCode::FileNotFound
                             : error == EACCES ? MessageCode::FileNoAccess
                             : error == EISDIR ? MessageCode::FileIsFolder
                                               : MessageCode::None;
  return Result(MessageCode::CountryFileNotRead,
                {path, reason != MessageCode::None ? messageText(reason).text
                                                   : std::string(std::strerror(error))});
}

// Reads at most `limit` + 1 bytes of `path`: one more than allowed says the file is too large.
Result readWhole(const std::string& path, std::size_t limit, std::string& text) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return notRead(path, errno);
  char buffer[1 << 16];
  while (text.size() <= limit) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (got == 0) break;
    text.append(buffer, got);
  }
  if (std::ferror(file.get())) return notRead(path, errno != 0 ? errno : EIO);
  return {};
}

const CountryPlace* findIn(const CountryTables::Map& map, std::string_view key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// KG4 with a two-letter suffix is Guantanamo Bay; KG4 with any other suffix is a call of the
// United States, whose K prefix the search then finds.
bool isKg4OfTheStates(std::string_view call, std::size_t prefixLength) {
  if (prefixLength != 3 || !call.starts_with("KG4")) return false;
  const std::string_view suffix = call.substr(3);
  return !suffix.empty() && suffix.size() != 2;
}

}  // namespace

Result CountryBook::load(const std::string& path, CountryBook& out) {
  out = CountryBook();
  std::string text;
  if (Result r = readWhole(path, kMaxFileBytes, text); !r) return r;
  return parse(text, path, out);
}

Result CountryBook::parse(std::string_view text, const std::string& name, CountryBook& out) {
  out = CountryBook();
  CountryFileReader reader;
  if (Result r = reader.read(text, name); !r) return r;
  out.m_entities = std::move(reader.entities());
  out.m_tables = reader.tables();
  out.m_version = reader.version();
  out.m_path = name;
  return {};
}

const CountryEntity* CountryBook::entityOf(const CallInfo& info) const {
  if (info.entity < 0 || static_cast<std::size_t>(info.entity) >= m_entities.size())
    return nullptr;
  return &m_entities[static_cast<std::size_t>(info.entity)];
}

namespace {

// The place of the longest prefix of `call` the file knows. `wholeCall`: `call` is a station's
// whole call (so KG4's suffix rule applies), not a prefix it signs from.
const CountryPlace* longestPrefix(const CountryTables& tables, std::string_view call,
                                  bool wholeCall) {
  for (std::size_t length = std::min(call.size(), tables.longestPrefix); length > 0; --length) {
    const CountryPlace* place = findIn(tables.prefixes, call.substr(0, length));
    if (place != nullptr && !(wholeCall && isKg4OfTheStates(call, length))) return place;
  }
  return nullptr;
}

// The call `home` moved to the call area `digit`: its last digit replaced (UA3ABC/9 → UA9ABC).
std::string movedToArea(const std::string& home, char digit) {
  std::string moved = home;
  const std::size_t at = moved.find_last_of("0123456789");
  if (at != std::string::npos) moved[at] = digit;
  return moved;
}

}  // namespace

CallInfo CountryBook::resolve(std::string_view call) const {
  CallInfo info;
  CallsignShape shape;
  if (!shapeCallsign(call, true, shape)) return info;
  info.wpx = wpxOfShape(shape);
  if (shape.maritime || !m_tables) return info;
  const CountryTables& tables = *m_tables;
  // The whole call as typed, then without its suffixes, before any rule of prefixes.
  const CountryPlace* place = findIn(tables.calls, shape.whole);
  if (place == nullptr && shape.withoutModifiers != shape.whole)
    place = findIn(tables.calls, shape.withoutModifiers);
  if (place == nullptr) {
    if (!shape.designator.empty()) {
      place = longestPrefix(tables, shape.designator, false);
    } else {
      const std::string home =
          shape.areaDigit != 0 ? movedToArea(shape.home, shape.areaDigit) : shape.home;
      place = findIn(tables.calls, home);
      if (place == nullptr) place = longestPrefix(tables, home, true);
    }
  }
  if (place == nullptr) return info;
  const CountryEntity& entity = m_entities[static_cast<std::size_t>(place->entity)];
  info.entity = place->entity;
  info.dxcc = entity.dxcc;
  info.cqZone = place->cqZone;
  info.ituZone = place->ituZone;
  info.continent.assign(place->continent, 2);
  info.latitude = place->latitude;
  info.longitude = place->longitude;
  info.utcOffset = place->utcOffset;
  return info;
}

}  // namespace jurnal
