// The report engine: lays detail bands out into pages (a header at the top of every page, a
// footer at the bottom, a new page when the next detail does not fit into the body area) and
// renders the pages with QPainter on a printer or a PDF file, in thousandths of an inch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include "platform/report/reportlayout.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace jurnal {

// One thing to draw on a page: the item placed on the paper with its text resolved.
struct ReportDrawOp {
  ReportItem::Kind kind = ReportItem::Kind::Text;
  QRect rect;  // from the paper's top-left corner; width 0 = natural width
  QString text;
  ReportFont font;
  Qt::Alignment align = Qt::AlignLeft;
  QColor fill;
  QPicture picture;
};

// How the engine draws a text: the text without its padding blanks, the font, the box, the
// alignment, and the horizontal extent the text covers, all in thousandths of an inch from the
// paper's corner.
struct ReportTextPlacement {
  QString text;
  QFont font;
  QRect rect;
  Qt::Alignment align = Qt::AlignLeft;
  QRectF extent;  // what the line of text covers: its advance by the font's height
};

// One page of a report: the bands placed on it with their values. The drawing operations are
// made from them when the page is drawn, so a long report keeps a few bytes per line, not a
// list of operations per item (4 000 pages of a large log stay within tens of megabytes).
struct ReportPage {
  enum class Band : std::uint8_t { Header, Detail, Footer };
  struct Placement {
    Band band;
    QPoint at;       // where the band's top-left corner lies on the paper
    QString values;  // the band's values, each preceded by its length as one character
  };
  std::shared_ptr<const ReportLayout> layout;
  std::vector<Placement> placements;

  // What to draw, in order: the placed bands' items with their texts resolved.
  QList<ReportDrawOp> ops() const;
};

class ReportEngine {
 public:
  using Values = QStringList;
  using ValueSource = std::function<Values(int page)>;

  explicit ReportEngine(ReportLayout layout);

  const ReportLayout& layout() const { return *m_layout; }
  // Values of the header and footer items, asked for when the band is printed.
  void setHeaderValues(ValueSource source) { m_headerValues = std::move(source); }
  void setFooterValues(ValueSource source) { m_footerValues = std::move(source); }

  // Prints one detail band with these values, starting a page first when needed.
  void printDetail(const Values& values);
  // Ends the last page (prints its footer). Further details start a new page.
  void endPage();
  // Forgets every page (Cancel, or the preview closed).
  void discard();

  const std::vector<ReportPage>& pages() const { return m_pages; }
  // Hands the pages over, leaving none.
  std::vector<ReportPage> takePages();
  int pageCount() const { return static_cast<int>(m_pages.size()); }
  bool pageOpen() const { return m_pageOpen; }

  // Paper size the layouts are drawn for when no printer chooses one: A4, portrait.
  static QSizeF defaultPaperMils();

  // Draws one page on a painter whose window is in thousandths of an inch.
  static void renderPage(QPainter& painter, const ReportPage& page);
  // Renders pages first..last (1-based, inclusive; 0 for all) on a printer or a PDF writer,
  // each on a new sheet, from the paper's corner. False when painting could not begin.
  static bool render(QPrinter& printer, const std::vector<ReportPage>& pages, int first = 0,
                     int last = 0);
  // The same on any paged device already set up to paint from the paper's corner; `progress`
  // hears the percentage of the pages drawn.
  static bool render(QPagedPaintDevice& device, const std::vector<ReportPage>& pages, int first,
                     int last, const std::function<void(int)>& progress = {});
  static bool renderToPdf(const QString& path, const std::vector<ReportPage>& pages,
                          const QString& title = {}, const std::function<void(int)>& progress = {});

  // The font of a report item on a painter in thousandths of an inch.
  static QFont qfont(const ReportFont& font);
  // How a text or value is drawn on `device` (the screen's metrics when null). A text wider
  // than its fixed-width box is drawn in a smaller size of its font, on the same baseline, so
  // that it stays inside its column; a box of natural width is as wide as its text.
  static ReportTextPlacement placeText(const ReportDrawOp& op, QPaintDevice* device = nullptr);

 private:
  void startPage();
  void placeBand(ReportPage::Band band, int x, int y, const Values& values);

  std::shared_ptr<const ReportLayout> m_layout;
  ValueSource m_headerValues;
  ValueSource m_footerValues;
  std::vector<ReportPage> m_pages;
  bool m_pageOpen = false;
  int m_y = 0;  // where the next detail band starts on the current page
};

}  // namespace jurnal
