// Report pages: layout of bands into pages and their rendering in thousandths of an inch.
#include "platform/reportengine.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "platform/dialogunits.h"

namespace jurnal {

// A Text item draws the fixed `text` it is given, with its own font and alignment; its `fill`
// stays at the default value.
ReportItem ReportItem::label(const QRect& rect, const QString& text, const ReportFont& font,
                             Qt::Alignment align) {
  ReportItem item;
  item.kind = Kind::Text;
  item.rect = rect;
  item.text = text;
  item.font = font;
  item.align = align;
  return item;
}

// Here `value` is not the text but an index into the values handed to placeBand. ops() looks it up
// for each placement, and a negative index draws nothing.
ReportItem ReportItem::field(const QRect& rect, int value, const ReportFont& font,
                             Qt::Alignment align) {
  ReportItem item;
  item.kind = Kind::Value;
  item.rect = rect;
  item.value = value;
  item.font = font;
  item.align = align;
  return item;
}

ReportItem ReportItem::box(const QRect& rect, const QColor& fill) {
  ReportItem item;
  item.kind = Kind::Box;
  item.rect = rect;
  item.fill = fill;
  return item;
}

// A rule is stored as a rect of zero height whose width is its length, so it moves with its band
// like any other item. renderPage draws it from left to left plus width along the top.
ReportItem ReportItem::line(int x, int y, int length) {
  ReportItem item;
  item.kind = Kind::Line;
  item.rect = QRect(x, y, length, 0);
  return item;
}

ReportEngine::ReportEngine(ReportLayout layout)
    : m_layout(std::make_shared<const ReportLayout>(std::move(layout))) {}

// These are A4 paper in thousandths of an inch: 210 mm / 25.4 × 1000 ≈ 8267.7 and 297 mm ≈
// 11692.9.
QSizeF ReportEngine::defaultPaperMils() {
  return {8267.7, 11692.9};
}

namespace {

// Each value becomes one QChar holding its length, followed by its characters. Cutting a value to
// 0xFFFF characters keeps that length within one UTF-16 unit. For example, {"ab", ""} packs to the
// four units [2] a b [0].
QString packValues(const ReportEngine::Values& values) {
  QString packed;
  for (const QString& v : values) {
    const QString value = v.left(0xFFFF);
    packed += QChar(static_cast<char16_t>(value.size()));
    packed += value;
  }
  return packed;
}

// The loop skips 1 + length units for each value until it reaches `index`. With [2] a b [0], index
// 1 starts at 3 and yields an empty string. Index 2, or any negative index, runs off the end and
// also yields an empty string.
QString unpackedValue(const QString& packed, int index) {
  qsizetype at = 0;
  for (int i = 0; at < packed.size(); ++i) {
    const qsizetype length = packed.at(at).unicode();
    if (i == index) return packed.mid(at + 1, length);
    at += 1 + length;
  }
  return {};
}

}  // namespace

QList<ReportDrawOp> ReportPage::ops() const {
  QList<ReportDrawOp> out;
  // A page without a layout, such as a default-constructed one, yields no operations.
  if (!layout) return out;
  for (const Placement& placement : placements) {
    // Any band other than Header or Detail is drawn from the footer.
    const ReportBand& band = placement.band == Band::Header   ? layout->header
                             : placement.band == Band::Detail ? layout->detail
                                                              : layout->footer;
    for (const ReportItem& item : band.items) {
      ReportDrawOp op;
      // A resolved Value becomes an ordinary Text op, so renderPage only receives Box, Line and
      // Text from here.
      op.kind = item.kind == ReportItem::Kind::Value ? ReportItem::Kind::Text : item.kind;
      // Item rects are relative to their band; the placement point turns them into page
      // coordinates.
      op.rect = item.rect.translated(placement.at);
      op.font = item.font;
      op.align = item.align;
      op.fill = item.fill;
      if (item.kind == ReportItem::Kind::Text) op.text = item.text;
      if (item.kind == ReportItem::Kind::Value) {
        op.text = item.value >= 0 ? unpackedValue(placement.values, item.value) : QString();
        // An empty value draws nothing; keep the page free of empty text runs.
        if (op.text.isEmpty()) continue;
      }
      out.append(op);
    }
  }
  return out;
}

void ReportEngine::placeBand(ReportPage::Band band, int x, int y, const Values& values) {
  // This appends to the last page. startPage opens a page before placing its header, printDetail
  // opens one when none is open, and endPage returns early without one.
  m_pages.back().placements.push_back({band, QPoint(x, y), packValues(values)});
}

std::vector<ReportPage> ReportEngine::takePages() {
  // discard() clears the moved-from list and closes any open page, so the next detail starts a
  // fresh first page.
  std::vector<ReportPage> pages = std::move(m_pages);
  discard();
  return pages;
}

void ReportEngine::startPage() {
  m_pages.emplace_back();
  m_pages.back().layout = m_layout;
  m_pageOpen = true;
  // The header callback gets the count taken after the new page has been appended.
  const int page = pageCount();
  placeBand(ReportPage::Band::Header, m_layout->header.area.x(), m_layout->header.area.y(),
            m_headerValues ? m_headerValues(page) : Values());
  // Headers and footers sit at absolute page positions, while details stack downward from the
  // body's top, offset by body.x.
  m_y = m_layout->body.top();
}

void ReportEngine::printDetail(const Values& values) {
  const int height = m_layout->detail.area.height();
  // A detail taller than the whole body still goes on a page of its own rather than
  // starting pages for ever.
  if (m_pageOpen && m_y + height > m_layout->body.top() + m_layout->body.height() &&
      m_y > m_layout->body.top()) {
    endPage();
  }
  if (!m_pageOpen) startPage();
  placeBand(ReportPage::Band::Detail, m_layout->body.x() + m_layout->detail.area.x(), m_y, values);
  m_y += height;
}

void ReportEngine::endPage() {
  // Without an open page nothing is placed, so a second endPage adds no second footer.
  if (!m_pageOpen) return;
  placeBand(ReportPage::Band::Footer, m_layout->footer.area.x(), m_layout->footer.area.y(),
            m_footerValues ? m_footerValues(pageCount()) : Values());
  m_pageOpen = false;
}

void ReportEngine::discard() {
  m_pages.clear();
  m_pageOpen = false;
}

QFont ReportEngine::qfont(const ReportFont& font) {
  installFontSubstitutions();
  QFont f(font.family);
  // Pixel size in the painter's window units: points * 1000 / 72 thousandths of an inch.
  f.setPixelSize(font.points * 1000 / 72);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  return f;
}

void ReportEngine::renderPage(QPainter& painter, const ReportPage& page) {
  static const int kLineWidth = 10;  // a thin rule, 1/100 inch
  QFont current;
  bool haveFont = false;
  ReportFont currentSpec;
  for (const ReportDrawOp& op : page.ops()) {
    switch (op.kind) {
      case ReportItem::Kind::Box:
        painter.setPen(QPen(Qt::black, kLineWidth));
        painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(op.rect);
        break;
      case ReportItem::Kind::Line:
        painter.setPen(QPen(Qt::black, kLineWidth));
        painter.drawLine(op.rect.left(), op.rect.top(), op.rect.left() + op.rect.width(),
                         op.rect.top());
        break;
      case ReportItem::Kind::Text:
      case ReportItem::Kind::Value: {
        // The QFont is rebuilt only when the spec differs from the previous text op, so a run of
        // items in one font sets it once.
        if (!haveFont || !(currentSpec == op.font)) {
          current = qfont(op.font);
          currentSpec = op.font;
          haveFont = true;
          painter.setFont(current);
        }
        painter.setPen(Qt::black);
        QRect rect = op.rect;
        Qt::Alignment align = op.align;
        if (rect.width() <= 0) {
          // Natural width: as wide as the text, so any alignment starts at the left edge.
          rect.setWidth(painter.fontMetrics().horizontalAdvance(op.text) + 1);
          align = Qt::AlignLeft;
        }
        // A rect of zero height gets one line of the current font.
        if (rect.height() <= 0) rect.setHeight(painter.fontMetrics().height());
        // Texts never clip: a long value runs past its box rather than lose characters.
        painter.drawText(rect, int(align | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                         op.text);
        break;
      }
    }
  }
}

bool ReportEngine::render(QPagedPaintDevice& device, const std::vector<ReportPage>& pages,
                          int first, int last, const std::function<void(int)>& progress) {
  // Here `first` and `last` are 1-based page numbers. Zero or less means the first or the last
  // page, and a `last` past the end is clamped. With 5 pages, (0, 0) renders 1 to 5. A `first`
  // above `last` renders nothing but still begins and ends the painter.
  const int count = static_cast<int>(pages.size());
  if (first <= 0) first = 1;
  if (last <= 0 || last > count) last = count;
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The device paints from the paper's corner; its whole area becomes thousandths of an inch.
  painter.setWindow(0, 0, qRound(device.width() * 1000.0 / device.logicalDpiX()),
                    qRound(device.height() * 1000.0 / device.logicalDpiY()));
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = first; i <= last; ++i) {
    // begin() already opened the first sheet, so newPage is called only between pages.
    if (i > first && !device.newPage()) return false;
    renderPage(painter, pages[static_cast<std::size_t>(i - 1)]);
    // For pages 3 to 6, finishing page 4 reports 100 × 2 / 4 = 50.
    if (progress) progress(static_cast<int>(100LL * (i - first + 1) / (last - first + 1)));
  }
  return painter.end();
}

bool ReportEngine::render(QPrinter& printer, const std::vector<ReportPage>& pages, int first,
                          int last) {
  // Full-page mode puts the origin at the paper's corner, which is what the window mapping in
  // render assumes.
  printer.setFullPage(true);
  printer.setPageOrientation(QPageLayout::Portrait);
  // The printer's chosen range is used only when the caller passes no range of its own.
  if (first <= 0 && last <= 0 && printer.printRange() == QPrinter::PageRange) {
    first = printer.fromPage();
    last = printer.toPage();
  }
  return render(static_cast<QPagedPaintDevice&>(printer), pages, first, last);
}

bool ReportEngine::renderToPdf(const QString& path, const std::vector<ReportPage>& pages,
                               const QString& title, const std::function<void(int)>& progress) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Portrait);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(1200);
  writer.setCreator(QStringLiteral("Журнал оператора"));
  if (!title.isEmpty()) writer.setTitle(title);
  if (pages.empty()) return false;
  return render(writer, pages, 0, 0, progress);
}

}  // namespace jurnal
