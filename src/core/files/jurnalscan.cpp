// The key range of a walk over the contact log: bounds, prefix narrowing and the residual check,
// shared by every store's walk.
#include "core/files/jurnalscan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text/fixedtext.h"
#include "core/text/plaindecimal.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// Above every character a Windows-1251 text can hold: "p" + this bounds all texts beginning
// with "p" in the binary order of UTF-8.
constexpr std::string_view kTextCeiling = "\xF4\x8F\xBF\xBF";

// Plain decimal text has no exponent below 1e21, so no longer decades are needed.
constexpr double kLargestDecade = 1e21;

// How far below a decimal bound a double may lie and still print as that bound with
// 15 significant digits.
constexpr double kRoundingSlack = 1e-14;

bool isNumericKey(JurKey key) {
  return key == JurKey::Band;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Adds the frequency range [low, high) at `where`. Its ends are made in place, as doubles: a range
// built aside and moved in has GCC 12 warn that the string its ends could hold is uninitialised.
void addRange(std::vector<JurnalRange::Segment>& out,
              std::vector<JurnalRange::Segment>::iterator where, double low, double high) {
  JurnalRange::Segment& range = *out.emplace(where);
  range.low.emplace(std::in_place_type<double>, low);
  range.high.emplace(std::in_place_type<double>, high);
}

// Frequency ranges, ascending, that hold every value whose plain decimal text begins with
// `prefix`; the residual check then keeps exactly those.
std::vector<JurnalRange::Segment> bandSegmentsOf(const std::string& prefix) {
  using Segment = JurnalRange::Segment;
  std::vector<Segment> out;
  if (prefix.empty()) return {Segment{}};
  if (prefix[0] == '-') {
    // Negative values: the ranges of the digits, mirrored, in ascending order again.
    if (prefix.size() == 1) {  // "-": every value below zero
      out.emplace_back().high.emplace(std::in_place_type<double>, 0.0);
      return out;
    }
    for (const Segment& s : bandSegmentsOf(prefix.substr(1))) {
      if (!s.low || !s.high) return {Segment{}};
      const double lo = std::get<double>(*s.low), hi = std::get<double>(*s.high);
      addRange(out, out.begin(), -hi, std::nextafter(-lo, 1.0));
    }
    return out;
  }
  if (prefix.find_first_of("eE+") != std::string::npos) return {Segment{}};  // exponent form
  const auto dot = prefix.find('.');
  if (allDigits(prefix) && prefix[0] != '0') {
    // "7": 7 <= f < 8, 70 <= f < 80, 700 <= f < 800 ... ascending and disjoint.
    const double base = std::strtod(prefix.c_str(), nullptr);
    for (double scale = 1; base * scale < kLargestDecade; scale *= 10)
      addRange(out, out.end(), base * scale * (1 - kRoundingSlack), (base + 1) * scale);
    return out;
  }
  const bool digitsDotDigits = dot != std::string::npos && dot > 0 &&
                               allDigits(prefix.substr(0, dot)) &&
                               (dot + 1 == prefix.size() || allDigits(prefix.substr(dot + 1)));
  if (digitsDotDigits || allDigits(prefix)) {
    // "14.07", "7.", "0", "0.5": one range, as wide as the last digit given.
    const double value = std::strtod(prefix.c_str(), nullptr);
    const std::size_t decimals = dot == std::string::npos ? 0 : prefix.size() - dot - 1;
    const double step = std::pow(10.0, -static_cast<double>(decimals));
    addRange(out, out.end(), value * (1 - kRoundingSlack), value + step);
  }
  return out;  // letters and the like: no frequency is written that way
}

}  // namespace

KeyValue JurnalRange::stored(JurKey key, const KeyValue& v) {
  if (jurKeyStorage(key).text) {
    if (const auto* s = std::get_if<std::string>(&v))
      return cp1251ToUtf8(upperCp1251(trimRight(*s)));
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return formatPlainDecimal(std::get<double>(v));
  }
  double d = 0;
  if (const auto* i = std::get_if<std::int64_t>(&v))
    d = static_cast<double>(*i);
  else if (const auto* f = std::get_if<double>(&v))
    d = *f;
  else
    d = parsePlainDecimal(std::get<std::string>(v));
  if (isNumericKey(key)) return d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  return static_cast<std::int64_t>(std::llround(d));
}

