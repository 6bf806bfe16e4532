// Reading the contact log for a browse list.
#include "platform/browse/browsejurnalview.h"

#include <limits>

#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"

namespace jurnal {

BrowseJurnalView::BrowseJurnalView(ThreadFiles& files, std::vector<JurSelection> orders,
                                   RowFill rowFill)
    : m_files(files), m_orders(std::move(orders)), m_rowFill(std::move(rowFill)) {
  // An empty list gets one default selection, so orderCount() is at least 1 and m_orders.front()
  // is valid.
  if (m_orders.empty()) m_orders.push_back({});
  m_sel = m_orders.front();
}

void BrowseJurnalView::setOrder(int order) {
  // An order out of range falls back to the first. Copying the registered selection also drops any
  // prefix set by setSelectionKey.
  if (order < 0 || order >= orderCount()) order = 0;
  m_order = order;
  m_sel = m_orders[static_cast<std::size_t>(order)];
}

void BrowseJurnalView::setSelectionKey(const std::string& cp1251Key) {
  // The prefix is kept as given, in CP1251; the next read filters by it.
  m_sel.prefix = cp1251Key;
}

bool BrowseJurnalView::textKey() const {
  return jurKeyStorage(m_sel.key).text;
}

std::vector<BrowseRow> BrowseJurnalView::read(const std::optional<JurPosition>& from, Bound bound,
                                              Direction direction, int limit) {
  std::vector<BrowseRow> rows;
  JurnalStore* file = m_files.jurnalStore();
  // With no open log, or a limit of 0 or less, no rows are returned and nothing is read.
  if (!file || limit <= 0) return rows;
  const std::vector<JurnalRow> read =
      file->read(m_sel, from, bound == Bound::Inclusive, direction == Direction::Forward, limit);
  rows.reserve(read.size());
  for (const JurnalRow& r : read) {
    BrowseRow row;
    // The position is built from the order's key, so the manager can resume reading from this row.
    row.position = positionOf(m_sel.key, r);
    if (m_rowFill) m_rowFill(r.rec, row);
    rows.push_back(std::move(row));
  }
  return rows;
}

bool BrowseJurnalView::reload(std::int64_t id) {
  JurnalStore* file = m_files.jurnalStore();
  if (!file) return false;
  const std::optional<JurnalRecord> rec = file->fetch(id);
  if (!rec) return false;
  // The buffer receives the stored record, not the row's values.
  m_files.jurnal = *rec;
  m_files.jurnalId = id;  // the called form changes or deletes the contact by it
  return true;
}

std::optional<JurPosition> BrowseJurnalView::positionOfBuffer(std::optional<std::int64_t> id) {
  JurnalStore* file = m_files.jurnalStore();
  const JurnalRecord& buffer = m_files.jurnal;
  // A record for which inKey is false has no place in this order, so no position is returned.
  if (!file || !inKey(m_sel.key, buffer)) return std::nullopt;
  const KeyValue key = keyValueOf(m_sel.key, buffer);
  // An id whose record can still be fetched keeps its position as it is.
  if (id && file->fetch(*id)) return JurPosition{key, *id};
  // The contact just added: the last one with this key value that equals the buffer. Equal
  // key values keep the order of adding, so it is met first reading backwards.
  JurSelection exact = m_sel;
  // The range is narrowed to exactly this key value. The prefix is dropped so it cannot hide the
  // record.
  exact.prefix.clear();
  exact.low = key;
  exact.high = key;
  auto scan = file->scanFrom(exact, std::nullopt, true, false);
  JurnalRow row;
  while (scan->next(row))
    if (row.rec == buffer) return JurPosition{key, row.id};
  // When no equal record is found, the largest id places the position after every row with this
  // key value.
  return JurPosition{key, std::numeric_limits<std::int64_t>::max()};
}

std::int64_t BrowseJurnalView::dataVersion() {
  JurnalStore* file = m_files.jurnalStore();
  return file ? file->dataVersion() : 0;
}

// The manager compares this count between reads to tell a failed read from an empty log.
std::uint64_t BrowseJurnalView::readFailures() const {
  const JurnalStore* file = m_files.jurnalStore();
  return file ? file->readErrorCount() : 0;
}

}  // namespace jurnal
