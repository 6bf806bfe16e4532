// Reading the country file: both layouts, every field checked.
#include "core/knowledge/countryfilereader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "core/knowledge/entitytable.h"

namespace jurnal {
namespace {

constexpr std::size_t kMaxName = 64;         // longest entity name taken
constexpr std::size_t kMaxToken = 40;        // longest prefix or whole call with its overrides
constexpr std::size_t kMaxCall = 20;         // longest prefix or whole call itself
constexpr std::size_t kShownBytes = 24;      // the most of a faulty text a message quotes
constexpr std::size_t kCsvFields = 10;
constexpr std::size_t kDatFields = 8;
// A whole-call alias of "=VER" followed by eight digits is taken as the file's version entry, not
// as a call (see addAlias).
constexpr std::string_view kVersionTag = "VER";

constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU",
                                                         "NA", "OC", "SA"};

// CR and LF count as blanks, so trimming a row also removes the CR of a CR LF line end.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A faulty text as a message may quote it: cut short, every byte outside printable ASCII a '?'.
std::string shown(std::string_view text) {
  // Example: a 30-byte text gives its first 24 bytes, each control or non-ASCII byte as '?',
  // followed by "...".
  std::string out;
  for (char c : text.substr(0, kShownBytes))
    out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > kShownBytes) out += "...";
  return out;
}

// The file is Windows/Latin text: a name's upper half becomes UTF-8 (Latin-1 code points).
std::string latinToUtf8(std::string_view text) {
  // Each byte of 0x80 and above becomes two UTF-8 bytes, 0xC0|(b>>6) then 0x80|(b&0x3F): 0xE9
  // gives 0xC3 0xA9.
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

// Control bytes other than blanks and line ends: a binary file, not text.
bool hasControlBytes(std::string_view text) {
  // Tab, CR and LF pass; every other byte below 0x20, and 0x7F, marks the text as binary.
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !isBlank(c)) || byte == 0x7f) return true;
  }
  return false;
}

bool isContinent(std::string_view text) {
  for (std::string_view c : kContinents)
    if (text == c) return true;
  return false;
}

