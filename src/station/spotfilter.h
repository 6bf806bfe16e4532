// Which spots the spots window lists: all, or those of one band, one mode group (CW,
// telephony, data), only the new ones (new entity, new on the band, new mode on the band), or
// those a spotter of one continent sent. The filters combine.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include "core/adif/modegroup.h"

namespace jurnal {

class SpotListModel;

class SpotFilter final : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit SpotFilter(SpotListModel* source, QObject* parent = nullptr);

  // "" lets every value through.
  void setBand(const QString& band);
  void setGroup(ModeGroup group);  // Unknown: every group
  void setOnlyNew(bool onlyNew);
  void setContinent(const QString& continent);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  SpotListModel* m_source;
  QString m_band;
  ModeGroup m_group = ModeGroup::Unknown;
  bool m_onlyNew = false;
  QString m_continent;
};

}  // namespace jurnal
