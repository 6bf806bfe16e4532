// Taking a callsign apart, and the WPX prefix by the contest's rules.
#include "core/knowledge/callsignshape.h"

#include <array>
#include <cstddef>

#include "core/knowledge/countrybook.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

constexpr std::size_t kMaxParts = 6;

bool isLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Suffixes that leave the entity and the WPX prefix as they are: portable, mobile, low power,
// alternative location, holiday, lighthouse, beacon, repeater.
bool isModifier(std::string_view part) {
  static constexpr std::array<std::string_view, 8> kModifiers = {"P", "M",  "QRP", "A",
                                                                 "J", "LH", "B",   "R"};
  for (std::string_view m : kModifiers)
    if (part == m) return true;
  return false;
}

bool isMaritime(std::string_view part) {
  return part == "MM" || part == "AM";
}

// Letters after the last digit: a whole call has a suffix ("W1AW": 2), a prefix mostly none.
std::size_t lettersAfterDigit(std::string_view part) {
  const std::size_t digit = part.find_last_of("0123456789");
  return digit == std::string_view::npos ? part.size() : part.size() - digit - 1;
}

// Of two calls, whether `a` rather than `b` is the prefix the station works from: the shorter
// one; of two as long, the one that looks less like a whole call.
bool isDesignatorOf(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return lettersAfterDigit(a) <= lettersAfterDigit(b);
}

// The prefix part of one call: up to its last digit (LY1000A → LY1000); a call without a digit
// gets a zero after its first two letters (XEFTJW → XE0, PA → PA0).
std::string prefixOfPart(std::string_view part) {
  const std::size_t digit = part.find_last_of("0123456789");
  if (digit == std::string_view::npos) return std::string(part.substr(0, 2)) + '0';
  return std::string(part.substr(0, digit + 1));
}

}  // namespace

bool shapeCallsign(std::string_view text, bool needDigit, CallsignShape& out) {
  out = CallsignShape();
  text = trimBlanks(text);
  if (text.empty() || text.size() > kMaxCallsignText) return false;
  bool letter = false;
  bool digit = false;
  out.whole.reserve(text.size());
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!isLetter(c) && !isDigit(c) && c != '/') return false;
    out.whole += c;
  }
  std::array<std::string_view, kMaxParts> calls{};
  std::size_t callCount = 0;
  const std::string_view whole = out.whole;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('/', start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view part = whole.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part.size() >= kMaxCallsignPart) return false;
    const bool dropped = isModifier(part) || isMaritime(part);
    out.maritime = out.maritime || isMaritime(part);
    if (!dropped) {
      if (!out.withoutModifiers.empty()) out.withoutModifiers += '/';
      out.withoutModifiers += part;
    }
    if (dropped) continue;
    if (part.size() == 1 && isDigit(part[0])) {
      out.areaDigit = part[0];
      digit = true;
      continue;
    }
    if (callCount == kMaxParts) return false;
    calls[callCount++] = part;
    for (char c : part) {
      letter = letter || isLetter(c);
      digit = digit || isDigit(c);
    }
  }
  if (callCount == 0 || !letter || (needDigit && !digit)) return false;
  // The home call is the longest part; of the others, the prefix is the one isDesignatorOf picks.
  std::size_t home = 0;
  for (std::size_t i = 1; i < callCount; ++i)
    if (calls[i].size() > calls[home].size()) home = i;
  if (callCount == 2 && isDesignatorOf(calls[1 - home], calls[home]) == false) home = 1 - home;
  std::size_t designator = kMaxParts;
  for (std::size_t i = 0; i < callCount; ++i) {
    if (i == home) continue;
    if (designator == kMaxParts || calls[i].size() < calls[designator].size()) designator = i;
  }
  out.home = calls[home];
  if (designator != kMaxParts) out.designator = calls[designator];
  return true;
}

std::string wpxOfShape(const CallsignShape& shape) {
  if (!shape.designator.empty()) return prefixOfPart(shape.designator);
  std::string prefix = prefixOfPart(shape.home);
  if (shape.areaDigit != 0) {
    while (!prefix.empty() && isDigit(prefix.back())) prefix.pop_back();
    prefix += shape.areaDigit;
  }
  return prefix;
}

std::string wpxPrefix(std::string_view call) {
  CallsignShape shape;
  if (!shapeCallsign(call, false, shape)) return {};
  return wpxOfShape(shape);
}

bool isCallsign(std::string_view text) {
  CallsignShape shape;
  return shapeCallsign(text, true, shape);
}

}  // namespace jurnal
