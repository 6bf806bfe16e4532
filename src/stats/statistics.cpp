// The statistics window: period, charts, saving and printing; the worker does the reading.
#include "stats/statistics.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include "core/daytime.h"
#include "core/files/filemanager.h"
#include "core/files/jurnalfile.h"
#include "core/files/threadfiles.h"
#include "platform/errormanager.h"
#include "platform/logfileshield.h"
#include "platform/procedurenames.h"
#include "platform/report/reportpreview.h"
#include "stats/statscharts.h"

namespace jurnal {
namespace {

const QString kTitle = QStringLiteral("Статистика");
// The same format parses the typed dates and prints them back in periodText, so a shown period
// reads as it was typed.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
// A chart's size when drawn for a page or the PNG picture, pixels.
constexpr int kPictureWidth = 900, kPictureHeight = 560;

// "" → 0 (open end); a date typed as dd.mm.yyyy → its day number; nullopt when it is none.
std::optional<std::int32_t> dayOf(const QString& text) {
  // Trimming makes a field of spaces an open end, like an empty one.
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  const QDate d = QDate::fromString(t, kDateFormat);
  if (!d.isValid()) return std::nullopt;
  // The result 0 is kept for "no limit", and periodText and the filter read 0 that way.
  return dateFromCalendar(d.year(), d.month(), d.day());
}

QString dateText(std::int32_t day) {
  const auto c = calendarFromDate(day);
  // A day number with no calendar date gives empty text instead of an invalid QDate string.
  return c ? QDate(c->year, c->month, c->day).toString(kDateFormat) : QString();
}

qint64 nowMs() {
  return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace

Statistics::Statistics(ContextPtr context)
    : Procedure(name::Statistics, std::move(context)), m_charts(std::make_unique<StatsCharts>()) {
  setPlacement(Placement::MdiChild);
  setResizable(true);
  setHoldsJurnal(true);
}

Statistics::~Statistics() {
  // The worker's callback holds this pointer, so the thread must be ended before the object goes.
  stopWorker();
}

void Statistics::closeFiles() {
  stopWorker();
  // A preview still open is removed with the log's files, because its pages were drawn from this
  // window's charts.
  if (m_preview) m_preview->deleteLater();
}

QWidget* Statistics::createWindow() {
  auto* w = new QWidget;
  w->setWindowTitle(kTitle);
  auto* top = new QHBoxLayout;
  m_from = new QLineEdit;
  m_to = new QLineEdit;
  for (QLineEdit* e : {m_from.data(), m_to.data()}) {
    e->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    // The width is that of one digit more than a full date, plus 16 pixels for the frame, so a
    // typed date is never cut.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
  }
  m_from->setObjectName(QStringLiteral("FROM"));
  m_to->setObjectName(QStringLiteral("TO"));
  auto* fromLabel = new QLabel(QStringLiteral("Период &с"));
  fromLabel->setBuddy(m_from);
  auto* toLabel = new QLabel(QStringLiteral("&по"));
  toLabel->setBuddy(m_to);
  auto* apply = new QPushButton(QStringLiteral("&Показать"));
  apply->setObjectName(QStringLiteral("APPLY"));
  m_summary = new QLabel(QStringLiteral("Чтение журнала…"));
  m_summary->setObjectName(QStringLiteral("SUMMARY"));
  top->addWidget(fromLabel);
  top->addWidget(m_from);
  top->addWidget(toLabel);
  top->addWidget(m_to);
  top->addWidget(apply);
  top->addSpacing(12);
  top->addWidget(m_summary, 1);

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("CHARTS"));
  for (int i = 0; i < StatsCharts::kCount; ++i) {
    const auto c = static_cast<StatsCharts::Chart>(i);
    // Placing the views in the tabs gives them a parent, so from here on the window owns them and
    // StatsCharts' destructor leaves them alone.
    tabs->addTab(m_charts->view(c), StatsCharts::caption(c));
  }

  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral("&Сохранить..."));
  save->setObjectName(QStringLiteral("SAVE"));
  auto* print = new QPushButton(QStringLiteral("П&ечать..."));
  print->setObjectName(QStringLiteral("PRINT"));
  auto* close = new QPushButton(QStringLiteral("&Закрыть"));
  close->setObjectName(QStringLiteral("CLOSE"));
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(print);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(w);
  layout->addLayout(top);
  layout->addWidget(tabs, 1);
  layout->addLayout(buttons);
  // The charts need room to be read; the frame's window gives a widget only its size hint, which
  // for a chart is a sliver.
  w->setMinimumSize(720, 480);
  w->resize(820, 560);

