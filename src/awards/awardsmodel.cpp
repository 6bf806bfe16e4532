// The awards window's matrix as a table.
#include "awards/awardsmodel.h"

#include <algorithm>
#include <array>

#include <QBrush>
#include <QColor>

#include "core/adif/adifbands.h"

namespace jurnal {
namespace {

constexpr std::array<const char*, AwardsModel::kBandColumns> kBandNames = {
    "160m", "80m", "60m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "2m"};

// Worked and not confirmed: yellow; confirmed: green. The letter says the same for a reader who
// cannot tell the colours apart.
const QColor kWorkedColour(255, 226, 122);
const QColor kConfirmedColour(134, 206, 134);
const QColor kTotalsColour(226, 226, 226);

}  // namespace

AwardsModel::AwardsModel(QObject* parent) : QAbstractTableModel(parent) {}

void AwardsModel::show(std::shared_ptr<const AwardsSnapshot> snapshot, Award award,
                       ModeFilter filter, QStringList names) {
  beginResetModel();
  m_snapshot = std::move(snapshot);
  m_award = award;
  m_filter = filter;
  m_names = std::move(names);
  m_matrix = m_snapshot ? &m_snapshot->matrix(award, filter) : nullptr;
  order();
  endResetModel();
}

int AwardsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_matrix ? 0 : static_cast<int>(m_rows.size()) + 1;
}

int AwardsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

int AwardsModel::itemOfRow(int row) const {
  return row >= 1 && row <= static_cast<int>(m_rows.size())
             ? m_rows[static_cast<std::size_t>(row - 1)]
             : -1;
}

int AwardsModel::bandOfColumn(int column) {
  if (column == kAnyBandColumn) return -1;
  if (column < kFirstBandColumn || column >= kAnyBandColumn) return -2;
  return adifBandIndexOf(kBandNames[static_cast<std::size_t>(column - kFirstBandColumn)]);
}

const std::string& AwardsModel::keyOf(int item) const {
  static const std::string kNone;
  if (!m_snapshot || item < 0) return kNone;
  const auto& keys = m_snapshot->keys[static_cast<std::size_t>(m_award)];
  return item < static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(item)] : kNone;
}

AwardMark AwardsModel::markOf(int item, int column) const {
  const int band = bandOfColumn(column);
  if (band == -2 || !m_matrix) return AwardMark::None;
  return m_matrix->mark(item, band == -1 ? m_matrix->anyColumn() : band);
}

int AwardsModel::bandsWith(int item, AwardMark least) const {
  int n = 0;
  for (int c = kFirstBandColumn; c < kAnyBandColumn; ++c) n += markOf(item, c) >= least ? 1 : 0;
  return n;
}

QVariant AwardsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !m_matrix) return {};
  const int column = index.column();
  const int item = itemOfRow(index.row());
  const int band = bandOfColumn(column);
  if (item < 0) {  // the totals row
    if (role == Qt::BackgroundRole) return QBrush(kTotalsColour);
    if (role == Qt::TextAlignmentRole && band != -2) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    if (column == kPrefixColumn) return QStringLiteral("Итого");
    if (band == -2) return {};
    const int col = band == -1 ? m_matrix->anyColumn() : band;
    return QStringLiteral("%1/%2").arg(m_matrix->worked(col)).arg(m_matrix->confirmed(col));
  }
  switch (role) {
    case Qt::DisplayRole:
      if (column == kPrefixColumn) return QString::fromStdString(keyOf(item));
      if (column == kNameColumn) return item < m_names.size() ? m_names[item] : QString();
      if (column == kWorkedColumn) return bandsWith(item, AwardMark::Worked);
      if (column == kConfirmedColumn) return bandsWith(item, AwardMark::Confirmed);
      switch (markOf(item, column)) {
        case AwardMark::Worked:
          return QStringLiteral("W");
        case AwardMark::Confirmed:
          return QStringLiteral("C");
        case AwardMark::None:
          break;
      }
      return QString();
    case Qt::BackgroundRole: {
      const AwardMark m = markOf(item, column);
      if (m == AwardMark::Worked) return QBrush(kWorkedColour);
      if (m == AwardMark::Confirmed) return QBrush(kConfirmedColour);
      return {};
    }
    case Qt::TextAlignmentRole:
      return column == kNameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
      return {};
  }
}

QVariant AwardsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kPrefixColumn:
      return QStringLiteral("Префикс");
    case kNameColumn:
      return QStringLiteral("Название");
    case kWorkedColumn:
      return QStringLiteral("Раб.");
    case kConfirmedColumn:
      return QStringLiteral("Подт.");
    case kAnyBandColumn:
      return QStringLiteral("Все");
    default:
      break;
  }
  if (section >= kFirstBandColumn && section < kAnyBandColumn) {
    QString name =
        QString::fromLatin1(kBandNames[static_cast<std::size_t>(section - kFirstBandColumn)]);
    return name.chopped(1);  // "160m" -> "160": the header reads as metres
  }
  return {};
}

void AwardsModel::sort(int column, Qt::SortOrder order) {
  beginResetModel();
  m_sortColumn = column;
  m_sortOrder = order;
  this->order();
  endResetModel();
}

void AwardsModel::order() {
  m_rows.clear();
  if (!m_matrix) return;
  for (int i = 0; i < m_matrix->items; ++i) m_rows.push_back(i);
  // Zones sort by number, prefixes and names as text; marks and counts with most first when
  // descending. Ties keep the item order.
  const bool numeric = m_award == Award::Waz || m_award == Award::Itu;
  const int column = m_sortColumn;
  const auto key = [&](int item) -> QVariant {
    if (column == kPrefixColumn)
      return numeric ? QVariant(item) : QVariant(QString::fromStdString(keyOf(item)));
    if (column == kNameColumn) return item < m_names.size() ? m_names[item] : QString();
    if (column == kWorkedColumn) return bandsWith(item, AwardMark::Worked);
    if (column == kConfirmedColumn) return bandsWith(item, AwardMark::Confirmed);
    return static_cast<int>(markOf(item, column));
  };
  std::vector<QVariant> keys(static_cast<std::size_t>(m_matrix->items));
  for (int i = 0; i < m_matrix->items; ++i) keys[static_cast<std::size_t>(i)] = key(i);
  const auto less = [&](int a, int b) {
    const QVariant& x = keys[static_cast<std::size_t>(a)];
    const QVariant& y = keys[static_cast<std::size_t>(b)];
    if (x.typeId() == QMetaType::QString)
      return QString::localeAwareCompare(x.toString(), y.toString()) < 0;
    return x.toInt() < y.toInt();
  };
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
    return m_sortOrder == Qt::AscendingOrder ? less(a, b) : less(b, a);
  });
}

}  // namespace jurnal
