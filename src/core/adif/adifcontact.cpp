// Contact <-> ADIF record: the fields the log holds, what is kept beside it, and the rules of
// whole values, transliteration and the derived mode.
#include "core/adif/adifcontact.h"

#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/adif/adifbands.h"
#include "core/daytime.h"
#include "core/messages.h"
#include "core/text/controlcharacters.h"
#include "core/text/fixedtext.h"
#include "core/text/plaindecimal.h"
#include "core/text/transliteration.h"
#include "core/text/win1251.h"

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

std::string upperAscii(std::string_view t) {
  return adifName(t);
}

// The text a field of the log holds, as UTF-8.
template <std::size_t N>
std::string fieldUtf8(const char (&field)[N]) {
  return cp1251ToUtf8(fieldText(field));
}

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

// Fields the log's record takes in, in this order; everything else is kept. The indices are
// named as constants (k...), as the table they index.
// NOLINTBEGIN(readability-identifier-naming)
enum Taken {
  kCall,
  kDate,
  kTime,
  kFreq,
  kBand,
  kRstSent,
  kRstRcvd,
  kName,
  kNameIntl,
  kQth,
  kQthIntl,
  kComment,
  kCommentIntl,
  kQslSent,
  kQslRcvd,
  kDiplom,
  kPoints,
  kTakenCount
};
// NOLINTEND(readability-identifier-naming)
constexpr std::string_view kTakenNames[kTakenCount] = {
    "CALL",           "QSO_DATE",      "TIME_ON",      "FREQ",      "BAND",
    "RST_SENT",       "RST_RCVD",      "NAME",         "NAME_INTL", "QTH",
    "QTH_INTL",       "COMMENT",       "COMMENT_INTL", "QSL_SENT",  "QSL_RCVD",
    kAdifDiplomField, kAdifPointsField};

// Which of them a name is (upper case), or kTakenCount.
int takenIndex(std::string_view name) {
  for (int i = 0; i < kTakenCount; ++i)
    if (kTakenNames[i] == name) return i;
  return kTakenCount;
}

bool isLogField(std::string_view name) {
  return takenIndex(name) != kTakenCount;
}

// A text field with an international twin (NAME and NAME_INTL, ...).
template <std::size_t N>
void takeIntl(std::string_view plain, std::string_view intl, std::string_view name,
              std::string_view intlName, char (&field)[N], AdifRecord& kept) {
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
void takeText(std::string_view value, std::string_view name, char (&field)[N], AdifRecord& kept) {
  // ASCII that fits (the usual case) is stored without a round of conversions.
  if (value.size() <= N && isPrintableAscii(value) && (value.empty() || value.back() != ' ')) {
    setField(field, value);
    return;
  }
  if (!storeText(field, value)) kept.set(name, value);
}

// A QSL status: Y (and V, verified, for the card received) set the mark; a status other than
// Y and N is kept.
void takeQsl(std::string_view value, std::string_view name, char (&mark)[1], AdifRecord& kept) {
  const std::string status = upperAscii(value);
  const bool set = status == "Y" || (status == "V" && name == "QSL_RCVD");
  mark[0] = set ? '#' : ' ';
  if (!status.empty() && status != "Y" && status != "N") kept.set(name, value);
}

std::string_view qslStatus(const char (&mark)[1], std::string_view kept) {
  const bool set = mark[0] == '#';
  const bool keptSet = kept == "Y" || kept == "y" || kept == "V" || kept == "v";
  if (!kept.empty() && keptSet == set) return kept;
  return set ? "Y" : "N";
}

// Appends a field the record cannot have yet (contactToAdif builds each name once).
void add(AdifRecord& out, std::string_view name, std::string_view value, char type = 0) {
  if (value.empty()) return;
  AdifField& f = out.append();
  f.name.assign(name);
  f.value.assign(value);
  f.type = type;
}

// The station's own callsign, operator and locator, each where it is set and the contact did
// not bring its own (a digital-mode program's contacts carry theirs, kept and written below).
void putStation(const StationIdentity& station, const AdifRecord& kept, AdifRecord& out) {
  const std::pair<std::string_view, std::string_view> fields[] = {
      {"STATION_CALLSIGN", station.callsign},
      {"OPERATOR", station.operatorCall},
      {"MY_GRIDSQUARE", station.locator},
  };
  for (const auto& [name, value] : fields)
    if (kept.get(name).empty() && isPrintableAscii(value)) add(out, name, value);
}

// A field's Windows-1251 text as ASCII, into `scratch` when it has to be transliterated.
std::string_view asciiOf(std::string_view cp1251, std::string& scratch) {
  if (isPrintableAscii(cp1251)) return cp1251;
  transliterateCp1251(cp1251, scratch);
  return scratch;
}

// The original text of a field with an international twin, and its ASCII twin.
template <std::size_t N>
void putIntl(const char (&field)[N], const AdifRecord& kept, std::string_view name,
             std::string_view intlName, bool adx, AdifRecord& out, std::string& scratch) {
  const std::string_view keptIntl = kept.get(intlName);
  const std::string_view keptPlain = kept.get(name);
  if (keptIntl.empty() && keptPlain.empty()) {
    // Nothing kept (the usual case): straight from the field.
    const std::string_view text = fieldText(field);
    const std::string_view ascii = asciiOf(text, scratch);
    add(out, name, ascii);
    if (adx && ascii.data() != text.data()) add(out, intlName, cp1251ToUtf8(text));
    return;
  }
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
    add(out, name, keptPlain);
  } else {
    transliterate(original, scratch);
    add(out, name, scratch);
  }
  if (adx && (fromKept || !isPrintableAscii(original, true))) add(out, intlName, original);
}

