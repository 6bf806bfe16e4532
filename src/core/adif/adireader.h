// Reader of ADI files (the tagged text form of ADIF), record by record, in flat memory.
//
// The rules it reads by:
// - a field is <NAME:LENGTH> or <NAME:LENGTH:TYPE> followed by LENGTH bytes of data; the name
//   and the type indicator in any case, leading zeros in the length allowed; a zero length is
//   an empty field, which is no field; data may hold '<' and '>' (it is taken by its length);
// - <EOR> ends a record, <EOH> the header, both in any case; the header is optional: the fields
//   before an <EOH> that comes before any <EOR> are the header's, anything else is a record;
//   a last record without <EOR> at the end of the file still counts;
// - text outside fields (the header's free text, line breaks between fields) is ignored, and so
//   is a '<' that does not begin a well-formed tag; a tag without a length carries no data;
// - a name given twice in one record keeps its last value;
// - the bytes are UTF-8 or Windows-1251, decided once per file: a file (or text) that is valid
//   UTF-8 throughout (a byte-order mark is skipped) is read as UTF-8, any other as Windows-1251.
//   Lengths count bytes. In a UTF-8 file whose writer counted characters instead, a length that
//   would cut a character or leave text before the next tag is taken as a count of characters
//   when that ends the data cleanly;
// - values reach the caller as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/adif/adifreader.h"
#include "core/adif/adifrecord.h"

namespace jurnal {

class AdiReader final : public AdifReader {
 public:
  using AdifReader::AdifReader;  // a file to open(), or text in memory

  AdifForm form() const override { return AdifForm::Adi; }

 private:
  void restart() override { m_headerDone = false; }
  bool read(AdifRecord& record) override;
  bool readValue(std::size_t length, std::string& raw);

  bool m_headerDone = false;
  std::string m_raw;
  std::string m_name;
};

// Every record of an ADI text, the header left out (small texts: the station's "logged" messages).
std::vector<AdifRecord> parseAdi(std::string_view text);

}  // namespace jurnal
