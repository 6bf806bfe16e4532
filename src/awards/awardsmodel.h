// The awards window's matrix as a table: a totals row first (items worked / confirmed on each
// band), then one row per item of the award, worked or not, so the gaps show. Columns: prefix,
// name, bands worked, bands confirmed, the twelve bands from 160 m to 2 m, and any band ("Все").
// A cell is empty, "W" (worked) or "C" (confirmed), in colour as well as letter. Sorting keeps
// the totals row on top.
#pragma once

#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "awards/awardssnapshot.h"

namespace jurnal {

class AwardsModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kPrefixColumn = 0, kNameColumn = 1, kWorkedColumn = 2, kConfirmedColumn = 3,
                       kFirstBandColumn = 4;
  static constexpr int kBandColumns = 12;
  static constexpr int kAnyBandColumn = kFirstBandColumn + kBandColumns;
  static constexpr int kColumnCount = kAnyBandColumn + 1;

  explicit AwardsModel(QObject* parent = nullptr);

  // Shows `award` under `filter` from `snapshot`; `names` holds each item's name.
  void show(std::shared_ptr<const AwardsSnapshot> snapshot, Award award, ModeFilter filter,
            QStringList names);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  // The item of a row (-1 for the totals row) and the ADIF band index of a column (-1: any
  // band; -2: no band column).
  int itemOfRow(int row) const;
  static int bandOfColumn(int column);
  Award award() const { return m_award; }
  ModeFilter filter() const { return m_filter; }
  const std::string& keyOf(int item) const;

 private:
  AwardMark markOf(int item, int column) const;
  int bandsWith(int item, AwardMark least) const;
  void order();

  std::shared_ptr<const AwardsSnapshot> m_snapshot;
  const AwardMatrix* m_matrix = nullptr;
  Award m_award = Award::Dxcc;
  ModeFilter m_filter = ModeFilter::All;
  QStringList m_names;
  std::vector<int> m_rows;  // item of each row after the totals row
  int m_sortColumn = kPrefixColumn;
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

}  // namespace jurnal
