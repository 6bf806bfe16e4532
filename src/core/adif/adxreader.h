// Reader of ADX files (the XML form of ADIF), record by record, in flat memory.
//
// What it reads: the fields of <HEADER> and of each <RECORD> as elements named after the field
// (in any case); <APP PROGRAMID="P" FIELDNAME="F"> as the field APP_P_F and <USERDEF
// FIELDNAME="F"> as the field F; the five predefined entities and character references;
// CDATA sections; comments, processing instructions and the document type are passed over.
// Elements outside records, and markup inside a field's value, are ignored. A record that comes
// inside a header that was never closed is refused (its refusal()), as is a record of more than
// kAdifMaxFields fields or with a value longer than kMaxValue. A file that is not
// valid UTF-8 throughout is read as Windows-1251. Values reach the caller as UTF-8; an empty
// element is no field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/adif/adifreader.h"
#include "core/adif/adifrecord.h"

namespace jurnal {

class AdxReader final : public AdifReader {
 public:
  using AdifReader::AdifReader;  // a file to open(), or text in memory

  AdifForm form() const override { return AdifForm::Adx; }

 private:
  void restart() override;
  // The next record with at least one field; false at the end or on a read failure.
  bool read(AdifRecord& record) override;
  // Reads up to `end` and past it; what stands before it goes to `into` (when given, up to
  // kMaxValue bytes). False when the input ends first.
  bool readUntil(std::string_view end, std::string* into);
  bool readTag();
  void startField(std::string_view tag);
  void appendText(std::string_view raw, bool decode);
  void endField(AdifRecord& target);

  // Where the reader stands.
  enum class Place { Outside, Header, Record };
  Place m_place = Place::Outside;
  bool m_headerNotClosed = false;  // a <RECORD> came inside <HEADER>
  bool m_cut = false;              // readUntil() dropped bytes past kMaxValue
  int m_depth = 0;                 // elements open inside the header or record
  bool m_inField = false;          // a field element is open at depth 1
  std::string m_fieldName;
  char m_fieldType = 0;
  std::string m_value;
  std::string m_chunk;
  std::string m_scratch;
  std::string m_utf8;
};

}  // namespace jurnal
