// Fields of an ADIF record: lookup by name in any case, replacement, comparison.
#include "core/adif/adifrecord.h"

#include <algorithm>

#include "core/messages.h"
#include "core/text/asciitext.h"

namespace jurnal {
namespace {

// Records up to this many fields are searched field by field (the usual case, no allocation).
constexpr std::size_t kSearchedInPlace = 32;

}  // namespace

Result tooManyFields() {
  return Result(MessageCode::AdifTooManyFields, {std::to_string(kAdifMaxFields)});
}

std::string adifName(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = upperAscii(c);
  return out;
}

bool sameAdifName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

std::string_view AdifRecord::get(std::string_view name) const {
  for (std::size_t i = 0; i < m_count; ++i)
    if (sameAdifName(m_fields[i].name, name)) return m_fields[i].value;
  return {};
}

AdifField* AdifRecord::find(std::string_view name) {
  if (m_count <= kSearchedInPlace) {
    for (std::size_t i = 0; i < m_count; ++i)
      if (sameAdifName(m_fields[i].name, name)) return &m_fields[i];
    return nullptr;
  }
  // Names are set after append(): the table takes in the fields added since the last look-up.
  // A name given twice keeps its first place, as the search in place finds it.
  for (; m_named < m_count; ++m_named) m_names.emplace(adifName(m_fields[m_named].name), m_named);
  const auto it = m_names.find(adifName(name));
  return it == m_names.end() ? nullptr : &m_fields[it->second];
}

void AdifRecord::clear() {
  m_count = 0;
  forgetNames();
  if (!m_refusal.ok()) m_refusal = Result();
}

void AdifRecord::dropLast() {
  if (m_count == 0) return;
  --m_count;
  if (m_named > m_count) forgetNames();
}

void AdifRecord::forgetNames() {
  if (m_named == 0) return;
  m_names.clear();
  m_named = 0;
}

bool AdifRecord::has(std::string_view name) const {
  return !get(name).empty();
}

void AdifRecord::set(std::string_view name, std::string_view value, char type) {
  if (AdifField* field = find(name)) {
    if (value.empty()) {
      const auto i = field - m_fields.data();
      std::rotate(m_fields.begin() + i, m_fields.begin() + i + 1,
                  m_fields.begin() + static_cast<std::ptrdiff_t>(m_count));
      --m_count;
      forgetNames();
    } else {
      field->value.assign(value);
      field->type = type;
    }
    return;
  }
  if (value.empty()) return;
  AdifField& f = append();
  f.name = adifName(name);
  f.value.assign(value);
  f.type = type;
}

void AdifRecord::remove(std::string_view name) {
  set(name, {});
}

AdifField& AdifRecord::append() {
  if (m_count == m_fields.size()) m_fields.emplace_back();
  AdifField& f = m_fields[m_count++];
  f.name.clear();
  f.value.clear();
  f.type = 0;
  return f;
}

bool AdifRecord::sameFields(const AdifRecord& other) const {
  if (m_count != other.m_count) return false;
  for (std::size_t i = 0; i < m_count; ++i) {
    bool found = false;
    for (std::size_t j = 0; j < other.m_count && !found; ++j)
      found = other.m_fields[j].name == m_fields[i].name &&
              other.m_fields[j].value == m_fields[i].value;
    if (!found) return false;
  }
  return true;
}

}  // namespace jurnal
