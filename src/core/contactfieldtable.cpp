// Access to a contact's fields through the table of their places and widths.
#include "core/contactfieldtable.h"

#include "core/text/fixedtext.h"

namespace jurnal {
namespace {

// The widths add up to both records, and the fields stand where the records put them.
constexpr std::size_t widthsUpTo(std::size_t end, bool txt) {
  std::size_t sum = 0;
  for (std::size_t i = 0; i < end; ++i)
    sum += txt ? kContactFields[i].txtWidth : kContactFields[i].width;
  return sum;
}
static_assert(widthsUpTo(kContactFieldCount, false) == sizeof(JurnalRecord));
static_assert(widthsUpTo(kContactFieldCount, true) == sizeof(TxtRecord));
static_assert(kContactFields[2].offset == offsetof(JurnalRecord, band));
static_assert(kContactFields[9].offset == offsetof(JurnalRecord, bonus));
static_assert(kContactFields[10].offset == offsetof(JurnalRecord, remarks));
static_assert(kContactFields[12].offset == offsetof(JurnalRecord, qlsSend));
static_assert(kContactFields[9].txtOffset == offsetof(TxtRecord, bonus));
static_assert(kContactFields[12].txtOffset == offsetof(TxtRecord, qlsSend));

}  // namespace

const ContactField* contactFieldNamed(std::string_view label) {
  for (const ContactField& f : kContactFields)
    if (label == f.label) return &f;
  return nullptr;
}

void setContactText(JurnalRecord& rec, const ContactField& field, std::string_view cp1251) {
  storeField(reinterpret_cast<char*>(&rec) + field.offset, field.width, cp1251);
}

void copyContactField(const JurnalRecord& from, JurnalRecord& to, const ContactField& field) {
  std::memcpy(reinterpret_cast<char*>(&to) + field.offset,
              reinterpret_cast<const char*>(&from) + field.offset, field.width);
}

}  // namespace jurnal