bool parseNumber(std::string_view text, double& value) {
  // A leading '+' is dropped because std::from_chars accepts no plus sign. The whole trimmed text
  // must be consumed, so "12x" fails. The isfinite test refuses "inf" and "nan", which from_chars
  // would otherwise read.
  text = trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool inRange(std::string_view text, double low, double high, double& value) {
  return parseNumber(text, value) && value >= low && value <= high;
}

// Used for zones and DXCC numbers, so "5.5" is refused where a whole number is needed.
bool isWholeNumber(double value) { return value == std::floor(value); }

// `text` split at `separator`, at most `most` + 1 pieces (one more says there were too many).
std::size_t splitFields(std::string_view text, char separator, std::string_view* fields,
                        std::size_t most) {
  // Stops after `most` + 1 pieces; the last piece then ends at the next separator and the rest is
  // ignored, so `fields` must hold `most` + 1 entries. With ',' and most 10, a row of exactly ten
  // fields gives 10, and eleven or more give 11.
  std::size_t count = 0;
  while (count <= most) {
    const std::size_t at = text.find(separator);
    fields[count++] = text.substr(0, at);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return count;
}

// Counts the '\n' bytes from the start of `text` up to `at`, starting from `firstLine`.
int lineOf(std::string_view text, const char* at, int firstLine) {
  int line = firstLine;
  for (const char* p = text.data(); p < at; ++p)
    if (*p == '\n') ++line;
  return line;
}

}  // namespace

Result CountryFileReader::read(std::string_view text, const std::string& name) {
  // Kept for lineFault, which names the file in every line fault.
  m_name = name;
  // Checked before any parsing; the message gives the limit in MiB (8).
  if (text.size() > CountryBook::kMaxFileBytes)
    return Result(MessageCode::CountryFileTooLarge,
                  {name, std::to_string(CountryBook::kMaxFileBytes >> 20)});
  // The layout shows in the first line that is not blank.
  std::string_view first = text;
  while (!first.empty() && isBlank(first.front())) first.remove_prefix(1);
  first = first.substr(0, first.find('\n'));
  // A first line with control bytes is neither layout.
  if (hasControlBytes(first)) return Result(MessageCode::CountryFileForeign, {name});
  // Eleven slots serve both tests: the csv split needs up to 11 and the dat split up to 9.
  std::array<std::string_view, kCsvFields + 1> fields{};
  Result result;
  // The cty.dat header is eight ':'-separated fields ending with ':', so it splits into nine
  // pieces with a blank ninth. The csv test needs exactly ten ','-separated fields, the last
  // ending with ';'.
  if (splitFields(first, ':', fields.data(), kDatFields) == kDatFields + 1 &&
      trim(fields[kDatFields]).empty()) {
    result = readDat(text);
  } else if (splitFields(first, ',', fields.data(), kCsvFields) == kCsvFields &&
             trim(fields[kCsvFields - 1]).ends_with(';')) {
    result = readCsv(text);
  } else {
    return Result(MessageCode::CountryFileForeign, {name});
  }
  // A file that parses but gives no entity is treated as a failure.
  if (result && m_entities.empty()) result = Result(MessageCode::CountryFileNoEntities, {name});
  // On any failure every table is emptied, so the caller never sees half a file.
  if (!result) {
    m_entities.clear();
    m_tables = std::make_shared<CountryTables>();
    m_version.clear();
  }
  return result;
}

// Wraps the inner reason's text with the file name and line number.
Result CountryFileReader::lineFault(int line, const Result& why) const {
  return Result(MessageCode::CountryFileBadLine, {m_name, std::to_string(line), why.text()});
}

Result CountryFileReader::readCsv(std::string_view text) {
  int line = 0;
  while (!text.empty()) {
    // Blank lines are counted too, so the numbers match the file's own lines.
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Control bytes are tested before trimming, so a stray byte at either end of a row is still
    // caught.
    if (hasControlBytes(row)) return lineFault(line, Result(MessageCode::CountryBadText));
    row = trim(row);
    if (row.empty()) continue;
    std::array<std::string_view, kCsvFields + 1> f{};
    const std::size_t count = splitFields(row, ',', f.data(), kCsvFields);
    // Eleven pieces means more than ten fields, reported as "> 10".
    if (count != kCsvFields)
      return lineFault(line, Result(MessageCode::CountryFieldCount,
                                    {count > kCsvFields ? "> 10" : std::to_string(count), "10"}));
    std::string_view aliases = trim(f[9]);
    // The tenth field holds the blank-separated aliases and must end with ';', which is removed.
    if (!aliases.ends_with(';')) return lineFault(line, Result(MessageCode::CountryNoPrefixes));
    aliases.remove_suffix(1);
    // The line where the aliases start, used to number faults inside them; in csv it is the
    // entity's own line.
    m_line = line;
    // The ten csv fields go into the entity slots in file order; readDat fills the same slots from
    // a different order.
    const RawEntity raw{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], aliases, line};
    if (Result r = addEntity(raw, true); !r) return r;
  }
  return {};
}

// An entity is a header line followed by its aliases, which may span several lines up to a ';'.
Result CountryFileReader::readDat(std::string_view text) {
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    const std::string_view header = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (hasControlBytes(header)) return lineFault(line, Result(MessageCode::CountryBadText));
    if (trim(header).empty()) continue;
    std::array<std::string_view, kDatFields + 1> f{};
    const std::size_t count = splitFields(header, ':', f.data(), kDatFields);
    // count - 1 is the number of ':'-terminated fields actually found.
    if (count != kDatFields + 1 || !trim(f[kDatFields]).empty())
      return lineFault(line, Result(MessageCode::CountryFieldCount,
                                    {std::to_string(count - 1), std::to_string(kDatFields)}));
    // The prefixes run over the next lines up to the ';'.
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos)
      return lineFault(line, Result(MessageCode::CountryNoPrefixes));
    const std::string_view aliases = text.substr(0, semicolon);
    // Line ends inside the aliases are blanks and pass; a fault is reported on the line of the
    // closing ';'.
    if (hasControlBytes(aliases))
      return lineFault(lineOf(aliases, aliases.data() + aliases.size(), line + 1),
                       Result(MessageCode::CountryBadText));
    // The aliases begin on the line after the header.
    m_line = line + 1;
    // cty.dat has no DXCC field, so that slot stays empty; the other header fields are reordered
    // into the csv layout's slots.
    const RawEntity raw{f[7], f[0], {}, f[3], f[1], f[2], f[4], f[5], f[6], aliases, line};
    if (Result r = addEntity(raw, false); !r) return r;
    // The rest of the ';' line holds nothing.
    const std::size_t lineEnd = text.find('\n', semicolon);
    const std::string_view rest =
        text.substr(semicolon + 1, lineEnd == std::string_view::npos ? lineEnd
                                                                     : lineEnd - semicolon - 1);
    line = lineOf(aliases, aliases.data() + aliases.size(), line + 1);
    // Only blanks may follow the ';' on its line.
    if (!trim(rest).empty())
      return lineFault(line, Result(MessageCode::CountryBadPrefix, {shown(trim(rest))}));
    text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
  }
  return {};
}