std::vector<JurnalRange::Segment> JurnalRange::bandSegments(const std::string& prefix) {
  return bandSegmentsOf(prefix);
}

JurnalRange::JurnalRange(const JurSelection& sel, bool forward) : m_sel(sel), m_forward(forward) {
  const std::string_view prefix = sel.key == JurKey::Index || sel.key == JurKey::Bonus
                                      ? std::string_view()
                                      : std::string_view(m_sel.prefix);
  if (prefix.empty()) {
    m_sel.prefix.clear();
    m_segments.push_back({});
  } else if (jurKeyStorage(sel.key).text) {
    std::string low = cp1251ToUtf8(upperCp1251(trimRight(prefix)));
    std::string high = low + std::string(kTextCeiling);
    m_segments.push_back({KeyValue(std::move(low)), KeyValue(std::move(high))});
    m_residual = true;
  } else {
    m_residual = true;
    m_segments = bandSegments(std::string(trimRight(prefix)));
  }
  if (!m_forward) std::reverse(m_segments.begin(), m_segments.end());
}

bool JurnalRange::needsBandEnds() const {
  return m_sel.key == JurKey::Band && m_residual;
}

void JurnalRange::keepBandsWithin(std::optional<double> lowest, std::optional<double> highest) {
  if (!lowest || !highest) {
    m_segments.clear();
    return;
  }
  std::erase_if(m_segments, [&](const Segment& s) {
    return (s.low && std::get<double>(*s.low) > *highest) ||
           (s.high && std::get<double>(*s.high) <= *lowest);
  });
}

std::string JurnalRange::conditions(const Segment& seg, const std::string& key,
                                    const std::optional<JurPosition>& from, bool inclusive,
                                    const std::function<std::string(const KeyValue&)>& param,
                                    bool rowValues) const {
  const JurKey k = m_sel.key;
  std::string sql = "1 = 1";
  if (const char* where = jurKeyStorage(k).where; *where) sql += std::string(" AND ") + where;
  if (m_sel.low) sql += " AND " + key + " >= " + param(stored(k, *m_sel.low));
  if (m_sel.high) sql += " AND " + key + " <= " + param(stored(k, *m_sel.high));
  if (seg.low) sql += " AND " + key + " >= " + param(*seg.low);
  if (seg.high) sql += " AND " + key + " < " + param(*seg.high);
  if (from) {
    const std::string at = param(stored(k, from->key));
    const std::string id = param(KeyValue(from->id));
    const char* cmp = m_forward ? ">" : "<";
    const char* cmpOrEq = m_forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
    if (rowValues) {
      sql += " AND (" + key + ", id) " + cmpOrEq + " (" + at + ", " + id + ")";
    } else {
      // The first term bounds the index range; the second settles ties by id.
      sql += " AND " + key + " " + cmp + "= " + at + " AND (" + key + " " + cmp + " " + at +
             " OR id " + cmpOrEq + " " + id + ")";
    }
  }
  return sql;
}

bool JurnalRange::passes(const JurnalRecord& rec) const {
  if (!m_residual) return true;
  const std::string_view prefix = m_sel.prefix;
  if (m_sel.key == JurKey::Band) return formatPlainDecimal(rec.band).starts_with(trimRight(prefix));
  std::string_view field;
  switch (m_sel.key) {
    case JurKey::Radio:
      field = fieldView(rec.radio);
      break;
    case JurKey::Qth:
      field = fieldView(rec.qth);
      break;
    case JurKey::Diplom:
      field = fieldView(rec.diplom);
      break;
    default:
      return true;
  }
  // Compared as the blank-padded field, so a prefix ending in blanks still matches.
  return upperCp1251(field).starts_with(upperCp1251(prefix));
}

}  // namespace jurnal
