// Contact <-> ADIF record: the fields the log holds, what is kept beside it, and the rules of
// whole values, transliteration and the derived mode.
#include "core/adifcontact.h"

#include <charconv>
#include <cstdio>

#include "core/adifbands.h"
#include "core/daytime.h"
#include "core/fixedtext.h"
#include "core/plaindecimal.h"
#include "core/transliteration.h"
#include "core/win1251.h"

namespace jurnal {
namespace {

bool isDigits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

int number(std::string_view t) {
  int v = 0;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

std::string upperAscii(std::string_view t) { return adifName(t); }

// The text a field of the log holds, as UTF-8.
template <std::size_t N>
std::string fieldUtf8(const char (&field)[N]) { return cp1251ToUtf8(fieldText(field)); }

// Stores `value` into a field; true when the field holds it whole (nothing cut or replaced).
template <std::size_t N>
bool storeText(char (&field)[N], std::string_view value) {
  setField(field, utf8ToCp1251(value));
  return fieldUtf8(field) == value;
}

// A kept whole value still stands for the field when the field holds what it was cut to.
template <std::size_t N>
bool stillHolds(const char (&field)[N], std::string_view whole) {
  if (whole.empty()) return false;
  char cut[N];
  setField(cut, utf8ToCp1251(whole));
  return fieldText(cut) == fieldText(field);
}

// Fields the log's record takes in; everything else is kept.
bool isLogField(std::string_view name) {
  static constexpr std::string_view kTaken[] = {
      "CALL", "QSO_DATE", "TIME_ON", "FREQ", "BAND", "RST_SENT", "RST_RCVD", "NAME", "NAME_INTL", "QTH",
      "QTH_INTL", "COMMENT", "COMMENT_INTL", "QSL_SENT", "QSL_RCVD", kAdifDiplomField, kAdifPointsField};
  for (std::string_view t : kTaken)
    if (t == name) return true;
  return false;
}

// A text field with an international twin (NAME and NAME_INTL, ...).
template <std::size_t N>
void takeIntl(const AdifRecord& in, std::string_view name, std::string_view intlName, char (&field)[N],
              AdifRecord& kept) {
  const std::string_view plain = in.get(name);
  const std::string_view intl = in.get(intlName);
  const std::string_view value = intl.empty() ? plain : intl;
  const bool whole = storeText(field, value);
  if (intl.empty()) {
    if (!whole) kept.set(name, plain);
    return;
  }
  // The ASCII twin is kept when it is not what the transliteration gives; its original is then
  // kept too, so that an edit of the field in the form can be told from it.
  const bool twinDiffers = !plain.empty() && plain != transliterate(intl);
  if (!whole || twinDiffers) kept.set(intlName, intl);
  if (twinDiffers) kept.set(name, plain);
}

template <std::size_t N>
void takeText(const AdifRecord& in, std::string_view name, char (&field)[N], AdifRecord& kept) {
  const std::string_view value = in.get(name);
  if (!storeText(field, value)) kept.set(name, value);
}

// A QSL status: Y (and V, verified, for the card received) set the mark; a status other than
// Y and N is kept.
void takeQsl(const AdifRecord& in, std::string_view name, char (&mark)[1], AdifRecord& kept) {
  const std::string status = upperAscii(in.get(name));
  const bool set = status == "Y" || (status == "V" && name == "QSL_RCVD");
  mark[0] = set ? '#' : ' ';
  if (!status.empty() && status != "Y" && status != "N") kept.set(name, in.get(name));
}

std::string_view qslStatus(const char (&mark)[1], std::string_view kept) {
  const bool set = mark[0] == '#';
  const bool keptSet = kept == "Y" || kept == "y" || kept == "V" || kept == "v";
  if (!kept.empty() && keptSet == set) return kept;
  return set ? "Y" : "N";
}

// The original text of a field with an international twin, and its ASCII twin.
template <std::size_t N>
void putIntl(const char (&field)[N], const AdifRecord& kept, std::string_view name, std::string_view intlName,
             bool adx, AdifRecord& out, std::string& scratch) {
  const std::string_view keptIntl = kept.get(intlName);
  const std::string_view keptPlain = kept.get(name);
  std::string original;
  bool fromKept = false;
  if (!keptIntl.empty() && stillHolds(field, keptIntl)) {
    original.assign(keptIntl);
    fromKept = true;
  } else if (keptIntl.empty() && !keptPlain.empty() && stillHolds(field, keptPlain)) {
    original.assign(keptPlain);
  } else {
    original = fieldUtf8(field);
  }
  if (original.empty()) return;
  if (fromKept && !keptPlain.empty()) {
    out.set(name, keptPlain);
  } else {
    transliterate(original, scratch);
    out.set(name, scratch);
  }
  if (adx && (fromKept || !isPrintableAscii(original, true))) out.set(intlName, original);
}

// A plain text field: its kept whole value while the field still holds it, else the field;
// ASCII by transliteration.
template <std::size_t N>
void putText(const char (&field)[N], const AdifRecord& kept, std::string_view name, AdifRecord& out,
             std::string& scratch) {
  const std::string_view whole = kept.get(name);
  const std::string original = stillHolds(field, whole) ? std::string(whole) : fieldUtf8(field);
  if (original.empty()) return;
  if (isPrintableAscii(original)) {
    out.set(name, original);
    return;
  }
  transliterate(original, scratch);
  out.set(name, scratch);
}

}  // namespace

std::int32_t adifDate(std::string_view t) {
  if (t.size() != 8 || !isDigits(t)) return 0;
  const int y = number(t.substr(0, 4)), m = number(t.substr(4, 2)), d = number(t.substr(6, 2));
  if (m < 1 || m > 12 || d < 1) return 0;
  const std::int32_t date = dateFromCalendar(y, m, d);
  const auto back = calendarFromDate(date);
  if (!back || back->year != y || back->month != m || back->day != d) return 0;
  return date;
}

std::int32_t adifTime(std::string_view t) {
  if ((t.size() != 4 && t.size() != 6) || !isDigits(t)) return 0;
  const int h = number(t.substr(0, 2)), m = number(t.substr(2, 2)), s = t.size() == 6 ? number(t.substr(4, 2)) : 0;
  if (h > 23 || m > 59 || s > 59) return 0;
  return timeFromClock(h, m, s);
}

std::string adifDateText(std::int32_t date) {
  const auto c = calendarFromDate(date);
  if (!c) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", c->year % 10000, c->month, c->day);
  return buf;
}

std::string adifTimeText(std::int32_t uts) {
  const auto c = clockFromTime(uts);
  if (!c) return {};
  char buf[16];
  if (c->second != 0)
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", c->hour, c->minute, c->second);
  else
    std::snprintf(buf, sizeof buf, "%02d%02d", c->hour, c->minute);
  return buf;
}

std::string adifFrequencyText(double mhz) {
  std::string t = formatPlainDecimal(mhz);
  if (t.find_first_of("eE") != std::string::npos) return t;
  std::size_t point = t.find('.');
  if (point == std::string::npos) {
    point = t.size();
    t += '.';
  }
  while (t.size() - point - 1 < 3) t += '0';
  return t;
}

std::string_view modeFromReports(const JurnalRecord& rec, std::string_view fallback) {
  const std::string_view reports[2] = {trimRight(fieldText(rec.rss)), trimRight(fieldText(rec.rsr))};
  for (std::string_view r : reports)
    if (r.size() == 3 && isDigits(r)) return "CW";
  for (std::string_view r : reports)
    if (r.size() == 2 && isDigits(r)) return "SSB";
  return fallback;
}

std::string contactBand(const JurnalRecord& rec, std::string_view keptBand) {
  if (rec.band > 0) {
    const std::string_view b = adifBandOf(rec.band);
    if (!b.empty()) return std::string(b);
  }
  std::string b(keptBand);
  for (char& c : b)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return b;
}

bool adifToContact(const AdifRecord& in, AdifContact& out, std::string& why) {
  out.rec.clear();
  out.kept.clear();
  out.band.clear();
  out.mode.clear();
  const std::string_view call = in.get("CALL");
  const std::string_view date = in.get("QSO_DATE");
  if (call.empty()) {
    why = "нет позывного (CALL)";
    return false;
  }
  if (date.empty()) {
    why = "нет даты (QSO_DATE)";
    return false;
  }
  JurnalRecord& r = out.rec;
  r.date = adifDate(date);
  if (r.date == 0) {
    why = "неверная дата QSO_DATE \"" + std::string(date.substr(0, 20)) + "\"";
    return false;
  }
  AdifRecord& kept = out.kept;
  const std::string_view time = in.get("TIME_ON");
  r.uts = adifTime(time);
  if (r.uts == 0 && !time.empty()) kept.set("TIME_ON", time);
  const std::string_view freq = in.get("FREQ");
  r.band = freq.empty() ? 0.0 : parsePlainDecimal(freq);
  if (r.band < 0) r.band = 0;
  if (r.band == 0 && !freq.empty()) kept.set("FREQ", freq);
  const std::string_view band = in.get("BAND");
  if (!band.empty() && !sameAdifName(adifBandOf(r.band), band)) kept.set("BAND", band);
  out.band = contactBand(r, band);

  takeText(in, "CALL", r.radio, kept);
  takeText(in, "RST_SENT", r.rss, kept);
  takeText(in, "RST_RCVD", r.rsr, kept);
  takeIntl(in, "QTH", "QTH_INTL", r.qth, kept);
  takeIntl(in, "NAME", "NAME_INTL", r.operatorName, kept);
  takeIntl(in, "COMMENT", "COMMENT_INTL", r.remarks, kept);
  takeText(in, kAdifDiplomField, r.diplom, kept);
  const std::string_view points = in.get(kAdifPointsField);
  if (!points.empty()) {
    long long v = 0;
    const auto res = std::from_chars(points.data(), points.data() + points.size(), v);
    const bool exact = res.ec == std::errc() && res.ptr == points.data() + points.size() && v >= -32768 && v <= 32767;
    if (exact) r.bonus = static_cast<std::int16_t>(v);
    if (!exact || std::to_string(v) != points) kept.set(kAdifPointsField, points);
  }
  takeQsl(in, "QSL_RCVD", r.qslRes, kept);
  takeQsl(in, "QSL_SENT", r.qlsSend, kept);

  for (const AdifField& f : in) {
    if (isLogField(f.name)) continue;
    kept.set(f.name, f.value, f.type);
  }
  out.mode = upperAscii(kept.get("MODE"));
  return true;
}

void contactToAdif(const JurnalRecord& r, const AdifRecord& kept, const AdifExportOptions& options,
                   AdifRecord& out) {
  out.clear();
  std::string scratch;
  out.set("QSO_DATE", adifDateText(r.date));
  const std::string time = adifTimeText(r.uts);
  out.set("TIME_ON", time.empty() ? std::string(kept.get("TIME_ON")) : time);
  if (r.band > 0)
    out.set("FREQ", adifFrequencyText(r.band));
  else
    out.set("FREQ", kept.get("FREQ"));
  out.set("BAND", contactBand(r, kept.get("BAND")));
  putText(r.radio, kept, "CALL", out, scratch);
  putText(r.rss, kept, "RST_SENT", out, scratch);
  putText(r.rsr, kept, "RST_RCVD", out, scratch);
  putIntl(r.operatorName, kept, "NAME", "NAME_INTL", options.adx, out, scratch);
  putIntl(r.qth, kept, "QTH", "QTH_INTL", options.adx, out, scratch);
  putIntl(r.remarks, kept, "COMMENT", "COMMENT_INTL", options.adx, out, scratch);
  out.set("QSL_SENT", qslStatus(r.qlsSend, kept.get("QSL_SENT")));
  out.set("QSL_RCVD", qslStatus(r.qslRes, kept.get("QSL_RCVD")));
  // This program's own fields carry the original text in ADX.
  const std::string_view keptDiplom = kept.get(kAdifDiplomField);
  const std::string diplom = stillHolds(r.diplom, keptDiplom) ? std::string(keptDiplom) : fieldUtf8(r.diplom);
  if (!diplom.empty()) {
    if (options.adx || isPrintableAscii(diplom)) {
      out.set(kAdifDiplomField, diplom, isPrintableAscii(diplom) ? 'S' : 'I');
    } else {
      transliterate(diplom, scratch);
      out.set(kAdifDiplomField, scratch, 'S');
    }
  }
  const std::string_view keptPoints = kept.get(kAdifPointsField);
  {
    long long v = 0;
    const auto res = std::from_chars(keptPoints.data(), keptPoints.data() + keptPoints.size(), v);
    const bool same = !keptPoints.empty() && res.ec == std::errc() && v >= -32768 && v <= 32767 && v == r.bonus;
    const bool keptStands = !keptPoints.empty() && (same || (r.bonus == 0 && res.ec != std::errc()));
    if (keptStands)
      out.set(kAdifPointsField, keptPoints, 'N');
    else if (r.bonus != 0)
      out.set(kAdifPointsField, std::to_string(r.bonus), 'N');
  }
  const std::string_view keptMode = kept.get("MODE");
  out.set("MODE", keptMode.empty() ? modeFromReports(r, options.defaultMode) : keptMode);
  // Everything else that was kept, as it came (ADI: ASCII only, no international fields).
  for (const AdifField& f : kept) {
    if (isLogField(f.name) || f.name == "MODE" || f.name == "TIME_ON" || f.name == "FREQ") continue;
    if (options.adx) {
      out.set(f.name, f.value, f.type);
      continue;
    }
    if (f.name.size() > 5 && f.name.compare(f.name.size() - 5, 5, "_INTL") == 0) continue;
    if (isPrintableAscii(f.value, true)) {
      out.set(f.name, f.value, f.type);
    } else {
      transliterate(f.value, scratch);
      out.set(f.name, scratch, f.type);
    }
  }
}

}  // namespace jurnal
