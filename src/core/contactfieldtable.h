// The thirteen fields of a contact as one table: where each lies in the JURNAL record and in the
// text import's TXT record, how wide it is there and what kind of value it holds. The contact
// form and the text import walk this table instead of naming each field.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "core/records.h"

namespace jurnal {

// What a field holds in the JURNAL record.
enum class ContactFieldKind {
  Date,       // std::int32_t day number, 0 = no date
  Time,       // std::int32_t time number, 0 = no time
  Frequency,  // double, MHz
  Text,       // Windows-1251 padded with blanks
  Points,     // std::int16_t
  Mark,       // one byte: '#' or blank
};

struct ContactField {
  const char* label;  // the field's name in the record's layout, as the form's controls carry it
  ContactFieldKind kind;
  std::size_t offset;  // in JurnalRecord
  std::size_t width;   // bytes in JurnalRecord
  std::size_t txtOffset;
  std::size_t txtWidth;  // bytes in TxtRecord, where every field is text
};

inline constexpr std::size_t kContactFieldCount = 13;

namespace contactfieldrows {

using K = ContactFieldKind;
using Column = std::array<std::size_t, kContactFieldCount>;

// The fields in the order of the JURNAL record, which is also the order of the fields of a
// jurnal.txt line: label, kind, width in JurnalRecord, width in TxtRecord.
inline constexpr std::array<const char*, kContactFieldCount> kLabels = {
    "JUR:DATE",    "JUR:UTS",     "JUR:BAND",     "JUR:RADIO",  "JUR:RSS",
    "JUR:RSR",     "JUR:QTH",     "JUR:OPERATOR", "JUR:DIPLOM", "JUR:BONUS",
    "JUR:REMARKS", "JUR:QSL_RES", "JUR:QLS_SEND"};
inline constexpr std::array<K, kContactFieldCount> kKinds = {
    K::Date, K::Time, K::Frequency, K::Text, K::Text, K::Text, K::Text,
    K::Text, K::Text, K::Points,    K::Text, K::Mark, K::Mark};
inline constexpr Column kWidths = {4, 4, 8, 12, 5, 5, 15, 20, 20, 2, 30, 1, 1};
inline constexpr Column kTxtWidths = {20, 20, 20, 12, 5, 5, 15, 20, 20, 20, 30, 1, 1};

// The rows with their offsets: each field follows the one before it.
constexpr std::array<ContactField, kContactFieldCount> placed() {
  std::array<ContactField, kContactFieldCount> out{};
  std::size_t offset = 0;
  std::size_t txtOffset = 0;
  for (std::size_t i = 0; i < kContactFieldCount; ++i) {
    out[i] = {kLabels[i], kKinds[i], offset, kWidths[i], txtOffset, kTxtWidths[i]};
    offset += kWidths[i];
    txtOffset += kTxtWidths[i];
  }
  return out;
}

}  // namespace contactfieldrows

inline constexpr std::array<ContactField, kContactFieldCount> kContactFields =
    contactfieldrows::placed();

// The row whose label is `label`, or nullptr.
const ContactField* contactFieldNamed(std::string_view label);

// The bytes of a Text or Mark field as the record holds them (trailing blanks kept).
inline std::string_view contactText(const JurnalRecord& rec, const ContactField& field) {
  return {reinterpret_cast<const char*>(&rec) + field.offset, field.width};
}
// Stores Windows-1251 text into a Text or Mark field: cut to its width, padded with blanks.
void setContactText(JurnalRecord& rec, const ContactField& field, std::string_view cp1251);

// The number a Date, Time, Frequency or Points field holds; T is its type (see the kinds).
template <class T>
T contactNumber(const JurnalRecord& rec, const ContactField& field) {
  static_assert(std::is_arithmetic_v<T>);
  assert(sizeof(T) == field.width);
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(&rec) + field.offset, sizeof value);
  return value;
}
template <class T>
void setContactNumber(JurnalRecord& rec, const ContactField& field, T value) {
  static_assert(std::is_arithmetic_v<T>);
  assert(sizeof(T) == field.width);
  std::memcpy(reinterpret_cast<char*>(&rec) + field.offset, &value, sizeof value);
}

// Copies one field, whatever its kind, from `from` into `to`.
void copyContactField(const JurnalRecord& from, JurnalRecord& to, const ContactField& field);

}  // namespace jurnal
