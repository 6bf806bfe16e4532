// Scratch folders, event pumping and the procedures registered once for the Qt-layer tests.
#include "support/testsupport.h"

#include <set>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "core/settings/globals.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/runtime.h"

namespace jurnal::test {

// m_dir is declared first, so the temporary folder exists before the working directory moves into
// it.
ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath()) {
  QDir::setCurrent(m_dir.path());
  // Set after the move, so the relative path names a file in the scratch folder.
  setIniFilePath(QStringLiteral("./config.ini"));
  resetGlobals();
  ErrorManager::instance().setCaptureMode(true);
}

ScratchFolder::~ScratchFolder() {
  // Deferred deletes run while the scratch folder is still current; m_dir removes the folder only
  // after this body ends.
  pumpEvents();
  QDir::setCurrent(m_previous);
}

QByteArray ScratchFolder::read(const QString& name) const {
  QFile f(file(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  // Each round handles events for up to 20 ms, then sleeps 2 ms; done() is asked again at the end,
  // so a condition met just at the deadline still counts.
  while (!done() && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return done();
}

void pumpEvents() {
  // Three rounds catch deletes and events posted by the handlers of a previous round.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

void registerOnce(void (*registerLayer)(ProcedureRegistry&)) {
  static std::set<void (*)(ProcedureRegistry&)> done;
  // insert reports true only for a pointer not yet in the set, so a layer registers once per test
  // program.
  if (done.insert(registerLayer).second) registerLayer(Runtime::instance().registry());
}

}  // namespace jurnal::test
