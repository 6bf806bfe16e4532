// Drives a procedure that opens with a file chooser, as a user does: starts it, waits for the
// chooser, lets `choose` answer it, waits for the procedure to end and returns its last notice
// (empty when it gave none). For the import, export and report-loading procedures' tests.
#pragma once

#include <functional>
#include <optional>

#include <QFileDialog>
#include <QPointer>
#include <QString>

#include "platform/errormanager.h"
#include "platform/procedure.h"
#include "support/testsupport.h"

namespace jurnal::test {

template <class P>
QString runThroughTheChooser(P* p, const std::function<void(QFileDialog*)>& choose) {
  QPointer<P> guard(p);
  std::optional<Response> response;
  QObject::connect(p, &Procedure::finished, [&response](Response r) { response = r; });
  p->start();
  EXPECT_TRUE(
      waitFor([&] { return guard && guard->fileDialog() && guard->fileDialog()->isVisible(); }));
  if (!guard || !guard->fileDialog()) return {};
  choose(guard->fileDialog());
  EXPECT_TRUE(waitFor([&] { return response.has_value(); }, 20000));
  const auto messages = ErrorManager::instance().takeMessages();
  return messages.isEmpty() ? QString() : messages.last().text;
}

}  // namespace jurnal::test