// A fault names the field by its csv field number and quotes the faulty text.
Result CountryFileReader::numberField(std::string_view fieldName, std::string_view text,
                                      double low, double high, double& value) const {
  if (inRange(text, low, high, value)) return {};
  return Result(MessageCode::CountryBadNumber, {std::string(fieldName), shown(trim(text))});
}

Result CountryFileReader::addEntity(const RawEntity& raw, bool withDxcc) {
  // Field numbers as the csv layout counts them; cty.dat's faults name the same fields.
  CountryEntity entity;
  std::string_view prefix = trim(raw.prefix);
  // A leading '*' marks a starred entity and is not kept in the prefix.
  entity.starred = prefix.starts_with('*');
  if (entity.starred) prefix.remove_prefix(1);
  // The prefix must be 1 to 20 characters of letters, digits and '/'.
  if (prefix.empty() || prefix.size() > kMaxCall)
    return lineFault(raw.line, Result(MessageCode::CountryBadPrefix, {shown(raw.prefix)}));
  for (char c : prefix) {
    const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '/';
    if (!fits)
      return lineFault(raw.line, Result(MessageCode::CountryBadPrefix, {shown(raw.prefix)}));
  }
  entity.prefix = prefix;
  const std::string_view name = trim(raw.name);
  if (name.empty() || name.size() > kMaxName)
    return lineFault(raw.line, Result(MessageCode::CountryBadNumber, {"2", shown(raw.name)}));
  entity.name = latinToUtf8(name);
  double value = 0;
  if (withDxcc) {
    // A DXCC number in range but with a fraction gets its own fault; an out-of-range or unreadable
    // one passes numberField's fault on.
    if (Result r = numberField("3", raw.dxcc, 1, 999, value); !r || !isWholeNumber(value))
      return lineFault(raw.line, r ? Result(MessageCode::CountryBadNumber, {"3", shown(raw.dxcc)})
                                   : r);
    entity.dxcc = static_cast<int>(value);
  } else {
    // Without a DXCC field, the number is looked up from the primary prefix and star.
    entity.dxcc = dxccOfPrimaryPrefix(entity.prefix, entity.starred);
  }
  entity.continent = trim(raw.continent);
  if (!isContinent(entity.continent))
    return lineFault(raw.line,
                     Result(MessageCode::CountryBadContinent, {shown(trim(raw.continent))}));
  const struct {
    const char* field;
    std::string_view text;
    double low, high;
    bool whole;
  } numbers[] = {{"5", raw.cq, 1, 40, true},          {"6", raw.itu, 1, 90, true},
                 {"7", raw.latitude, -90, 90, false}, {"8", raw.longitude, -180, 180, false},
                 {"9", raw.offset, -15, 15, false}};
  double values[std::size(numbers)] = {};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    Result r = numberField(numbers[i].field, numbers[i].text, numbers[i].low, numbers[i].high,
                           values[i]);
    if (r && numbers[i].whole && !isWholeNumber(values[i]))
      r = Result(MessageCode::CountryBadNumber, {numbers[i].field, shown(trim(numbers[i].text))});
    if (!r) return lineFault(raw.line, r);
  }
  entity.cqZone = static_cast<int>(values[0]);
  entity.ituZone = static_cast<int>(values[1]);
  entity.latitude = values[2];
  // The file writes longitude west positive and the UTC offset inverted, so both are negated: a
  // file longitude of 74 is stored as -74.
  entity.longitude = -values[3];
  entity.utcOffset = -values[4];

  // The defaults every alias of this entity starts from. Its index is taken before push_back, so
  // it is the entity's position in m_entities.
  CountryPlace base;
  base.entity = static_cast<int>(m_entities.size());
  base.cqZone = entity.cqZone;
  base.ituZone = entity.ituZone;
  base.continent[0] = entity.continent[0];
  base.continent[1] = entity.continent[1];
  base.latitude = static_cast<float>(entity.latitude);
  base.longitude = static_cast<float>(entity.longitude);
  base.utcOffset = static_cast<float>(entity.utcOffset);
  m_entities.push_back(std::move(entity));

  // Prefixes are separated by blanks (csv) or commas and line ends (dat).
  std::string_view aliases = raw.aliases;
  while (!aliases.empty()) {
    std::size_t end = 0;
    while (end < aliases.size() && !isBlank(aliases[end]) && aliases[end] != ',') ++end;
    const std::string_view token = aliases.substr(0, end);
    if (!token.empty()) {
      if (Result r = addAlias(token, base); !r)
        return lineFault(lineOf(raw.aliases, token.data(), m_line), r);
    }
    aliases.remove_prefix(end < aliases.size() ? end + 1 : end);
  }
  return {};
}

