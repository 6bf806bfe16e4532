// Section "Storage" of the settings file and the shape of a server's URI.
#include "core/settings/storagesettings.h"

#include <cstddef>

#include "core/settings/profile.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Every '%' of `part` opens two hex digits other than "00" (libpq refuses a NUL).
Result checkEscapes(std::string_view part) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (part[i] != '%') continue;
    const std::string_view escape = part.substr(i, 3);
    if (escape.size() < 3 || !isHexDigit(escape[1]) || !isHexDigit(escape[2]) || escape == "%00")
      return Result(MessageCode::ServerUriBadEscape, {std::string(escape)});
    i += 2;
  }
  return Result();
}

Result checkPort(std::string_view port) {
  bool digits = !port.empty() && port.size() <= 5;
  long value = 0;
  for (const char c : port) {
    digits = digits && c >= '0' && c <= '9';
    if (digits) value = value * 10 + (c - '0');
  }
  if (!digits || value < 1 || value > 65535)
    return Result(MessageCode::ServerUriBadPort, {std::string(port)});
  return Result();
}

// One host of the list: a name, an IPv4 address, [IPv6] or a %-escaped socket folder, then
// ":port" when given. Empty means libpq's default (the local socket).
Result checkHost(std::string_view host) {
  std::string_view name = host;
  std::string_view rest;
  if (host.starts_with('[')) {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos)
      return Result(MessageCode::ServerUriBadHost, {std::string(host)});
    for (const char c : host.substr(1, close - 1))
      if (!isHexDigit(c) && c != ':' && c != '.' && c != '%')
        return Result(MessageCode::ServerUriBadHost, {std::string(host)});
    name = {};
    rest = host.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':'))
      return Result(MessageCode::ServerUriBadHost, {std::string(host)});
  } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    rest = host.substr(colon);
  }
  for (const char c : name)
    if (!isAsciiAlnum(c) && c != '-' && c != '.' && c != '_' && c != '%')
      return Result(MessageCode::ServerUriBadHost, {std::string(host)});
  if (Result escapes = checkEscapes(host); !escapes) return escapes;
  if (!rest.empty()) return checkPort(rest.substr(1));
  return Result();
}

// "name=value&..." after '?'.
Result checkParameters(std::string_view query) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    if (eq == 0 || eq == std::string_view::npos)
      return Result(MessageCode::ServerUriBadParameter, {std::string(pair)});
    if (Result escapes = checkEscapes(pair); !escapes) return escapes;
  }
  return Result();
}

// A password in the user part ("user:password@") or among the parameters.
bool carriesPassword(std::string_view user, std::string_view query) {
  if (user.find(':') != std::string_view::npos) return true;
  const std::string_view name = "password=";
  for (std::size_t at = query.find(name); at != std::string_view::npos;
       at = query.find(name, at + 1))
    if (at == 0 || query[at - 1] == '&') return true;
  return false;
}

}  // namespace

StorageSettings loadStorageSettings(const std::string& iniPath) {
  StorageSettings s;
  s.server = std::string(trimBlanks(getProfileString(iniPath, kStorageSection, "Server")));
  return s;
}

bool saveStorageSettings(const std::string& iniPath, const StorageSettings& settings) {
  return writeProfileString(iniPath, kStorageSection, "Server", settings.server);
}

Result checkServerUri(std::string_view uri) {
  uri = trimBlanks(uri);
  if (uri.empty()) return Result();
  std::string_view rest;
  bool known = false;
  for (const std::string_view scheme : kSchemes) {
    if (!uri.starts_with(scheme)) continue;
    known = true;
    rest = uri.substr(scheme.size());
  }
  if (!known) return Result(MessageCode::ServerUriNoScheme);

  // postgresql://[user@]hosts[/database][?parameters]
  const std::size_t mark = rest.find('?');
  const std::string_view query = mark == std::string_view::npos ? "" : rest.substr(mark + 1);
  rest = rest.substr(0, mark);
  const std::size_t slash = rest.find('/');
  const std::string_view database = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
  std::string_view hosts = rest.substr(0, slash);
  const std::size_t at = hosts.find('@');
  const std::string_view user = at == std::string_view::npos ? "" : hosts.substr(0, at);
  if (at != std::string_view::npos) hosts = hosts.substr(at + 1);

  if (carriesPassword(user, query)) return Result(MessageCode::ServerUriHasPassword);
  for (const char c : uri)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f')
      return Result(MessageCode::ServerUriBadCharacter);
  for (const std::string_view part : {user, database})
    if (Result escapes = checkEscapes(part); !escapes) return escapes;
  while (true) {
    const std::size_t comma = hosts.find(',');
    if (Result host = checkHost(hosts.substr(0, comma)); !host) return host;
    if (comma == std::string_view::npos) break;
    hosts = hosts.substr(comma + 1);
  }
  return checkParameters(query);
}

}  // namespace jurnal
