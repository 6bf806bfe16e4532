// The spots' rows and what each cell shows.
#include "station/spotlistmodel.h"

#include <array>

namespace jurnal {

namespace {

// Column titles in the order of SpotListModel::Column.
constexpr std::array<const char*, SpotListModel::ColumnCount> kTitles = {
    "Время", "кГц", "Позывной", "Страна", "Диапазон", "Вид", "Статус", "Комментарий", "Спотер"};

}  // namespace

SpotListModel::SpotListModel(QObject* parent) : QAbstractTableModel(parent) {}

int SpotListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SpotListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QColor SpotListModel::needColour(SpotNeed need) {
  switch (need) {
    case SpotNeed::NewEntity:
      return {255, 170, 170};  // red: a new entity
    case SpotNeed::NewBand:
      return {255, 205, 140};  // orange: the entity new on the band
    case SpotNeed::NewMode:
      return {255, 245, 150};  // yellow: new in the mode on the band
    case SpotNeed::Worked:
      return {255, 255, 255};  // plain: worked
    case SpotNeed::Confirmed:
      return {200, 235, 200};  // green: worked and confirmed
  }
  return {255, 255, 255};
}

QString SpotListModel::needText(SpotNeed need) {
  return QString::fromStdString(spotNeedText(need));
}

QVariant SpotListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const SpotRow& r = row(index.row());
  if (role == Qt::BackgroundRole) return needColour(r.need);
  if (role == Qt::ForegroundRole) return QColor(Qt::black);
  if (role == Qt::TextAlignmentRole && index.column() == Frequency)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case Time:
      return r.time;
    case Frequency:
      return QString::fromStdString(r.spot.khzText);
    case Call:
      return QString::fromStdString(r.spot.dxCall);
    case Entity:
      return r.entity;
    case Band:
      return r.band;
    case Mode:
      return r.mode;
    case Status:
      return needText(r.need);
    case Comment:
      return QString::fromStdString(r.spot.comment);
    case Spotter:
      return QString::fromStdString(r.spot.spotter);
    default:
      return {};
  }
}

QVariant SpotListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= ColumnCount)
    return {};
  return QString::fromUtf8(kTitles[static_cast<std::size_t>(section)]);
}

void SpotListModel::addRows(std::vector<SpotRow> rows) {
  if (rows.empty()) return;
  // Only the newest kMaxRows of the batch can stay.
  if (rows.size() > static_cast<std::size_t>(kMaxRows))
    rows.erase(rows.begin(), rows.end() - kMaxRows);
  const int added = static_cast<int>(rows.size());
  const int overflow = rowCount() + added - kMaxRows;
  if (overflow > 0) {
    beginRemoveRows({}, rowCount() - overflow, rowCount() - 1);
    m_rows.erase(m_rows.end() - overflow, m_rows.end());
    endRemoveRows();
  }
  beginInsertRows({}, 0, added - 1);
  for (SpotRow& r : rows) m_rows.push_front(std::move(r));
  endInsertRows();
}

void SpotListModel::setNeed(int r, SpotNeed need, std::uint64_t needOf) {
  SpotRow& target = m_rows[static_cast<std::size_t>(r)];
  target.needOf = needOf;
  if (target.need == need) return;
  target.need = need;
  emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

void SpotListModel::clear() {
  beginResetModel();
  m_rows.clear();
  endResetModel();
}

}  // namespace jurnal