Result CountryFileReader::addAlias(std::string_view token, const CountryPlace& base) {
  const Result bad(MessageCode::CountryBadPrefix, {shown(token)});
  if (token.size() > kMaxToken) return bad;
  // '=' marks a whole call, which alone may contain '/'; a plain token is a prefix.
  const bool whole = token.starts_with('=');
  std::string_view rest = whole ? token.substr(1) : token;
  std::string call;
  // The call runs up to the first override bracket; lower case is raised to upper case.
  while (!rest.empty() && rest.front() != '(' && rest.front() != '[' && rest.front() != '<' &&
         rest.front() != '{' && rest.front() != '~') {
    char c = rest.front();
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (whole && c == '/'))) return bad;
    call += c;
    rest.remove_prefix(1);
  }
  if (call.empty() || call.size() > kMaxCall) return bad;
  // Overrides change only this alias's copy of the entity defaults.
  CountryPlace place = base;
  // The overrides, each closed by its own bracket.
  while (!rest.empty()) {
    const char open = rest.front();
    // The bracket pairs are (), [], <>, {} and ~~; the search starts after the opening byte, so
    // '~' cannot close itself.
    const char close = open == '(' ? ')' : open == '[' ? ']' : open == '<' ? '>' : open == '{' ? '}'
                                                                                                : '~';
    const std::size_t end = rest.find(close, 1);
    if (end == std::string_view::npos) return bad;
    const std::string_view inside = rest.substr(1, end - 1);
    rest.remove_prefix(end + 1);
    double value = 0;
    if (open == '(' || open == '[') {
      // (n) is a CQ zone 1..40 and [n] an ITU zone 1..90, both whole numbers.
      if (!inRange(inside, 1, open == '(' ? 40 : 90, value) || !isWholeNumber(value)) return bad;
      (open == '(' ? place.cqZone : place.ituZone) = static_cast<int>(value);
    } else if (open == '<') {
      const std::size_t slash = inside.find('/');
      double lon = 0;
      // <lat/lon> sets a position; the longitude is negated as for the entity.
      if (slash == std::string_view::npos || !inRange(inside.substr(0, slash), -90, 90, value) ||
          !inRange(inside.substr(slash + 1), -180, 180, lon))
        return bad;
      place.latitude = static_cast<float>(value);
      place.longitude = static_cast<float>(-lon);
    } else if (open == '{') {
      if (!isContinent(inside)) return bad;
      place.continent[0] = inside[0];
      place.continent[1] = inside[1];
    } else {
      // ~n~ is a UTC offset, inverted like the entity's.
      if (!inRange(inside, -15, 15, value)) return bad;
      place.utcOffset = static_cast<float>(-value);
    }
  }
  if (whole && call.size() == kVersionTag.size() + 8 && call.starts_with(kVersionTag) &&
      call.find_first_not_of("0123456789", kVersionTag.size()) == std::string::npos) {
    // Only the first version entry is kept, and it is not stored as a call.
    if (m_version.empty()) m_version = call;
    return {};
  }
  if (whole) {
    m_tables->calls.emplace(std::move(call), place);
  } else {
    // Tracks the longest prefix stored, which bounds how long a prefix the search in CountryBook
    // tries first.
    m_tables->longestPrefix = std::max(m_tables->longestPrefix, call.size());
    m_tables->prefixes.emplace(std::move(call), place);
  }
  return {};
}

}  // namespace jurnal
