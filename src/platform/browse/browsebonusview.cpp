// Reading the diploma totals for a browse list.
#include "platform/browse/browsebonusview.h"

#include <algorithm>

#include "core/files/threadfiles.h"
#include "core/text/fixedtext.h"
#include "core/text/win1251.h"

namespace jurnal {
namespace {

// A key that holds no string yields an empty key, which compares below every non-empty name.
std::string upperKey(const KeyValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return upperCp1251(trimRight(*s));
  return {};
}

}  // namespace

// m_version starts at -1, which no store reports, so the first refresh always builds the list.
BrowseBonusView::BrowseBonusView(ThreadFiles& files, RowFill rowFill)
    : m_files(files), m_rowFill(std::move(rowFill)) {}

void BrowseBonusView::setSelectionKey(const std::string& cp1251Key) {
  m_key = upperCp1251(cp1251Key);
}

// The in-memory list is rebuilt only when the store's data version differs from the one it was
// built at. With no store, the list is cleared and stays empty.
void BrowseBonusView::refresh() {
  BonusStore* file = m_files.bonusStore();
  const std::int64_t version = file ? file->dataVersion() : 0;
  if (version == m_version && file) return;
  m_version = version;
  m_entries.clear();
  if (!file) return;
  for (const BonusRow& r : file->readAll()) {
    Entry e;
    // The key is the upper-cased diploma name; the record id breaks ties between equal names.
    e.position = {KeyValue(upperCp1251(fieldText(r.rec.diplomName))), r.id};
    e.rec = r.rec;
    m_entries.push_back(e);
  }
  // The same order as the key: upper case compared byte by byte in UTF-8, as the file keeps it.
  std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
    const std::string ka = cp1251ToUtf8(std::get<std::string>(a.position.key));
    const std::string kb = cp1251ToUtf8(std::get<std::string>(b.position.key));
    // Because the id breaks ties, the order is total and no two entries share a position.
    return ka != kb ? ka < kb : a.position.id < b.position.id;
  });
}

std::vector<BrowseBonusView::Entry> BrowseBonusView::selected() const {
  // With no selection key, every entry is returned. Otherwise only entries whose upper-cased name
  // begins with the key's CP1251 bytes are kept.
  if (m_key.empty()) return m_entries;
  std::vector<Entry> out;
  for (const Entry& e : m_entries)
    if (std::get<std::string>(e.position.key).starts_with(m_key)) out.push_back(e);
  return out;
}

std::vector<BrowseRow> BrowseBonusView::read(const std::optional<JurPosition>& from, Bound bound,
                                             Direction direction, int limit) {
  refresh();
  const std::vector<Entry> entries = selected();
  std::vector<BrowseRow> rows;
  // Positions compare in the sorted (UTF-8) order; find the place of `from` by that order.
  auto less = [](const JurPosition& a, const JurPosition& b) {
    const std::string ka = cp1251ToUtf8(std::get<std::string>(a.key));
    const std::string kb = cp1251ToUtf8(std::get<std::string>(b.key));
    return ka != kb ? ka < kb : a.id < b.id;
  };
  // Inclusive means a row exactly at `from` is returned.
  const bool inclusive = bound == Bound::Inclusive;
  JurPosition start;
  // `from` is upper-cased like the stored keys, so a position typed in any case lands in the right
  // place.
  if (from) start = {KeyValue(upperKey(from->key)), from->id};
  auto add = [&](const Entry& e) {
    BrowseRow row;
    row.position = e.position;
    if (m_rowFill) m_rowFill(e.rec, row);
    rows.push_back(std::move(row));
  };
  if (direction == Direction::Forward) {
    for (const Entry& e : entries) {
      // Reading stops at `limit` rows, so a limit of 0 or less returns none.
      if (static_cast<int>(rows.size()) >= limit) break;
      // Reading forward skips entries before `start`, and with an exclusive bound also `start`
      // itself. With entries A/1, B/2 and C/3 and from = B/2, inclusive gives B, C and exclusive
      // gives C.
      if (from && (inclusive ? less(e.position, start) : !less(start, e.position))) continue;
      add(e);
    }
  } else {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (static_cast<int>(rows.size()) >= limit) break;
      // Reading backward mirrors this: from B/2, inclusive gives B, A and exclusive gives A.
      if (from && (inclusive ? less(start, it->position) : !less(it->position, start))) continue;
      add(*it);
    }
  }
  return rows;
}

// The stored record is copied into the thread's bonus buffer. It returns false when the store or
// the record is gone.
bool BrowseBonusView::reload(std::int64_t id) {
  BonusStore* file = m_files.bonusStore();
  if (!file) return false;
  const auto rec = file->fetch(id);
  if (!rec) return false;
  m_files.bonus = *rec;
  return true;
}

std::optional<JurPosition> BrowseBonusView::positionOfBuffer(std::optional<std::int64_t> id) {
  // The position comes from the buffer's name, not from the list; an empty name has no position.
  // Without an id, id 0 is used.
  const std::string name = upperCp1251(fieldText(m_files.bonus.diplomName));
  if (name.empty()) return std::nullopt;
  return JurPosition{KeyValue(name), id.value_or(0)};
}

std::int64_t BrowseBonusView::dataVersion() {
  BonusStore* file = m_files.bonusStore();
  return file ? file->dataVersion() : 0;
}

}  // namespace jurnal
