// The callbook in the contact form, offscreen, against a local stand-in of the service:
//  1. a kept answer: from the callsign field being left (its focus-out event) until the
//     operator's name and town are in their fields, for calls of a cache of 10,000 answers;
//  2. the window thread's longest single event while the form asks for calls nobody has kept
//     (one every 20 ms, a tenth of them answered 300 ms late), the stand-in on a thread of its
//     own so that only the log book's work is counted.
// Median, 99th percentile and worst, in wall time and in the window thread's own CPU time (on
// a loaded machine the wall time also holds the waits for a core).
//   bench_callbook [calls]   (default 1000)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "callbook/callbook.h"
#include "callbook/callbookserver.h"
#include "callbook/passwordstore.h"
#include "core/callbook/callbookcache.h"
#include "core/settings/globals.h"
#include "entry/updatejurnal.h"
#include "platform/context.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/inisections.h"
#include "platform/keyboard/keyboardlayoutfake.h"
#include "platform/runtime.h"
#include "timedapplication.h"

namespace {

using namespace jurnal;
using benchloop::TimedApplication;
using Clock = std::chrono::steady_clock;

// The calling thread's CPU time in milliseconds.
double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

QString callNumber(int i) {
  return QStringLiteral("UA%1A%2").arg(1 + i % 9).arg(QChar('A' + (i / 9) % 26)) +
         QString::number(i / 234);
}

void report(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%s, %zu calls: median %.3f ms, 99th %.3f ms, worst %.3f ms\n", what, ms.size(),
              ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
}

void leave(QLineEdit* radio, const QString& call) {
  radio->setText(call);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(radio, &out);
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 1000;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  TimedApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  installFontSubstitutions();
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  setIniFilePath(QStringLiteral("./config.ini"));
  ErrorManager::instance().setCaptureMode(true);
  KeyboardLayoutFake keyboard;
  KeyboardLayout::setCurrent(&keyboard);

  // The stand-in on its own thread knows every call; a tenth answer 300 ms late.
  QThread serverThread;
  test::CallbookServer* server = nullptr;
  QString base;
  QObject::connect(&serverThread, &QThread::started, [&] {
    server = new test::CallbookServer;
    for (int i = 0; i < 2 * calls; ++i) {
      server->known[callNumber(i)] = {QStringLiteral("Иван"), QStringLiteral("Москва"),
                                      QStringLiteral("KO85ts"), 54};
      if (i % 10 == 0) server->slowMs[callNumber(i)] = 300;
    }
    base = server->base();
  });
  serverThread.start();
  while (base.isEmpty()) QThread::msleep(5);

  const CallbookSettings settings{CallbookService::HamQth, "op", base.toStdString()};
  saveCallbookSettings("./config.ini", settings);
  PasswordStore(dir.path(), settings).writeFile(QStringLiteral("secret"));
  {
    CallbookCache cache;
    cache.open(CallbookCache::kFileName);
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < 10000; ++i) {
      cache.store({.call = QStringLiteral("R%1K").arg(i).toStdString(),
                   .name = "Пётр",
                   .qth = "Сергиев Посад Московской области",
                   .grid = "KO86ug",
                   .dxcc = 54,
                   .source = "hamqth",
                   .fetched = now});
    }
  }
  Callbook callbook(QStringLiteral("./config.ini"));
  CallbookLookup::install(&callbook);

  auto thread = std::make_shared<Context>();
  globals().request = Request::Insert;
  auto* form = new UpdateJurnal(thread);
  Runtime::instance().call(nullptr, form);
  auto* radio = form->window()->findChild<QLineEdit*>(QStringLiteral("JUR:RADIO"));
  auto* op = form->window()->findChild<QLineEdit*>(QStringLiteral("JUR:OPERATOR"));
  auto* qth = form->window()->findChild<QLineEdit*>(QStringLiteral("JUR:QTH"));

  std::vector<double> kept, keptCpu;
  for (int i = 0; i < calls; ++i) {
    leave(radio, QStringLiteral("X"));  // another call: the last fill goes
    const auto t0 = Clock::now();
    const double cpu0 = threadCpuMs();
    leave(radio, QStringLiteral("R%1K").arg((i * 7919) % 10000));
    kept.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    keptCpu.push_back(threadCpuMs() - cpu0);
    if (op->text().isEmpty() || qth->text().isEmpty()) {
      std::printf("call %d: not filled from the cache\n", i);
      return 1;
    }
  }
  report("kept answer in the form after the callsign is left, wall", kept);
  report("kept answer in the form after the callsign is left, CPU", keptCpu);

  int next = 0, filled = 0;
  QObject::connect(&callbook, &CallbookLookup::answered, [&] { ++filled; });
  QTimer typing;
  typing.setInterval(20);
  QObject::connect(&typing, &QTimer::timeout, [&] {
    if (next < calls) leave(radio, callNumber(next++));
  });
  app.start();
  typing.start();
  // Typing, then two seconds for the last answers.
  const auto end = Clock::now() + std::chrono::milliseconds(20 * calls + 2000);
  while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  std::printf("%d calls asked from the service, %d answers came (the others were typed over)\n",
              calls, filled);
  std::printf("longest event on the window thread while they ran: %.2f ms wall, %.2f ms CPU\n",
              app.worstMs(), app.worstCpuMs());

  form->finish(Response::Cancelled);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CallbookLookup::install(nullptr);
  server->deleteLater();  // on its own thread, as the thread ends
  serverThread.quit();
  serverThread.wait();
  KeyboardLayout::setCurrent(nullptr);
  return 0;
}