  // The button and Return in either field all apply the period exactly as typed.
  const auto applyTyped = [this] { applyPeriod(m_from->text(), m_to->text()); };
  connect(apply, &QPushButton::clicked, this, applyTyped);
  connect(m_from, &QLineEdit::returnPressed, this, applyTyped);
  connect(m_to, &QLineEdit::returnPressed, this, applyTyped);
  connect(save, &QPushButton::clicked, this, &Statistics::save);
  connect(print, &QPushButton::clicked, this, &Statistics::print);
  connect(close, &QPushButton::clicked, this, &Statistics::requestClose);
  return w;
}

void Statistics::windowOpened() {
  // This is the start of the time firstShownMs measures.
  m_openedAt = nowMs();
  JurnalFile* file = context().files().jurnalFile();
  if (!file) {
    // The statistics read the data folder's own log file with a connection of their own; a log
    // kept in another store is not counted here (yet), and is said so rather than shown empty.
    StatsWorker::Outcome out;
    out.kind = StatsWorker::Kind::Failed;
    out.error = QStringLiteral("статистика считается по журналу в папке данных");
    // With no thread made, stopWorker later returns at once, and the summary and the single notice
    // come from the usual failure path.
    received(out);
    return;
  }
  const QString path = QString::fromStdString(file->path());
  m_thread = new QThread(this);
  m_thread->setObjectName(QStringLiteral("statistics"));
  // The worker is stopped before this object goes (stopWorker), so it may name it; a call
  // still queued when it goes is dropped with it.
  Statistics* self = this;
  m_worker = new StatsWorker(path, file->immutable(), [self](const StatsWorker::Outcome& out) {
    // Called on the worker's thread: the window draws on its own.
    QMetaObject::invokeMethod(
        self, [self, out] { self->received(out); }, Qt::QueuedConnection);
  });
  // The worker must be moved before its start is queued, so that start and every later call run on
  // the new thread.
  m_worker->moveToThread(m_thread);
  // Once the thread's loop has ended, the worker is deleted; stopWorker relies on this when it
  // clears its pointer.
  connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
  m_thread->start();
  // The worker lives on another thread, so the default connection queues this call instead of
  // running it here.
  QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->start(); });
  if (m_from) m_from->setFocus();
}

void Statistics::stopWorker() {
  // The pointer is null when no thread was made or after an earlier stop, so closeFiles followed
  // by the destructor stops the worker only once.
  if (!m_thread) return;
  // This waits until stop has returned on the worker's thread, so no new outcome is produced after
  // it. It must not be called from that thread.
  QMetaObject::invokeMethod(
      m_worker, [worker = m_worker] { worker->stop(); }, Qt::BlockingQueuedConnection);
  m_thread->quit();
  // quit only ends the event loop; wait blocks until the thread has finished, and only then are
  // the pointers cleared.
  m_thread->wait();
  m_thread = nullptr;
  m_worker = nullptr;  // deleted with the thread's end
}

void Statistics::received(const StatsWorker::Outcome& out) {
  if (out.kind == StatsWorker::Kind::Failed) {
    if (m_summary) m_summary->setText(QStringLiteral("Журнал не прочитан"));
    // Said once; the watch tries again and the next good reading shows.
    if (!m_failedShown) ErrorManager::instance().notice(MessageCode::StatsNotRead, {out.error});
    m_failedShown = true;
    return;
  }
  // The timer covers only the drawing on the window's thread, not the worker's reading.
  QElapsedTimer clock;
  clock.start();
  m_totals = out.totals;
  m_charts->show(m_totals);
  if (m_summary)
    m_summary->setText(QStringLiteral("Связей: %1, подтверждено: %2; стран DXCC: %3, "
                                      "подтверждено: %4")
                           .arg(m_totals.contacts)
                           .arg(m_totals.confirmed)
                           .arg(m_totals.dxccWorked)
                           .arg(m_totals.dxccConfirmed));
  m_lastDrawMs = clock.elapsed();
  // The value stays -1 until the first good result and is then fixed; later results do not change
  // it.
  if (m_firstShownMs < 0) m_firstShownMs = nowMs() - m_openedAt;
  emit chartsShown(out.kind);
}

bool Statistics::applyPeriod(const QString& from, const QString& to) {
  const auto f = dayOf(from);
  const auto t = dayOf(to);
  // When both fields are wrong, the notice names the "from" text. For example, "31.02.2024" is no
  // date, and the filter keeps its old period.
  if (!f || !t) {
    ErrorManager::instance().notice(MessageCode::StatsNotADate, {!f ? from : to});
    return false;
  }
  m_filter.from = *f;
  m_filter.to = *t;
  // Without a worker, the period is still stored and printed in the titles, but nothing is read
  // again.
  if (m_worker) {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, filter = m_filter] { worker->setFilter(filter); });
  }
  return true;
}

QString Statistics::periodText() const {
  // One open end gives "с 01.01.2024" or "по 31.12.2024"; both ends are joined by a space.
  if (m_filter.from == 0 && m_filter.to == 0) return QStringLiteral("весь журнал");
  QString text;
  if (m_filter.from) text += QStringLiteral("с %1").arg(dateText(m_filter.from));
  if (m_filter.to)
    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
            QStringLiteral("по %1").arg(dateText(m_filter.to));
  return text;
}

}  // namespace jurnal

