// The diploma points list.
#include "browse/diplom.h"

#include <cstdlib>

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "browse/diplom.window.h"
#include "core/files/threadfiles.h"
#include "core/settings/globals.h"
#include "core/text/win1251.h"
#include "platform/browse/browsebonusview.h"
#include "platform/browse/browsemanager.h"
#include "platform/dialogunits.h"
#include "platform/displaytext.h"
#include "platform/procedurenames.h"
#include "platform/resizer.h"
#include "platform/windowlayout.h"

namespace jurnal {

Diplom::Diplom(ContextPtr context) : BrowseWindow(name::Diplom, std::move(context)) {
  // JURNAL is held open with BONUS though the list does not read it.
  setHoldsBonus(true);
}

Diplom::~Diplom() = default;

QString Diplom::sumText(int sum) {
  QString digits = QString::number(std::abs(sum));
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
  return sum < 0 ? QLatin1Char('-') + digits : digits;
}

void Diplom::fillRow(const BonusRecord& rec, BrowseRow& row) {
  row.values = {fieldString(rec.diplomName), sumText(rec.summa.get())};
}

QWidget* Diplom::createWindow() {
  const WindowLayout layout(windows::diplom::kTable);
  QWidget* w = layout.window();
  const DialogUnits& u = layout.units();
  const QSize designed = layout.designed();
  auto* list = layout.get<QTableView>("BROWSE:1");
  auto* bar = layout.get<QScrollBar>("BROWSE:1:SCROLL");
  connect(layout.get<QPushButton>("CLOSE"), &QPushButton::clicked, this, &Diplom::requestClose);

  auto view = std::make_unique<BrowseBonusView>(context().files(), &Diplom::fillRow);
  m_browse = new BrowseManager(list, bar, std::move(view), this);
  m_browse->setColumns(
      {{QStringLiteral("Диплом"), 100, Qt::AlignLeft, Qt::AlignLeft, 2, true, 0, {}, 20},
       {QStringLiteral("Сумма"), 10, Qt::AlignHCenter, Qt::AlignRight, 2, true, 0, longest::kSum}},
      u);
  fitWindowToColumns(w, list, m_browse->columnsWidth(), designed);
  // The sum column is designed narrower than "99,999": it takes the rest of the list's width.
  list->horizontalHeader()->setStretchLastSection(true);
  m_browse->setLocator(0, {BrowseManager::LocatorKind::Step, {}});
  return w;
}

}  // namespace jurnal
