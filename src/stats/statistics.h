// Statistics, the window «Статистика» («Открыть» → «Статистика»): the charts of the log for a
// period (contacts per year, month, band, mode and continent, DXCC worked and confirmed over
// time, the share confirmed per band), a tab each. The log is read and followed by a worker
// on a thread of its own (StatsWorker): the window only draws what it hands over, so a saved,
// changed or removed contact shows here within half a second while the window stays free.
// «Сохранить...» writes the charts as a PNG picture or a PDF file; «Печать...» opens them in
// the print preview, two charts a page, as the reports are printed.
#pragma once

#include <memory>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/stats/statstotals.h"
#include "platform/procedure.h"
#include "platform/report/reportengine.h"
#include "platform/report/reportpreview.h"
#include "stats/statsworker.h"

class QThread;

namespace jurnal {

class StatsCharts;

class Statistics final : public Procedure {
  Q_OBJECT
 public:
  explicit Statistics(ContextPtr context);
  ~Statistics() override;

  StatsCharts& charts() const { return *m_charts; }
  const StatsTotals& totals() const { return m_totals; }
  const StatsFilter& filter() const { return m_filter; }
  // Window-thread time of the last result drawn (ms), and the time from the window's opening
  // to its first charts.
  qint64 lastDrawMs() const { return m_lastDrawMs; }
  qint64 firstShownMs() const { return m_firstShownMs; }

  // The period typed into the fields ("" = open end); false with a notice when one is no date.
  bool applyPeriod(const QString& from, const QString& to);
  // Writes the charts to `path`: .png one picture of all of them, .pdf the printed pages.
  bool saveTo(const QString& path);
  // The printed pages: a title with the period, two charts a page.
  std::vector<ReportPage> pages() const;
  ReportPreview* preview() const { return m_preview; }

 signals:
  // New totals are drawn (the first reading, a new period, a change of the log).
  void chartsShown(jurnal::StatsWorker::Kind kind);

 public slots:
  void print();
  void save();

 protected:
  void closeFiles() override;
  QWidget* createWindow() override;
  void windowOpened() override;

 private:
  void received(const StatsWorker::Outcome& outcome);
  void stopWorker();
  QString periodText() const;

  std::unique_ptr<StatsCharts> m_charts;
  StatsTotals m_totals;
  StatsFilter m_filter;
  QThread* m_thread = nullptr;
  StatsWorker* m_worker = nullptr;
  QPointer<QLineEdit> m_from, m_to;
  QPointer<QLabel> m_summary;
  QPointer<ReportPreview> m_preview;
  bool m_failedShown = false;
  qint64 m_openedAt = 0;
  qint64 m_firstShownMs = -1;
  qint64 m_lastDrawMs = 0;
};

}  // namespace jurnal