// A plain text field: its kept whole value while the field still holds it, else the field;
// ASCII by transliteration.
template <std::size_t N>
void putText(const char (&field)[N], const AdifRecord& kept, std::string_view name, AdifRecord& out,
             std::string& scratch) {
  const std::string_view whole = kept.get(name);
  if (!stillHolds(field, whole)) {
    add(out, name, asciiOf(fieldText(field), scratch));
    return;
  }
  if (isPrintableAscii(whole)) {
    add(out, name, whole);
    return;
  }
  transliterate(whole, scratch);
  add(out, name, scratch);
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
  const int h = number(t.substr(0, 2)), m = number(t.substr(2, 2)),
            s = t.size() == 6 ? number(t.substr(4, 2)) : 0;
  if (h > 23 || m > 59 || s > 59) return 0;
  return timeFromClock(h, m, s);
}

namespace {

void putDigits(char* at, int value, int count) {
  for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::string adifDateText(std::int32_t date) {
  const auto c = calendarFromDate(date);
  if (!c) return {};
  char buf[8];
  putDigits(buf, c->year % 10000, 4);
  putDigits(buf + 4, c->month, 2);
  putDigits(buf + 6, c->day, 2);
  return std::string(buf, 8);
}

std::string adifTimeText(std::int32_t uts) {
  const auto c = clockFromTime(uts);
  if (!c) return {};
  char buf[6];
  putDigits(buf, c->hour, 2);
  putDigits(buf + 2, c->minute, 2);
  putDigits(buf + 4, c->second, 2);
  return std::string(buf, c->second != 0 ? 6 : 4);
}

std::string adifFrequencyText(double mhz) {
  // The shortest decimal that reads back as the same double, in fixed notation.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, mhz, std::chars_format::fixed);
  if (r.ec != std::errc() || !(mhz >= 0) || mhz > 1e9) return formatPlainDecimal(mhz);
  std::string t(buf, r.ptr);
  std::size_t point = t.find('.');
  if (point == std::string::npos) {
    point = t.size();
    t += '.';
  }
  while (t.size() - point - 1 < 3) t += '0';
  return t;
}

std::string_view modeFromReports(const JurnalRecord& rec, std::string_view fallback) {
  const std::string_view reports[2] = {trimRight(fieldText(rec.rss)),
                                       trimRight(fieldText(rec.rsr))};
  for (std::string_view r : reports)
    if (r.size() == 3 && isDigits(r)) return "CW";
  for (std::string_view r : reports)
    if (r.size() == 2 && isDigits(r)) return "SSB";
  return fallback;
}

std::string contactBandName(const JurnalRecord& rec, std::string_view keptBandName) {
  if (rec.band > 0) {
    const std::string_view b = adifBandNameOf(rec.band);
    if (!b.empty()) return std::string(b);
  }
  std::string b(keptBandName);
  for (char& c : b)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return b;
}

bool adifToContact(const AdifRecord& in, AdifContact& out, Result& why) {
  out.rec.clear();
  out.kept.clear();
  out.bandName.clear();
  out.mode.clear();
  // One pass: the fields the record takes by their place, the rest kept as they came.
  std::string_view v[kTakenCount];
  AdifRecord& kept = out.kept;
  for (const AdifField& f : in) {
    const int i = takenIndex(f.name);
    if (i == kTakenCount) {
      AdifField& k = kept.append();
      k.name = f.name;
      k.value = f.value;
      k.type = f.type;
      if (f.name == "MODE") out.mode = upperAscii(f.value);
    } else {
      v[i] = f.value;
    }
  }
  // The log allows a contact without a callsign, so a record without CALL is one; a record
  // with neither a callsign nor a date says nothing of a contact.
  if (v[kCall].empty() && v[kDate].empty()) {
    why = MessageCode::AdifNoCallNoDate;
    return false;
  }
  if (v[kDate].empty()) {
    why = MessageCode::AdifNoDate;
    return false;
  }
  JurnalRecord& r = out.rec;
  r.date = adifDate(v[kDate]);
  if (r.date == 0) {
    why = Result(MessageCode::AdifBadDate, {std::string(v[kDate].substr(0, 20))});
    return false;
  }
  r.uts = adifTime(v[kTime]);
  if (r.uts == 0 && !v[kTime].empty()) kept.set("TIME_ON", v[kTime]);
  r.band = v[kFreq].empty() ? 0.0 : parsePlainDecimal(v[kFreq]);
  if (r.band < 0) r.band = 0;
  if (r.band == 0 && !v[kFreq].empty()) kept.set("FREQ", v[kFreq]);
  if (!v[kBand].empty() && !sameAdifName(adifBandNameOf(r.band), v[kBand]))
    kept.set("BAND", v[kBand]);
  out.bandName = contactBandName(r, v[kBand]);

  takeText(v[kCall], "CALL", r.radio, kept);
  takeText(v[kRstSent], "RST_SENT", r.rss, kept);
  takeText(v[kRstRcvd], "RST_RCVD", r.rsr, kept);
  takeIntl(v[kQth], v[kQthIntl], "QTH", "QTH_INTL", r.qth, kept);
  takeIntl(v[kName], v[kNameIntl], "NAME", "NAME_INTL", r.operatorName, kept);
  takeIntl(v[kComment], v[kCommentIntl], "COMMENT", "COMMENT_INTL", r.remarks, kept);
  takeText(v[kDiplom], kAdifDiplomField, r.diplom, kept);
  const std::string_view points = v[kPoints];
  if (!points.empty()) {
    long long n = 0;
    const auto res = std::from_chars(points.data(), points.data() + points.size(), n);
    const bool exact = res.ec == std::errc() && res.ptr == points.data() + points.size() &&
                       n >= -32768 && n <= 32767;
    if (exact) r.bonus = static_cast<std::int16_t>(n);
    if (!exact || std::to_string(n) != points) kept.set(kAdifPointsField, points);
  }
  takeQsl(v[kQslRcvd], "QSL_RCVD", r.qslRes, kept);
  takeQsl(v[kQslSent], "QSL_SENT", r.qlsSend, kept);
  out.controlsReplaced = blankControlCharacters(r);
  return true;
}

bool adiTransliterates(const JurnalRecord& r, const AdifRecord& kept) {
  const auto beyondAscii = [](std::string_view text) {
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
  };
  for (const std::string_view text :
       {fieldText(r.radio), fieldText(r.rss), fieldText(r.rsr), fieldText(r.qth),
        fieldText(r.operatorName), fieldText(r.diplom), fieldText(r.remarks)})
    if (beyondAscii(text)) return true;
  for (const AdifField& f : kept)
    if (beyondAscii(f.value)) return true;
  return false;
}

void contactToAdif(const JurnalRecord& r, const AdifRecord& kept, const AdifExportOptions& options,
                   AdifRecord& out) {
  out.clear();
  thread_local std::string scratch;
  add(out, "QSO_DATE", adifDateText(r.date));
  const std::string time = adifTimeText(r.uts);
  add(out, "TIME_ON", time.empty() ? std::string(kept.get("TIME_ON")) : time);
  if (r.band > 0)
    add(out, "FREQ", adifFrequencyText(r.band));
  else
    add(out, "FREQ", kept.get("FREQ"));
  // The band of the frequency; a kept BAND, as it came, where the frequency gives none.
  const std::string_view tableBandName = r.band > 0 ? adifBandNameOf(r.band) : std::string_view();
  add(out, "BAND", tableBandName.empty() ? kept.get("BAND") : tableBandName);
  putText(r.radio, kept, "CALL", out, scratch);
  putStation(options.station, kept, out);
  putText(r.rss, kept, "RST_SENT", out, scratch);
  putText(r.rsr, kept, "RST_RCVD", out, scratch);
  putIntl(r.operatorName, kept, "NAME", "NAME_INTL", options.adx, out, scratch);
  putIntl(r.qth, kept, "QTH", "QTH_INTL", options.adx, out, scratch);
  putIntl(r.remarks, kept, "COMMENT", "COMMENT_INTL", options.adx, out, scratch);
  add(out, "QSL_SENT", qslStatus(r.qlsSend, kept.get("QSL_SENT")));
  add(out, "QSL_RCVD", qslStatus(r.qslRes, kept.get("QSL_RCVD")));
  // This program's own fields carry the original text in ADX.
  const std::string_view keptDiplom = kept.get(kAdifDiplomField);
  if (!stillHolds(r.diplom, keptDiplom)) {
    const std::string_view text = fieldText(r.diplom);
    const std::string_view ascii = asciiOf(text, scratch);
    if (ascii.data() == text.data() || !options.adx)
      add(out, kAdifDiplomField, ascii, 'S');
    else
      add(out, kAdifDiplomField, cp1251ToUtf8(text), 'I');
  } else if (isPrintableAscii(keptDiplom)) {
    add(out, kAdifDiplomField, keptDiplom, 'S');
  } else if (options.adx) {
    add(out, kAdifDiplomField, keptDiplom, 'I');
  } else {
    transliterate(keptDiplom, scratch);
    add(out, kAdifDiplomField, scratch, 'S');
  }
  const std::string_view keptPoints = kept.get(kAdifPointsField);
  {
    long long v = 0;
    const auto res = std::from_chars(keptPoints.data(), keptPoints.data() + keptPoints.size(), v);
    const bool same =
        !keptPoints.empty() && res.ec == std::errc() && v >= -32768 && v <= 32767 && v == r.bonus;
    const bool keptStands =
        !keptPoints.empty() && (same || (r.bonus == 0 && res.ec != std::errc()));
    if (keptStands)
      add(out, kAdifPointsField, keptPoints, 'N');
    else if (r.bonus != 0)
      add(out, kAdifPointsField, std::to_string(r.bonus), 'N');
  }
  const std::string_view keptMode = kept.get("MODE");
  add(out, "MODE", keptMode.empty() ? modeFromReports(r, options.defaultMode) : keptMode);
  // ADI is ASCII throughout: a kept value written above as it came (a time or frequency
  // that could not be read, a QSL status) is transliterated like any text. Without kept
  // values every text above is ASCII already.
  if (!options.adx && !kept.empty()) {
    std::vector<std::string> emptied;  // a value of letters the scheme drops (Ь, Ъ) is no field
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (isPrintableAscii(out[i].value, true)) continue;
      out[i].value = transliterate(out[i].value);
      if (out[i].value.empty()) emptied.push_back(out[i].name);
    }
    for (const std::string& name : emptied) out.remove(name);
  }
  // Everything else that was kept, as it came (ADI: ASCII only, no international fields).
  for (const AdifField& f : kept) {
    if (isLogField(f.name) || f.name == "MODE" || f.name == "TIME_ON" || f.name == "FREQ") continue;
    if (options.adx) {
      add(out, f.name, f.value, f.type);
      continue;
    }
    if (f.name.size() > 5 && f.name.compare(f.name.size() - 5, 5, "_INTL") == 0) continue;
    if (isPrintableAscii(f.value, true)) {
      add(out, f.name, f.value, f.type);
    } else {
      transliterate(f.value, scratch);
      add(out, f.name, scratch, f.type);
    }
  }
}

}  // namespace jurnal
