// The spots window's list: newest spot on top, at most a thousand (older ones leave), each
// with its time (UTC), frequency (kHz as the node sent it), DX callsign, entity in Russian,
// band, guessed mode, status against the log as text and as the row's colour, comment and
// spotter. What is shown is worked out once per spot (and again when the log changes), never
// while painting.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include "core/adif/modegroup.h"
#include "core/cluster/clusterline.h"
#include "core/cluster/spotneed.h"

namespace jurnal {

struct SpotRow {
  ClusterSpot spot;
  QString time;    // "1234"
  QString entity;  // Russian name; "" when the call has none
  QString band;    // ADIF band ("20m"); "" off the bands
  QString mode;    // ADIF mode guessed ("CW", "SSB", "FT8"); "" when only the group is known
  ModeGroup group = ModeGroup::Unknown;
  QString continent;  // the spotter's ("EU"); "" unknown
  SpotNeed need = SpotNeed::NewEntity;
  std::uint64_t needOf = 0;  // the log's state the need was worked out against
};

class SpotListModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Time, Frequency, Call, Entity, Band, Mode, Status, Comment, Spotter, ColumnCount };
  static constexpr int kMaxRows = 1000;

  explicit SpotListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Puts `rows` (oldest first) on top of the list, the last of them topmost; the oldest rows
  // beyond kMaxRows leave.
  void addRows(std::vector<SpotRow> rows);
  const SpotRow& row(int r) const { return m_rows[static_cast<std::size_t>(r)]; }
  // A row's need worked out again (the log changed).
  void setNeed(int r, SpotNeed need, std::uint64_t needOf);
  void clear();

  // The background of a row of each need, and its text for the legend and the status column.
  static QColor needColour(SpotNeed need);
  static QString needText(SpotNeed need);

 private:
  std::deque<SpotRow> m_rows;  // newest first
};

}  // namespace jurnal
