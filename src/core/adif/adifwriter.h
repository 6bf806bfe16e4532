// Writing ADIF: the ADI form (tags with lengths in bytes, ASCII text, one record per line) and
// the ADX form (UTF-8 XML, one record per line), header and records appended to a buffer that
// the caller writes out. Values are written as they are given: contactToAdif() has already made
// them ASCII where the form asks for it.
#pragma once

#include <string>
#include <string_view>

#include "core/adif/adifrecord.h"

namespace jurnal {

struct AdifHeader {
  std::string programVersion;    // PROGRAMVERSION
  std::string createdTimestamp;  // CREATED_TIMESTAMP, YYYYMMDD HHMMSS (UTC)
};

// ADIF_VER 3.1.7, PROGRAMID, PROGRAMVERSION, CREATED_TIMESTAMP and <EOH>, as lines.
void appendAdiHeader(std::string& out, const AdifHeader& header);
// One record on one line ending with <EOR>, without the line break.
void appendAdiRecord(std::string& out, const AdifRecord& record);

// The XML declaration, <ADX>, the header and <RECORDS>, as lines.
void appendAdxHeader(std::string& out, const AdifHeader& header);
// One <RECORD> on one line, without the line break. APP_PROGRAM_FIELD becomes
// <APP PROGRAMID="PROGRAM" FIELDNAME="FIELD" TYPE="t">.
void appendAdxRecord(std::string& out, const AdifRecord& record);
// </RECORDS> and </ADX>, as lines.
void appendAdxTrailer(std::string& out);

// The time now in UTC as YYYYMMDD HHMMSS.
std::string adifTimestampNow();

}  // namespace jurnal
