// The ADI reader: tags found in the block window, data taken by its length in bytes.
#include "core/adif/adireader.h"

#include <cstring>

#include "core/text/utf8decoder.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

constexpr std::size_t kMaxTag = 1024;  // longest tag looked at, '<' to '>'
constexpr std::size_t kLookAhead =
    256;  // bytes after a value looked at for the character-count check

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isContinuation(char c) {
  return Utf8Decoder::isContinuation(static_cast<unsigned char>(c));
}

// The bytes from `pos` up to the next '<' (or the end of what is at hand) are blanks only.
bool cleanUpToTag(std::string_view d, std::size_t pos) {
  for (; pos < d.size() && d[pos] != '<'; ++pos)
    if (!isSpace(d[pos])) return false;
  return true;
}

struct Tag {
  std::string_view name;
  bool hasLength = false;
  std::size_t length = 0;
  char type = 0;
  std::size_t size = 0;  // bytes from '<' to '>' inclusive
};

// A well-formed tag at d[0] == '<', or false.
bool parseTag(std::string_view d, Tag& tag) {
  const std::size_t close = d.find('>', 1);
  if (close == std::string_view::npos) return false;
  std::string_view inner = d.substr(1, close - 1);
  if (inner.find('<') != std::string_view::npos) return false;
  const std::size_t c1 = inner.find(':');
  tag.name = inner.substr(0, c1);
  if (tag.name.empty()) return false;
  for (char c : tag.name)
    if (c <= ' ' || c > '~' || c == ',' || c == '{' || c == '}') return false;
  tag.size = close + 1;
  tag.hasLength = false;
  tag.length = 0;
  tag.type = 0;
  if (c1 == std::string_view::npos) return true;
  std::string_view rest = inner.substr(c1 + 1);
  const std::size_t c2 = rest.find(':');
  std::string_view digits = rest.substr(0, c2);
  if (digits.empty()) return false;
  std::size_t length = 0;
  for (char c : digits) {
    if (!isDigit(c)) return false;
    // A length beyond any file's size is as good as the rest of the file.
    if (length < (std::size_t{1} << 40)) length = length * 10 + static_cast<std::size_t>(c - '0');
  }
  tag.hasLength = true;
  tag.length = length;
  if (c2 != std::string_view::npos) {
    std::string_view type = rest.substr(c2 + 1);
    if (type.find(':') != std::string_view::npos) return false;
    // A type indicator is one letter; anything else is as good as none.
    if (type.size() == 1 &&
        ((type[0] >= 'a' && type[0] <= 'z') || (type[0] >= 'A' && type[0] <= 'Z')))
      tag.type = type[0] >= 'a' ? static_cast<char>(type[0] - 32) : type[0];
  }
  return true;
}

// Drops a character cut off at the end of `raw` (a length that ends inside one).
void dropCutCharacter(std::string& raw) {
  std::size_t lead = raw.size();
  while (lead > 0 && isContinuation(raw[lead - 1]) && raw.size() - lead < 3) --lead;
  if (lead == 0) return;
  const int need = Utf8Decoder::sequenceLength(static_cast<unsigned char>(raw[lead - 1]));
  if (need > 1 && raw.size() - (lead - 1) < static_cast<std::size_t>(need)) raw.resize(lead - 1);
}

// Bytes of `count` characters of UTF-8 from the start of d, or npos when d ends first.
std::size_t bytesOfCharacters(std::string_view d, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count; ++n) {
    if (pos >= d.size()) return std::string_view::npos;
    ++pos;
    while (pos < d.size() && isContinuation(d[pos])) ++pos;
  }
  return pos;
}

}  // namespace

bool AdiReader::readValue(std::size_t length, std::string& raw) {
  raw.clear();
  const std::size_t keep = length < kMaxValue ? length : kMaxValue;
  std::string_view d = m_in.ahead(keep + kLookAhead);
  if (d.size() >= keep && keep == length) {
    std::size_t take = length;
    if (!m_cp1251) {
      const std::string_view value = d.substr(0, length);
      bool ascii = true;
      for (char c : value) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      const bool cutsCharacter = length < d.size() && isContinuation(d[length]);
      if (!ascii && (cutsCharacter || !cleanUpToTag(d, length))) {
        const std::size_t chars = bytesOfCharacters(d, length);
        if (chars != std::string_view::npos && cleanUpToTag(d, chars)) take = chars;
      }
    }
    raw.assign(d.data(), take);
    m_in.skip(take);
    if (!m_cp1251) dropCutCharacter(raw);
    return true;
  }
  // A value longer than the window, or one the end of the file cuts short: taken in pieces.
  std::size_t left = length;
  while (left > 0) {
    d = m_in.ahead(left < BlockReader::kBlock ? left : BlockReader::kBlock);
    if (d.empty()) break;
    const std::size_t n = d.size() < left ? d.size() : left;
    if (raw.size() < kMaxValue) raw.append(d.data(), std::min(n, kMaxValue - raw.size()));
    m_in.skip(n);
    left -= n;
  }
  if (left > 0) {
    m_refusal = MessageCode::AdifEndsInField;
  } else if (length > kMaxValue) {
    m_refusal = MessageCode::AdifFieldTooLong;
  }
  // Never half a character.
  if (!m_cp1251) dropCutCharacter(raw);
  return true;
}

bool AdiReader::read(AdifRecord& record) {
  for (;;) {
    std::string_view d = m_in.ahead(1);
    if (d.empty()) {
      if (record.empty() || !m_in.error().ok()) return false;
      // A last record without <EOR>.
      m_headerDone = true;
      ++m_records;
      return true;
    }
    const void* lt = std::memchr(d.data(), '<', d.size());
    if (!lt) {
      m_in.skip(d.size());
      continue;
    }
    m_in.skip(static_cast<std::size_t>(static_cast<const char*>(lt) - d.data()));
    d = m_in.ahead(kMaxTag);
    Tag tag;
    if (!parseTag(d.substr(0, kMaxTag), tag)) {
      m_in.skip(1);
      continue;
    }
    m_in.skip(tag.size);
    if (!tag.hasLength) {
      if (sameAdifName(tag.name, "EOR")) {
        m_headerDone = true;
        if (record.empty()) continue;
        ++m_records;
        return true;
      }
      if (sameAdifName(tag.name, "EOH") && !m_headerDone) {
        m_headerDone = true;
        m_header.clear();
        for (const AdifField& f : record) m_header.set(f.name, f.value, f.type);
        record.clear();
        m_refusal = {};
      }
      continue;
    }
    m_name.assign(tag.name);
    for (char& c : m_name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    readValue(tag.length, m_raw);
    if (m_raw.empty()) continue;
    AdifField* field = record.find(m_name);
    if (!field && record.size() >= kAdifMaxFields) {
      // The rest of the record is read past, its fields not kept: the record is refused.
      if (m_refusal.ok()) m_refusal = tooManyFields();
      continue;
    }
    if (!field) {
      field = &record.append();
      field->name = m_name;
    }
    field->type = tag.type;
    if (m_cp1251)
      cp1251ToUtf8(m_raw, field->value);
    else
      field->value = m_raw;
  }
}

std::vector<AdifRecord> parseAdi(std::string_view text) {
  std::vector<AdifRecord> records;
  AdiReader reader(text);
  AdifRecord record;
  while (reader.next(record)) records.push_back(record);
  return records;
}

}  // namespace jurnal
