// The patterns of a node's lines: tokens split at blanks, checked one by one, no column counted.
#include "core/cluster/clusterline.h"

#include <array>
#include <cctype>
#include <vector>

#include "core/knowledge/callsignshape.h"
#include "core/knowledge/locator.h"
#include "core/text/asciitext.h"
#include "core/text/utf8check.h"
#include "core/text/win1251.h"

namespace jurnal {

namespace {

struct Token {
  std::size_t begin, end;  // byte offsets in the line
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

std::vector<Token> tokensOf(std::string_view line, std::size_t from) {
  std::vector<Token> out;
  std::size_t i = from;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t begin = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    out.push_back({begin, i});
  }
  return out;
}

std::string_view textOf(std::string_view line, Token t) {
  return line.substr(t.begin, t.end - t.begin);
}

// A frequency in kHz: digits with at most one decimal point, above 0 and up to kMaxSpotKhz.
bool readKhz(std::string_view text, double& khz) {
  if (text.empty() || text.size() > 12) return false;
  double whole = 0, fraction = 0, scale = 1;
  bool point = false, digit = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (isDigit(c)) {
      digit = true;
      if (point) {
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  khz = whole + fraction;
  return digit && khz > 0 && khz <= kMaxSpotKhz;
}

// "HHMMZ" with a real hour and minute.
bool readTime(std::string_view text, int& hhmm) {
  if (text.size() != 5 || (text[4] != 'Z' && text[4] != 'z')) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!isDigit(text[i])) return false;
  }
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[2] - '0') * 10 + (text[3] - '0');
  if (hours > 23 || minutes > 59) return false;
  hhmm = hours * 100 + minutes;
  return true;
}

// "d-Mon-yyyy" (day of one or two digits, the month's English abbreviation in any case).
bool readDate(std::string_view text, ClusterSpot& spot) {
  static constexpr std::array<std::string_view, 12> kMonths{
      "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::size_t dash = text.find('-');
  if (dash != 1 && dash != 2) return false;
  if (text.size() != dash + 9 || text[dash + 4] != '-') return false;
  int day = 0;
  for (std::size_t i = 0; i < dash; ++i) {
    if (!isDigit(text[i])) return false;
    day = day * 10 + (text[i] - '0');
  }
  int year = 0;
  for (std::size_t i = dash + 5; i < text.size(); ++i) {
    if (!isDigit(text[i])) return false;
    year = year * 10 + (text[i] - '0');
  }
  const std::string month = upperAscii(text.substr(dash + 1, 3));
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (month == kMonths[m] && day >= 1 && day <= 31) {
      spot.day = day;
      spot.month = static_cast<int>(m) + 1;
      spot.year = year;
      return true;
    }
  }
  return false;
}

// The callsign of a spotted station; false when the token is no callsign.
bool readCall(std::string_view text, std::string& call) {
  CallsignShape shape;
  if (!shapeCallsign(text, false, shape)) return false;
  call = shape.whole;
  return true;
}

// A spotter as a node writes it: a callsign with the node's "-#", "-2" suffixes.
bool readSpotter(std::string_view text, std::string& spotter) {
  if (text.empty() || text.size() > kMaxCallsignText) return false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || !(std::isalnum(u) || c == '/' || c == '-' || c == '#')) return false;
  }
  spotter = upperAscii(text);
  const std::size_t dash = spotter.find('-');
  CallsignShape shape;
  return shapeCallsign(std::string_view(spotter).substr(0, dash), false, shape);
}

// The comment between two offsets as UTF-8: blanks at either end removed, control characters
// turned into blanks, bytes that are no UTF-8 read as Windows-1251.
std::string commentOf(std::string_view line, std::size_t begin, std::size_t end) {
  std::string_view raw = begin < end ? line.substr(begin, end - begin) : std::string_view();
  while (!raw.empty() && isBlank(raw.front())) raw.remove_prefix(1);
  while (!raw.empty() && isBlank(raw.back())) raw.remove_suffix(1);
  std::string text(raw);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  Utf8Check check;
  if (check.feed(text) && check.finish()) return text;
  return cp1251ToUtf8(text);
}

bool readSpot(std::string_view line, std::size_t from, ClusterSpot& spot) {
  const std::size_t colon = line.find(':', from);
  if (colon == std::string_view::npos) return false;
  std::string_view spotter = line.substr(from, colon - from);
  while (!spotter.empty() && isBlank(spotter.front())) spotter.remove_prefix(1);
  while (!spotter.empty() && isBlank(spotter.back())) spotter.remove_suffix(1);
  if (!readSpotter(spotter, spot.spotter)) return false;
  const std::vector<Token> t = tokensOf(line, colon + 1);
  if (t.size() < 3) return false;
  if (!readKhz(textOf(line, t[0]), spot.khz)) return false;
  spot.khzText = std::string(textOf(line, t[0]));
  if (!readCall(textOf(line, t[1]), spot.dxCall)) return false;
  std::size_t last = t.size() - 1;
  spot.locator.clear();
  if (last > 2 && isLocator(textOf(line, t[last])) &&
      readTime(textOf(line, t[last - 1]), spot.hhmm)) {
    spot.locator = upperAscii(textOf(line, t[last]));
    --last;
  } else if (!readTime(textOf(line, t[last]), spot.hhmm)) {
    return false;
  }
  spot.comment = commentOf(line, t[1].end, t[last].begin);
  spot.day = spot.month = spot.year = 0;
  return true;
}

bool readShowDx(std::string_view line, ClusterSpot& spot) {
  const std::vector<Token> t = tokensOf(line, 0);
  if (t.size() < 5) return false;
  if (!readKhz(textOf(line, t[0]), spot.khz)) return false;
  spot.khzText = std::string(textOf(line, t[0]));
  if (!readCall(textOf(line, t[1]), spot.dxCall)) return false;
  if (!readDate(textOf(line, t[2]), spot)) return false;
  if (!readTime(textOf(line, t[3]), spot.hhmm)) return false;
  const std::string_view last = textOf(line, t.back());
  if (last.size() < 3 || last.front() != '<' || last.back() != '>') return false;
  if (!readSpotter(last.substr(1, last.size() - 2), spot.spotter)) return false;
  spot.comment = commentOf(line, t[3].end, t.back().begin);
  spot.locator.clear();
  return true;
}

}  // namespace

std::string ClusterSpot::spotterCall() const {
  return spotter.substr(0, spotter.find('-'));
}

ClusterLineKind parseClusterLine(std::string_view line, ClusterSpot& spot) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
  if (startsWithNoCase(line, "DX DE ")) {
    return readSpot(line, 6, spot) ? ClusterLineKind::Spot : ClusterLineKind::Other;
  }
  if (startsWithNoCase(line, "WWV DE ")) return ClusterLineKind::Wwv;
  if (startsWithNoCase(line, "WCY DE ")) return ClusterLineKind::Wcy;
  if (startsWithNoCase(line, "TO ALL DE ") || startsWithNoCase(line, "TO LOCAL DE ")) {
    return ClusterLineKind::Announce;
  }
  if (!line.empty() && isDigit(line.front()) && readShowDx(line, spot)) {
    return ClusterLineKind::ShowDx;
  }
  return ClusterLineKind::Other;
}

}  // namespace jurnal
