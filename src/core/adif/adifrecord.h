// One ADIF record (a contact or the header) as read from or written to an ADI or ADX file: its
// fields in file order, names in upper case, values as UTF-8 text. A field with an empty value
// is no field: readers drop it and set() removes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/result.h"

namespace jurnal {

// The most fields one record may have. The format defines a few hundred; a record with more is
// no contact but a hostile or broken file, refused by the readers before its fields fill memory
// or the log.
inline constexpr std::size_t kAdifMaxFields = 4096;

struct AdifField {
  std::string name;   // upper case: "CALL", "APP_JURNAL_DIPLOM", "NAME_INTL"
  std::string value;  // UTF-8
  char type = 0;      // the type indicator as given ('D', 'N', 'S', 'I', ...), 0 when none
};

class AdifRecord {
 public:
  // The value of a field (name in any case), or "" when the record has none.
  std::string_view get(std::string_view name) const;
  bool has(std::string_view name) const;
  // The field itself, or nullptr. A long record is looked up by a table of names built on the
  // way, so that filling a record field by field stays linear in its fields.
  AdifField* find(std::string_view name);
  // Replaces the field's value or adds the field at the end; an empty value removes it.
  void set(std::string_view name, std::string_view value, char type = 0);
  void remove(std::string_view name);
  void clear();
  bool empty() const { return m_count == 0; }

  // Why the reader that read this record refuses it, the record not being whole (a value past
  // the longest kept, the file ending inside it, too many fields, a record inside a header never
  // closed); ok for a whole record. clear() makes it ok.
  const Result& refusal() const { return m_refusal; }
  void setRefusal(Result why) { m_refusal = std::move(why); }

  std::size_t size() const { return m_count; }
  const AdifField& operator[](std::size_t i) const { return m_fields[i]; }
  AdifField& operator[](std::size_t i) { return m_fields[i]; }  // values only, never names
  const AdifField* begin() const { return m_fields.data(); }
  const AdifField* end() const { return m_fields.data() + m_count; }

  // Adds a field at the end without looking for one of the same name (readers: a name given
  // twice keeps its last value through set(), see the readers). Returns it for filling in; its
  // storage is reused from earlier records, so a reader allocates nothing per record.
  AdifField& append();
  // Drops the field appended last.
  void dropLast();

  // Equal fields in any order (type indicators aside).
  bool sameFields(const AdifRecord& other) const;

 private:
  void forgetNames();

  std::vector<AdifField> m_fields;  // the first m_count are the record's
  std::size_t m_count = 0;
  // Upper-case name to position of the fields [0, m_named), used once a record is long.
  std::unordered_map<std::string, std::size_t> m_names;
  std::size_t m_named = 0;
  Result m_refusal;
};

// Why a record of more than kAdifMaxFields fields is refused, for the readers.
Result tooManyFields();

// ASCII upper case of a field name.
std::string adifName(std::string_view name);
bool sameAdifName(std::string_view a, std::string_view b);

}  // namespace jurnal
