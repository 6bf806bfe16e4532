// Drawing the report's pages that are in view, at the zoom chosen.
#include "platform/report/reportpageview.h"

#include <algorithm>
#include <cmath>

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace jurnal {
namespace {

constexpr int kGap = 12;  // pixels between sheets and around them
constexpr double kSmallestZoom = 0.01, kLargestZoom = 0.6;

}  // namespace

ReportPageView::ReportPageView(const std::vector<ReportPage>& pages, QSizeF paperMils,
                               QWidget* parent)
    : QAbstractScrollArea(parent), m_pages(pages), m_paper(paperMils) {
  setObjectName(QStringLiteral("PREVIEW"));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(40);
}

QSize ReportPageView::pageSize() const {
  return {std::max(1, static_cast<int>(std::lround(m_paper.width() * m_zoom))),
          std::max(1, static_cast<int>(std::lround(m_paper.height() * m_zoom)))};
}

int ReportPageView::pageTop(int index) const {
  return kGap + index * (pageSize().height() + kGap);
}

int ReportPageView::currentPage() const {
  if (m_pages.empty()) return 0;
  const int stride = pageSize().height() + kGap;
  // The page that fills most of the top of the view: the one whose lower half is still in it.
  const int index = (verticalScrollBar()->value() + stride / 2) / stride;
  return std::clamp(index + 1, 1, pageCount());
}

void ReportPageView::setCurrentPage(int page) {
  if (m_pages.empty()) return;
  page = std::clamp(page, 1, pageCount());
  verticalScrollBar()->setValue(pageTop(page - 1) - kGap);
}

void ReportPageView::setZoom(double zoom) {
  applyZoom(zoom, false);
}

void ReportPageView::fitToWidth() {
  applyZoom((viewport()->width() - 2 * kGap) / m_paper.width(), true);
}

void ReportPageView::fitInView() {
  const double byWidth = (viewport()->width() - 2 * kGap) / m_paper.width();
  const double byHeight = (viewport()->height() - 2 * kGap) / m_paper.height();
  applyZoom(std::min(byWidth, byHeight), false);
}

void ReportPageView::applyZoom(double zoom, bool fitWidth) {
  const int page = currentPage();
  m_zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
  m_fitWidth = fitWidth;
  updateScrollBars();
  setCurrentPage(page);
  viewport()->update();
}

void ReportPageView::updateScrollBars() {
  const QSize page = pageSize();
  const qint64 height = kGap + static_cast<qint64>(pageCount()) * (page.height() + kGap);
  const int maxHeight = static_cast<int>(std::min<qint64>(height, std::numeric_limits<int>::max()));
  verticalScrollBar()->setRange(0, std::max(0, maxHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kGap - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (m_fitWidth)
    fitToWidth();
  else
    updateScrollBars();
}

void ReportPageView::scrollContentsBy(int, int) {
  viewport()->update();
  const int page = currentPage();
  if (page != m_lastCurrent) {
    m_lastCurrent = page;
    emit currentPageChanged(page);
  }
}

void ReportPageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  if (m_pages.empty()) return;
  const QSize page = pageSize();
  const int stride = page.height() + kGap;
  const int top = verticalScrollBar()->value();
  const int left = kGap - horizontalScrollBar()->value() +
                   std::max(0, (viewport()->width() - page.width() - 2 * kGap) / 2);
  const QRect exposed = event->rect();
  // Only the sheets that cross the exposed area are drawn.
  const int first = std::max(0, (top + exposed.top() - kGap) / stride);
  const int last = std::min(pageCount() - 1, (top + exposed.bottom()) / stride);
  for (int i = first; i <= last; ++i) {
    const QRect sheet(left, pageTop(i) - top, page.width(), page.height());
    if (!sheet.intersects(exposed)) continue;
    painter.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 90));
    painter.fillRect(sheet, Qt::white);
    painter.save();
    painter.setClipRect(sheet.intersected(exposed));
    painter.translate(sheet.topLeft());
    painter.scale(m_zoom, m_zoom);
    ReportEngine::renderPage(painter, m_pages[static_cast<std::size_t>(i)]);
    painter.restore();
    ++m_pagesDrawn;
  }
  if (!m_paintedOnce) {
    m_paintedOnce = true;
    emit firstPagePainted();
  }
}

}  // namespace jurnal
