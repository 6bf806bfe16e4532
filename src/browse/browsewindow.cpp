// The steps every browse window shares.
#include "browse/browsewindow.h"

#include <QTableView>

namespace jurnal {

BrowseWindow::BrowseWindow(const QString& name, ContextPtr context)
    : Procedure(name, std::move(context)) {
  setResizable(true);
  setHoldsJurnal(true);
}

void BrowseWindow::closeFiles() {
  if (m_browse) m_browse->deleteLater();
}

void BrowseWindow::windowOpened() {
  m_browse->start();
  m_browse->list()->setFocus();
}

}  // namespace jurnal
