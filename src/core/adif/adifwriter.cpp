// ADI tags and ADX elements.
#include "core/adif/adifwriter.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "core/adif/adifcontact.h"

namespace jurnal {
namespace {

constexpr std::string_view kAdifVersion = "3.1.7";

void appendTag(std::string& out, std::string_view name, std::string_view value, char type) {
  // "<" name ":" length [":" type] ">" value, written in place.
  const std::size_t at = out.size();
  // Reserves room for the tag's fixed bytes. '<', ':', up to 20 length digits, ':', the type and
  // '>' take at most 25 bytes, so 28 is enough; the spare bytes are cut off at the end.
  out.resize(at + name.size() + value.size() + 28);
  char* o = out.data() + at;
  *o++ = '<';
  o = std::copy(name.begin(), name.end(), o);
  *o++ = ':';
  // The length counts bytes, not characters, so a two-byte UTF-8 letter adds 2.
  o = std::to_chars(o, o + 20, value.size()).ptr;
  if (type) {
    *o++ = ':';
    *o++ = type;
  }
  *o++ = '>';
  o = std::copy(value.begin(), value.end(), o);
  // Shrinks the string to what was written. For example, CALL with EA1ABC leaves exactly
  // <CALL:6>EA1ABC.
  out.resize(static_cast<std::size_t>(o - out.data()));
}

// XML text: markup characters as entities, CR kept as a reference (a parser would turn a bare
// CR into LF), other control characters, which XML 1.0 cannot carry, as blanks.
void appendXmlText(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\t':
        out += "&#9;";
        break;
      default:
        // Bytes of 0x80 and above compare as not below 0x20 after the cast and are copied
        // unchanged, which keeps UTF-8 sequences whole.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
}

// Element names are limited to ASCII letters, digits and underscore, not starting with a digit.
// Any other field name is written as USERDEF with the name in an attribute.
bool isXmlName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void appendAdiHeader(std::string& out, const AdifHeader& h) {
  // Free text first (a header must not begin with '<'), ASCII as the rest of the file.
  out += "ADIF export of Jurnal operatora\r\n";
  appendTag(out, "ADIF_VER", kAdifVersion, 0);
  out += "\r\n";
  appendTag(out, "PROGRAMID", kAdifProgramId, 0);
  out += "\r\n";
  appendTag(out, "PROGRAMVERSION", h.programVersion, 0);
  out += "\r\n";
  appendTag(out, "CREATED_TIMESTAMP", h.createdTimestamp, 0);
  out += "\r\n<EOH>";
}

void appendAdiRecord(std::string& out, const AdifRecord& record) {
  for (const AdifField& f : record) appendTag(out, f.name, f.value, f.type);
  out += "<EOR>";
}

void appendAdxHeader(std::string& out, const AdifHeader& h) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ADX>\r\n<HEADER>\r\n";
  out += "<ADIF_VER>";
  // The version and program id are constants written without escaping, while the header's other
  // values pass through appendXmlText.
  out += kAdifVersion;
  out += "</ADIF_VER>\r\n<PROGRAMID>";
  out += kAdifProgramId;
  out += "</PROGRAMID>\r\n<PROGRAMVERSION>";
  appendXmlText(out, h.programVersion);
  out += "</PROGRAMVERSION>\r\n<CREATED_TIMESTAMP>";
  appendXmlText(out, h.createdTimestamp);
  out += "</CREATED_TIMESTAMP>\r\n</HEADER>\r\n<RECORDS>";
}

void appendAdxRecord(std::string& out, const AdifRecord& record) {
  out += "<RECORD>";
  for (const AdifField& f : record) {
    const std::string_view name = f.name;
    // The program id ends at the first '_' after APP_, so APP_JURNAL_DIPLOM splits at 10 into
    // JURNAL and DIPLOM. APP__X has no program id and APP_X_ has no field name, so both fall
    // through to the plain element.
    const std::size_t split = name.size() > 4 ? name.find('_', 4) : std::string_view::npos;
    if (name.substr(0, 4) == "APP_" && split != std::string_view::npos && split > 4 &&
        split + 1 < name.size()) {
      out += "<APP PROGRAMID=\"";
      appendXmlText(out, name.substr(4, split - 4));
      out += "\" FIELDNAME=\"";
      appendXmlText(out, name.substr(split + 1));
      out += "\" TYPE=\"";
      // The TYPE attribute is always written, with S when the field has no type indicator.
      out += f.type ? f.type : 'S';
      out += "\">";
      appendXmlText(out, f.value);
      out += "</APP>";
    } else if (isXmlName(name)) {
      out += '<';
      out += name;
      out += '>';
      appendXmlText(out, f.value);
      out += "</";
      out += name;
      out += '>';
    } else {
      out += "<USERDEF FIELDNAME=\"";
      appendXmlText(out, name);
      out += "\">";
      appendXmlText(out, f.value);
      out += "</USERDEF>";
    }
  }
  out += "</RECORD>";
}

void appendAdxTrailer(std::string& out) {
  out += "</RECORDS>\r\n</ADX>";
}

std::string adifTimestampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r is the POSIX reentrant form. strftime writes 15 characters plus the terminator, well
  // within buf.
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d %H%M%S", &utc);
  return buf;
}

}  // namespace jurnal
