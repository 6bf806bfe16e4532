// Report pages: layout of bands into pages and their rendering in thousandths of an inch.
#include "platform/report/reportengine.h"

#include <algorithm>
#include <vector>

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QtMath>

#include "platform/dialogunits.h"

namespace jurnal {

namespace {

// An item of `kind` placed at `rect`, written in `font` with `align` when it shows text; the
// factories below add what their kind draws.
ReportItem placedItem(ReportItem::Kind kind, const QRect& rect, const ReportFont& font = {},
                      Qt::Alignment align = Qt::AlignLeft) {
  ReportItem item;
  item.kind = kind;
  item.rect = rect;
  item.font = font;
  item.align = align;
  return item;
}

}  // namespace

ReportItem ReportItem::label(const QRect& rect, const QString& text, const ReportFont& font,
                             Qt::Alignment align) {
  ReportItem item = placedItem(Kind::Text, rect, font, align);
  item.text = text;
  return item;
}

ReportItem ReportItem::field(const QRect& rect, int value, const ReportFont& font,
                             Qt::Alignment align) {
  ReportItem item = placedItem(Kind::Value, rect, font, align);
  item.value = value;
  return item;
}

ReportItem ReportItem::box(const QRect& rect, const QColor& fill) {
  ReportItem item = placedItem(Kind::Box, rect);
  item.fill = fill;
  return item;
}

ReportItem ReportItem::line(int x, int y, int length) {
  return placedItem(Kind::Line, QRect(x, y, length, 0));
}

ReportItem ReportItem::drawing(const QRect& rect, const QPicture& picture) {
  ReportItem item = placedItem(Kind::Picture, rect);
  item.picture = picture;
  return item;
}

ReportEngine::ReportEngine(ReportLayout layout)
    : m_layout(std::make_shared<const ReportLayout>(std::move(layout))) {}

QSizeF ReportEngine::defaultPaperMils() {
  return {8267.7, 11692.9};
}

namespace {

QString packValues(const ReportEngine::Values& values) {
  QString packed;
  for (const QString& v : values) {
    const QString value = v.left(0xFFFF);
    packed += QChar(static_cast<char16_t>(value.size()));
    packed += value;
  }
  return packed;
}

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
  if (!layout) return out;
  for (const Placement& placement : placements) {
    const ReportBand& band = placement.band == Band::Header   ? layout->header
                             : placement.band == Band::Detail ? layout->detail
                                                              : layout->footer;
    for (const ReportItem& item : band.items) {
      ReportDrawOp op;
      op.kind = item.kind == ReportItem::Kind::Value ? ReportItem::Kind::Text : item.kind;
      op.rect = item.rect.translated(placement.at);
      op.font = item.font;
      op.align = item.align;
      op.fill = item.fill;
      if (item.kind == ReportItem::Kind::Picture) op.picture = item.picture;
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
  m_pages.back().placements.push_back({band, QPoint(x, y), packValues(values)});
}

std::vector<ReportPage> ReportEngine::takePages() {
  std::vector<ReportPage> pages = std::move(m_pages);
  discard();
  return pages;
}

void ReportEngine::startPage() {
  m_pages.emplace_back();
  m_pages.back().layout = m_layout;
  m_pageOpen = true;
  const int page = pageCount();
  placeBand(ReportPage::Band::Header, m_layout->header.area.x(), m_layout->header.area.y(),
            m_headerValues ? m_headerValues(page) : Values());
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

namespace {

// A picture scaled into `rect` as large as its proportions allow, centred.
void drawPicture(QPainter& painter, const QPicture& picture, const QRect& rect) {
  const QRect source = picture.boundingRect();
  if (source.isEmpty() || rect.isEmpty()) return;
  const double scale =
      std::min(double(rect.width()) / source.width(), double(rect.height()) / source.height());
  painter.save();
  painter.translate(rect.left() + (rect.width() - source.width() * scale) / 2,
                    rect.top() + (rect.height() - source.height() * scale) / 2);
  painter.scale(scale, scale);
  painter.translate(-source.topLeft());
  painter.drawPicture(0, 0, picture);
  painter.restore();
}

}  // namespace

void ReportEngine::renderPage(QPainter& painter, const ReportPage& page) {
  static const int kLineWidth = 10;  // a thin rule, 1/100 inch
  QFont current;
  bool haveFont = false;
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
      case ReportItem::Kind::Picture:
        drawPicture(painter, op.picture, op.rect);
        haveFont = false;
        break;
      case ReportItem::Kind::Text:
      case ReportItem::Kind::Value: {
        const ReportTextPlacement placed = placeText(op, painter.device());
        if (!haveFont || placed.font != current) {
          current = placed.font;
          haveFont = true;
          painter.setFont(current);
        }
        painter.setPen(Qt::black);
        // Texts never clip: placeText has made a long value fit its box.
        painter.drawText(placed.rect,
                         int(placed.align | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                         placed.text);
        break;
      }
    }
  }
}

namespace {

// The fonts of a report's items and their metrics on one device: a page uses a handful of
// them over and over, and making them anew for every text cost a third of a PDF's time.
struct BaseFont {
  ReportFont asked;  // the font the item names
  const QPaintDevice* device;
  int dpiX, dpiY;
  QFont font;
  QFontMetricsF metrics;
  // Advances of the texts met so far: dates, times, reports and names repeat line after line.
  QHash<QString, qreal> advances;

  qreal advance(const QString& text) {
    if (const auto it = advances.constFind(text); it != advances.cend()) return *it;
    if (advances.size() >= 8192) advances.clear();
    return advances.insert(text, metrics.horizontalAdvance(text)).value();
  }
};

BaseFont& baseFont(const ReportFont& asked, QPaintDevice* device) {
  thread_local std::vector<BaseFont> fonts;
  const int dpiX = device ? device->logicalDpiX() : 0;
  const int dpiY = device ? device->logicalDpiY() : 0;
  for (BaseFont& f : fonts)
    if (f.asked == asked && f.device == device && f.dpiX == dpiX && f.dpiY == dpiY) return f;
  if (fonts.size() >= 16) fonts.clear();
  QFont font = ReportEngine::qfont(asked);
  QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
  fonts.push_back({asked, device, dpiX, dpiY, font, metrics, {}});
  return fonts.back();
}

}  // namespace

ReportTextPlacement ReportEngine::placeText(const ReportDrawOp& op, QPaintDevice* device) {
  ReportTextPlacement placed;
  BaseFont& base = baseFont(op.font, device);
  placed.font = base.font;
  placed.rect = op.rect;
  placed.align = op.align;
  placed.text = op.text;
  // Blanks on the side away from the alignment only pad (numbers right-aligned in ten
  // positions): they show nothing, so they neither count nor get drawn.
  if (op.rect.width() > 0 && (op.align & Qt::AlignRight)) {
    qsizetype blanks = 0;
    while (blanks < placed.text.size() && placed.text.at(blanks) == QLatin1Char(' ')) ++blanks;
    placed.text.remove(0, blanks);
  } else if (op.rect.width() > 0 && !(op.align & (Qt::AlignHCenter | Qt::AlignRight))) {
    qsizetype end = placed.text.size();
    while (end > 0 && placed.text.at(end - 1) == QLatin1Char(' ')) --end;
    placed.text.truncate(end);
  }
  const auto metrics = [device](const QFont& font) {
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
  };
  QFontMetricsF fm = base.metrics;
  qreal advance = base.advance(placed.text);
  if (placed.rect.width() <= 0) {
    // Natural width: as wide as the text, so any alignment starts at the left edge.
    placed.rect.setWidth(qCeil(advance) + 1);
    placed.align = Qt::AlignLeft;
  } else if (advance > placed.rect.width()) {
    // Too wide for its column: a smaller size of the same font, on the same baseline.
    const qreal ascent = fm.ascent();
    int pixels = placed.font.pixelSize();
    while (advance > placed.rect.width() && pixels > 1) {
      pixels = std::clamp(int(pixels * placed.rect.width() / advance), 1, pixels - 1);
      placed.font.setPixelSize(pixels);
      fm = metrics(placed.font);
      advance = fm.horizontalAdvance(placed.text);
    }
    placed.rect.translate(0, qRound(ascent - fm.ascent()));
  }
  if (placed.rect.height() <= 0) placed.rect.setHeight(qCeil(fm.height()));
  qreal left = placed.rect.left();
  if (placed.align & Qt::AlignRight)
    left += placed.rect.width() - advance;
  else if (placed.align & Qt::AlignHCenter)
    left += (placed.rect.width() - advance) / 2;
  placed.extent = QRectF(left, placed.rect.top(), advance, fm.height());
  return placed;
}

bool ReportEngine::render(QPagedPaintDevice& device, const std::vector<ReportPage>& pages,
                          int first, int last, const std::function<void(int)>& progress) {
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
    if (i > first && !device.newPage()) return false;
    renderPage(painter, pages[static_cast<std::size_t>(i - 1)]);
    if (progress) progress(static_cast<int>(100LL * (i - first + 1) / (last - first + 1)));
  }
  return painter.end();
}

bool ReportEngine::render(QPrinter& printer, const std::vector<ReportPage>& pages, int first,
                          int last) {
  printer.setFullPage(true);
  printer.setPageOrientation(QPageLayout::Portrait);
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
