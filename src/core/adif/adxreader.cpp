// The ADX reader: a small XML tokenizer over the block window, enough for the ADX layout.
#include "core/adif/adxreader.h"

#include <charconv>

#include "core/messages.h"
#include "core/text/utf8decoder.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// Text with entities and character references replaced; an unknown one stays as written.
void decodeEntities(std::string_view in, std::string& out) {
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '&') {
      out.push_back(in[i]);
      continue;
    }
    const std::size_t semi = in.find(';', i);
    if (semi == std::string_view::npos || semi - i > 12) {
      out.push_back('&');
      continue;
    }
    const std::string_view e = in.substr(i + 1, semi - i - 1);
    if (e == "lt")
      out += '<';
    else if (e == "gt")
      out += '>';
    else if (e == "amp")
      out += '&';
    else if (e == "quot")
      out += '"';
    else if (e == "apos")
      out += '\'';
    else if (e.size() > 1 && e[0] == '#') {
      const bool hex = e[1] == 'x' || e[1] == 'X';
      const std::string_view digits = e.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      const auto r =
          std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
      if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || cp == 0 ||
          cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out.push_back('&');
        continue;
      }
      appendUtf8(out, cp);
    } else {
      out.push_back('&');
      continue;
    }
    i = semi;
  }
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A name a field can have in either form: printable ASCII without blanks and , : < > { }.
bool isFieldName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c <= ' ' || c > '~' || c == ',' || c == ':' || c == '<' || c == '>' || c == '{' || c == '}')
      return false;
  return true;
}

// Name of a start or end tag's element: up to a blank, '/' or the end.
std::string_view tagName(std::string_view tag) {
  std::size_t n = 0;
  while (n < tag.size() && !isSpace(tag[n]) && tag[n] != '/') ++n;
  return tag.substr(0, n);
}

// The value of attribute `name` (any case) in a start tag, "" when absent.
std::string attribute(std::string_view tag, std::string_view name) {
  std::size_t i = tagName(tag).size();
  while (i < tag.size()) {
    while (i < tag.size() && (isSpace(tag[i]) || tag[i] == '/')) ++i;
    const std::size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !isSpace(tag[i])) ++i;
    const std::string_view attr = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (i == nameStart) ++i;
      continue;
    }
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i++];
    const std::size_t end = tag.find(quote, i);
    if (end == std::string_view::npos) return {};
    if (sameAdifName(attr, name)) {
      std::string out;
      decodeEntities(tag.substr(i, end - i), out);
      return out;
    }
    i = end + 1;
  }
  return {};
}

}  // namespace

void AdxReader::restart() {
  m_headerNotClosed = false;
  m_place = Place::Outside;
  m_depth = 0;
  m_inField = false;
}

bool AdxReader::readUntil(std::string_view end, std::string* into) {
  m_cut = false;
  const auto keep = [this, into](const char* bytes, std::size_t n) {
    if (!into) return;
    const std::size_t room = into->size() < kMaxValue ? kMaxValue - into->size() : 0;
    if (n > room) m_cut = true;
    into->append(bytes, std::min(n, room));
  };
  for (;;) {
    const std::string_view d = m_in.ahead(BlockReader::kBlock);
    const std::size_t found = d.find(end);
    if (found != std::string_view::npos) {
      keep(d.data(), found);
      m_in.skip(found + end.size());
      return true;
    }
    // Keep a tail that may hold the start of `end`, unless the input ends here.
    if (d.size() < BlockReader::kBlock || d.size() < end.size()) {
      keep(d.data(), d.size());
      m_in.skip(d.size());
      return false;
    }
    const std::size_t take = d.size() - (end.size() - 1);
    keep(d.data(), take);
    m_in.skip(take);
  }
}

void AdxReader::startField(std::string_view tag) {
  const std::string name = adifName(tagName(tag));
  m_value.clear();
  m_fieldType = 0;
  if (name == "APP") {
    m_fieldName = "APP_" + adifName(attribute(tag, "PROGRAMID")) + "_" +
                  adifName(attribute(tag, "FIELDNAME"));
    const std::string type = adifName(attribute(tag, "TYPE"));
    if (type.size() == 1 && type[0] >= 'A' && type[0] <= 'Z') m_fieldType = type[0];
  } else if (name == "USERDEF" && m_place == Place::Record) {
    m_fieldName = adifName(attribute(tag, "FIELDNAME"));
  } else {
    m_fieldName = name;
  }
  // An element whose name no field can have is passed over.
  if (!isFieldName(m_fieldName) || m_fieldName.back() == '_') m_fieldName.clear();
  m_inField = true;
}

