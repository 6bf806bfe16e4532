// Fuzz target: the settings file. The input is a file's bytes followed, after NUL bytes, by a
// section name, a key and a value. Reading any file never fails; a write either succeeds and
// the value then reads back (cut to its limit, without surrounding blanks) with every earlier
// section still there in order, or is refused and leaves the file byte for byte as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/profile.h"
#include "fuzzsupport.h"

using namespace jurnal;
using jurnal::fuzz::check;

namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The next part of `rest` up to a NUL byte (or all of it).
std::string_view take(std::string_view& rest) {
  const std::size_t nul = rest.find('\0');
  const std::string_view part = rest.substr(0, nul);
  rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view file = take(rest);
  const std::string section(take(rest));
  const std::string key(take(rest));
  const std::string value(rest);

  static const std::string path = jurnal::fuzz::scratchPath("config.ini");
  jurnal::fuzz::writeBytes(path, file);
  const std::vector<std::string> before = profileSections(path);
  for (const std::string& s : before) getProfileString(path, s, key);

  if (!writeProfileString(path, section, key, value)) {
    check(jurnal::fuzz::readBytes(path) == file);
    return 0;
  }
  std::string_view expected = trimBlanks(value);
  if (value.size() > kProfileMaxValue)
    expected = trimBlanks(std::string_view(value).substr(0, kProfileMaxValue));
  check(getProfileString(path, section, key) == expected);

  // Earlier sections stay, in their order; the written one may have been added at the end.
  const std::vector<std::string> after = profileSections(path);
  check(after.size() == before.size() || after.size() == before.size() + 1);
  for (std::size_t i = 0; i < before.size(); ++i) check(after[i] == before[i]);
  return 0;
}
