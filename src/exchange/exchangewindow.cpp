// The exchange runs' progress window.
#include "exchange/exchangewindow.h"

#include <QLabel>

#include "platform/progresswindow.h"

namespace jurnal {

ProgressWindow* newExchangeProgressWindow() {
  ProgressWindow::Texts texts;
  texts.caption = QStringLiteral("Processing Records");
  auto* window = new ProgressWindow(texts);
  window->setUserString(QString());
  if (auto* pct = window->findChild<QLabel*>(QStringLiteral("PROGRESS:PCTTEXT")))
    pct->setText(QStringLiteral("0% Completed"));
  return window;
}

}  // namespace jurnal