void AdxReader::appendText(std::string_view raw, bool decode) {
  if (!m_inField || m_depth != 1) return;
  // A value the reading already cut is refused as the ADI reader refuses it.
  if (m_cut) m_refusal = MessageCode::AdifFieldTooLong;
  // Bytes to UTF-8 first: a character reference already stands for a character, not a byte.
  std::string_view text = raw;
  if (m_cp1251) {
    cp1251ToUtf8(raw, m_utf8);
    text = m_utf8;
  }
  m_scratch.clear();
  if (decode)
    decodeEntities(text, m_scratch);
  else
    m_scratch.assign(text);
  if (m_value.size() + m_scratch.size() > kMaxValue) {
    m_refusal = MessageCode::AdifFieldTooLong;
    m_value.append(m_scratch, 0, kMaxValue - m_value.size());
    return;
  }
  m_value += m_scratch;
}

void AdxReader::endField(AdifRecord& target) {
  m_inField = false;
  if (m_value.empty() || m_fieldName.empty()) return;
  if (AdifField* field = target.find(m_fieldName)) {
    field->value = m_value;
    field->type = m_fieldType;
    return;
  }
  if (target.size() >= kAdifMaxFields) {
    // The rest of the record is read past, its fields not kept: the record is refused.
    if (m_refusal.ok()) m_refusal = tooManyFields();
    return;
  }
  AdifField& field = target.append();
  field.name = m_fieldName;
  field.value = m_value;
  field.type = m_fieldType;
}

// Reads a start or end tag into m_chunk up to its '>', quotes in attributes respected; false
// when the input ends first.
bool AdxReader::readTag() {
  m_chunk.clear();
  bool closed = readUntil(">", &m_chunk);
  std::size_t quotes = 0, counted = 0;  // quotes are counted once each, however many '>'
  for (;;) {
    for (; counted < m_chunk.size(); ++counted) quotes += m_chunk[counted] == '"';
    if (!closed || quotes % 2 == 0) return closed;
    m_chunk += '>';
    closed = readUntil(">", &m_chunk);
  }
}

bool AdxReader::read(AdifRecord& record) {
  for (;;) {
    std::string_view d = m_in.ahead(16);
    if (d.empty()) {
      if (m_place == Place::Record && !record.empty() && m_in.error().ok()) {
        m_place = Place::Outside;
        m_refusal =
            m_headerNotClosed ? MessageCode::AdifHeaderNotClosed : MessageCode::AdifEndsInRecord;
        ++m_records;
        return true;
      }
      return false;
    }
    if (d[0] != '<') {
      m_chunk.clear();
      readUntil("<", &m_chunk);
      // The '<' was passed over with the text: give it back by reading the markup from here.
      appendText(m_chunk, true);
      d = "<";
    } else {
      m_in.skip(1);
    }
    d = m_in.ahead(16);
    if (d.substr(0, 3) == "!--") {
      m_in.skip(3);
      readUntil("-->", nullptr);
      continue;
    }
    if (d.substr(0, 8) == "![CDATA[") {
      m_in.skip(8);
      m_chunk.clear();
      readUntil("]]>", &m_chunk);
      appendText(m_chunk, false);
      continue;
    }
    if (!d.empty() && (d[0] == '?' || d[0] == '!')) {
      readUntil(">", nullptr);
      continue;
    }
    if (!readTag()) continue;
    const std::string_view tag = m_chunk;
    if (!tag.empty() && tag[0] == '/') {
      const std::string name = adifName(tagName(tag.substr(1)));
      if (m_place == Place::Outside) continue;
      if (m_depth > 1) {
        --m_depth;
        continue;
      }
      if (m_depth == 1) {
        m_depth = 0;
        if (m_inField) endField(m_place == Place::Header ? m_header : record);
        continue;
      }
      // The header or record itself ends.
      if (m_place == Place::Record && name == "RECORD") {
        m_place = Place::Outside;
        if (record.empty()) continue;
        if (m_headerNotClosed) m_refusal = MessageCode::AdifHeaderNotClosed;
        ++m_records;
        return true;
      }
      if (m_place == Place::Header && name == "HEADER") m_place = Place::Outside;
      continue;
    }
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    const std::string name = adifName(tagName(tag));
    if (m_place == Place::Header && name == "RECORD" && !selfClosing) {
      // A record inside the header: the header was never closed, and the file is not what it
      // seems. Its records are read and refused, each with the reason.
      m_headerNotClosed = true;
      m_place = Place::Outside;
    }
    if (m_place == Place::Outside) {
      if (name == "RECORD" && !selfClosing) {
        m_place = Place::Record;
        m_depth = 0;
        m_inField = false;
        record.clear();
        m_refusal = {};
      } else if (name == "HEADER" && !selfClosing) {
        m_place = Place::Header;
        m_depth = 0;
        m_inField = false;
        m_header.clear();
      }
      continue;
    }
    if (selfClosing) continue;
    if (m_depth == 0) startField(tag);
    ++m_depth;
  }
}

}  // namespace jurnal
