// The frequency report as the menu starts it, on a generated log of N contacts (argument, 10 000
// when none): the time from the menu command to the first preview page painted, the longest
// time the event loop was held up meanwhile (how long Cancel could wait), the pages, and the
// process's peak memory from the start of the report (the log's generation not counted).
// With --labels, QSL labels for every contact of the log (a period open at both ends, 3×7
// sheets) in its place.
//   QT_QPA_PLATFORM=offscreen build/bench_preview 200000 [preview.png] [--labels]
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/generator.h"
#include "core/files/threadfiles.h"
#include "platform/dialogunits.h"
#include "platform/errormanager.h"
#include "platform/report/reportpageview.h"
#include "platform/runtime.h"
#include "reports/journalreport.h"
#include "reports/qsllabelrequest.h"
#include "reports/reportprocedures.h"

using namespace jurnal;

namespace {

// Peak resident memory of the process in MB (VmHWM), and its reset (Linux 4.0 and later).
double peakMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return -1;
}
void resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  installFontSubstitutions();
  const bool labels = argc > 1 && std::strcmp(argv[argc - 1], "--labels") == 0;
  if (labels) --argc;
  const long long count = argc > 1 ? std::atoll(argv[1]) : 10000;
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  {
    ThreadFiles files;
    FileManager::jurnal().open(files);
    Generator::generate(*files.jurnalFile(), count, 7, dateFromCalendar(2024, 1, 1));
    FileManager::jurnal().close(files);
  }
  ErrorManager::instance().setCaptureMode(true);
  registerReportProcedures(Runtime::instance().registry());
  app.processEvents();
  resetPeak();
  const double base = peakMb();

  QElapsedTimer clock;
  qint64 painted = -1, longestStall = 0, lastTick = 0;
  int pages = 0;
  QTimer ticker;  // a 10 ms tick: the gap between two ticks is how long the loop was held up
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestStall = std::max(longestStall, now - lastTick);
    lastTick = now;
  });
  clock.start();
  ticker.start(10);
  qslLabelRequest().choice = QslLabelRequest::Choice::Period;
  auto* report = qobject_cast<JournalReport*>(Runtime::instance().startOnNewThread(
      labels ? QStringLiteral("PrintQSL:LABELS") : QStringLiteral("PrintJUR:BAND_KEY")));
  if (!report) {
    std::fprintf(stderr, "the report did not start\n");
    return 1;
  }
  QObject::connect(report, &JournalReport::previewShown, [&](ReportPreview* preview) {
    pages = preview->pageCount();
    QObject::connect(preview->previewWidget(), &ReportPageView::firstPagePainted, [&, preview] {
      painted = clock.elapsed();
      if (argc > 2) preview->grab().save(QString::fromLocal8Bit(argv[2]));
      QTimer::singleShot(200, &app, &QApplication::quit);  // a few more ticks after the paint
    });
  });
  QTimer::singleShot(120000, &app, &QApplication::quit);
  app.exec();
  std::printf(
      "contacts %lld  pages %d  menu to first page painted %lld ms  longest event-loop stall %lld "
      "ms  "
      "peak memory %.0f MB (%.0f MB before the report)\n",
      count, pages, painted, longestStall, peakMb(), base);
  return painted < 0 ? 1 : 0;
}
