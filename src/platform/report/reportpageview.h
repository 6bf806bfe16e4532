// The pages of a finished report on screen: one column of sheets that scrolls, drawn page by
// page as they come into view. Nothing is prepared for pages out of view, so a report of
// thousands of pages shows at once and takes no memory per page beyond its placements.
#pragma once

#include <vector>

#include <QAbstractScrollArea>
#include <QSizeF>

#include "platform/report/reportengine.h"

namespace jurnal {

class ReportPageView final : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // `pages` must outlive the view; paper size in thousandths of an inch.
  ReportPageView(const std::vector<ReportPage>& pages, QSizeF paperMils, QWidget* parent = nullptr);

  int pageCount() const { return static_cast<int>(m_pages.size()); }
  // The page at the top of the view, 1-based (0 without pages).
  int currentPage() const;
  void setCurrentPage(int page);
  // Pixels per thousandth of an inch.
  double zoom() const { return m_zoom; }
  void setZoom(double zoom);
  void zoomIn(double factor) { setZoom(m_zoom * factor); }
  void zoomOut(double factor) { setZoom(m_zoom / factor); }
  void fitToWidth();
  void fitInView();
  // How many times a page has been drawn since the view was made (tests and benchmarks).
  int pagesDrawn() const { return m_pagesDrawn; }

 signals:
  // The page at the top of the view changed (scrolling, paging, zooming).
  void currentPageChanged(int page);
  // The first page has been painted on the screen.
  void firstPagePainted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QSize pageSize() const;
  int pageTop(int index) const;  // 0-based page's top in content pixels
  void updateScrollBars();
  // Sets the zoom (kept within its bounds) and whether it follows the view's width, keeping the
  // page at the top in view.
  void applyZoom(double zoom, bool fitWidth);

  const std::vector<ReportPage>& m_pages;
  QSizeF m_paper;
  double m_zoom = 0.08;
  bool m_fitWidth = true;
  int m_pagesDrawn = 0;
  int m_lastCurrent = 0;
  bool m_paintedOnce = false;
};

}  // namespace jurnal
