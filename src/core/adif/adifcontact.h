// A contact of the log as an ADIF record and back.
//
// The log's record holds QSO_DATE, TIME_ON, FREQ (MHz), CALL (12), RST_SENT (5), RST_RCVD (5),
// QTH (15), NAME (20), COMMENT (30), QSL_SENT and QSL_RCVD (as the two marks: Y is set,
// anything else not) and this program's fields APP_JURNAL_DIPLOM (20) and APP_JURNAL_POINTS.
// Every other field of an imported record (MODE, SUBMODE, GRIDSQUARE, other programs' APP_
// fields, ...) is kept beside the contact (ContactExtras), and so is the whole value of a text
// the record's field had to cut or could not hold, the ASCII twin of an international field
// when it is not the transliteration of its original, a BAND the frequency does not give, a
// QSL status other than Y and N. On export a kept whole value is written back as long as the
// contact's field still holds what was cut from it; once the field was changed in the form,
// the field wins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/adif/adifrecord.h"
#include "core/records.h"
#include "core/result.h"
#include "core/settings/stationsettings.h"

namespace jurnal {

// This program's name in exchange files and in its application fields (APP_JURNAL_...).
inline constexpr std::string_view kAdifProgramId = "JURNAL";
inline constexpr std::string_view kAdifDiplomField = "APP_JURNAL_DIPLOM";
inline constexpr std::string_view kAdifPointsField = "APP_JURNAL_POINTS";

struct AdifContact {
  JurnalRecord rec{};
  AdifRecord kept;       // fields kept beside the contact
  std::string bandName;  // ADIF band name (lower case, "20m"), "" when unknown
  std::string mode;      // MODE (upper case), "" when none
  // Control characters in the contact's texts were blanked (set when it became a contact).
  bool controlsReplaced = false;
};

// The record as a contact. False, with `why` set, when it cannot be one: no
// QSO_DATE or a QSO_DATE that is no date (a contact without CALL is one: the log allows it).
bool adifToContact(const AdifRecord& in, AdifContact& out, Result& why);

struct AdifExportOptions {
  bool adx = false;         // ADX: international fields with the original text
  std::string defaultMode;  // MODE of contacts that have neither a kept mode nor telling reports
  // STATION_CALLSIGN, OPERATOR and MY_GRIDSQUARE of every contact that did not bring its own.
  StationIdentity station;
};

// The contact and its kept fields as a record: ASCII values only for ADI (Cyrillic by its
// transliteration; international fields left out), for ADX the same plus NAME_INTL, QTH_INTL,
// COMMENT_INTL where the original is not ASCII, and this program's own fields with the
// original text.
void contactToAdif(const JurnalRecord& rec, const AdifRecord& kept,
                   const AdifExportOptions& options, AdifRecord& out);

// True when the contact or a field kept with it holds text beyond ASCII (Cyrillic): ADI then
// carries its transliteration (international fields left out), ADX the text itself.
bool adiTransliterates(const JurnalRecord& rec, const AdifRecord& kept);

// MODE for a contact without one: three-digit reports CW, two-digit SSB, else `fallback`.
std::string_view modeFromReports(const JurnalRecord& rec, std::string_view fallback);
// The band name of a contact: from its frequency, or the kept BAND when the frequency gives none.
std::string contactBandName(const JurnalRecord& rec, std::string_view keptBandName);

// ADIF dates and times. QSO_DATE YYYYMMDD; TIME_ON HHMM or HHMMSS.
std::int32_t adifDate(std::string_view text);  // 0 when not a valid date
std::int32_t adifTime(std::string_view text);  // 0 when not a valid time
std::string adifDateText(std::int32_t date);   // "" for no date
std::string adifTimeText(std::int32_t uts);    // HHMM, or HHMMSS when the seconds are not 0
// FREQ text: MHz with a decimal point and at least three decimals, never a comma.
std::string adifFrequencyText(double mhz);

}  // namespace jurnal