namespace jurnal {

std::vector<ReportPage> Statistics::pages() const {
  // A4 portrait in thousandths of an inch: a title line, then two charts a page.
  const QSizeF paper = ReportEngine::defaultPaperMils();
  const int margin = 600;
  const int width = static_cast<int>(paper.width()) - 2 * margin;
  const int titleHeight = 400;
  // For A4 at 8268 × 11693 mils, the width is 8268 − 1200 = 7068 and each chart slot is (11693 −
  // 1200 − 400) / 2 = 5046.
  const int chartHeight = (static_cast<int>(paper.height()) - 2 * margin - titleHeight) / 2;
  const ReportFont titleFont{QStringLiteral("Arial CYR"), 14, true, false};
  const QString title = QStringLiteral("Статистика журнала: %1").arg(periodText());
  std::vector<ReportPage> out;
  // The seven charts fill four pages, and the last one holds a single chart.
  for (int first = 0; first < StatsCharts::kCount; first += 2) {
    auto layout = std::make_shared<ReportLayout>();
    // The header band covers the whole page and is placed once at (0, 0), so each page is a single
    // band.
    layout->header.area =
        QRect(0, 0, static_cast<int>(paper.width()), static_cast<int>(paper.height()));
    layout->header.items << ReportItem::label(QRect(margin, margin, width, titleHeight), title,
                                              titleFont, Qt::AlignHCenter);
    for (int i = first; i < std::min(first + 2, StatsCharts::kCount); ++i) {
      // The second chart of a page starts one slot lower, and the 100 mils taken off each slot
      // leave a gap between the two.
      const QRect area(margin, margin + titleHeight + (i - first) * chartHeight, width,
                       chartHeight - 100);
      layout->header.items << ReportItem::drawing(
          area,
          m_charts->picture(static_cast<StatsCharts::Chart>(i), kPictureWidth, kPictureHeight));
    }
    ReportPage page;
    page.layout = layout;
    page.placements.push_back({ReportPage::Band::Header, QPoint(0, 0), QString()});
    out.push_back(std::move(page));
  }
  return out;
}

bool Statistics::saveTo(const QString& path) {
  bool ok = false;
  // The suffix is compared without case; any other name, even one without ".png", is written as a
  // PNG.
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
    ok = ReportEngine::renderToPdf(path, pages(), kTitle);
  } else {
    // Every chart in one picture, two a row.
    const int rows = (StatsCharts::kCount + 1) / 2;
    QImage image(2 * kPictureWidth, rows * kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int i = 0; i < StatsCharts::kCount; ++i) {
      const QPicture picture =
          m_charts->picture(static_cast<StatsCharts::Chart>(i), kPictureWidth, kPictureHeight);
      // Column i % 2 and row i / 2: chart 5 lands at (900, 1120).
      painter.drawPicture((i % 2) * kPictureWidth, (i / 2) * kPictureHeight, picture);
    }
    // The painter must end before the image is saved, so that all drawing has reached it.
    painter.end();
    ok = image.save(path, "PNG");
  }
  if (!ok) ErrorManager::instance().notice(MessageCode::StatsNotSaved, {path});
  return ok;
}

void Statistics::save() {
  QFileDialog* chooser =
      newFileChooser(nullptr, QStringLiteral("Сохранить статистику"),
                     QString::fromStdString(FileManager::folder()), QFileDialog::AcceptSave);
  chooser->setObjectName(QStringLiteral("STATSFILE"));
  chooser->setFileMode(QFileDialog::AnyFile);
  chooser->setNameFilters(
      {QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Документ PDF (*.pdf)")});
  chooser->setDefaultSuffix(QStringLiteral("png"));
  // Switching the filter changes the default suffix, so a name typed without one gets the suffix
  // that saveTo chooses the format by.
  connect(chooser, &QFileDialog::filterSelected, chooser, [chooser](const QString& filter) {
    chooser->setDefaultSuffix(filter.contains(QStringLiteral("pdf")) ? QStringLiteral("pdf")
                                                                     : QStringLiteral("png"));
  });
  connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) { saveTo(path); });
  // The chooser deletes itself whether it was accepted or cancelled.
  connect(chooser, &QFileDialog::finished, chooser, &QObject::deleteLater);
  chooser->setWindowModality(Qt::ApplicationModal);
  // open returns at once, and the saving happens later in the fileSelected handler.
  chooser->open();
}

void Statistics::print() {
  // A new print replaces any preview still open, with pages drawn from the charts as they are now.
  if (m_preview) m_preview->deleteLater();
  m_preview = new ReportPreview(pages(), kTitle);
  // On closing, the preview is released and the pointer cleared, so the next print or closeFiles
  // finds nothing to delete.
  connect(m_preview, &ReportPreview::closed, this, [this](bool) {
    if (m_preview) m_preview->deleteLater();
    m_preview = nullptr;
  });
  m_preview->open();
}

}  // namespace jurnal
