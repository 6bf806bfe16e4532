// The spots window's filters over its list.
#include "station/spotfilter.h"

#include "station/spotlistmodel.h"

namespace jurnal {

SpotFilter::SpotFilter(SpotListModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source) {
  setSourceModel(source);
  // A need worked out again may let a row in or out.
  setDynamicSortFilter(true);
}

void SpotFilter::setBand(const QString& band) {
  m_band = band;
  invalidateFilter();
}

void SpotFilter::setGroup(ModeGroup group) {
  m_group = group;
  invalidateFilter();
}

void SpotFilter::setOnlyNew(bool onlyNew) {
  m_onlyNew = onlyNew;
  invalidateFilter();
}

void SpotFilter::setContinent(const QString& continent) {
  m_continent = continent;
  invalidateFilter();
}

bool SpotFilter::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const {
  const SpotRow& r = m_source->row(sourceRow);
  if (!m_band.isEmpty() && r.band != m_band) return false;
  if (m_group != ModeGroup::Unknown && r.group != m_group) return false;
  if (m_onlyNew && !isNewNeed(r.need)) return false;
  return m_continent.isEmpty() || r.continent == m_continent;
}

}  // namespace jurnal
