// The label sheet's geometry and the items of one label: the addressee in bold, the sender,
// a table of five contacts under its headings, the closing words, each on one of nine lines.
#include "reports/qsllabelsheet.h"

#include <algorithm>
#include <cmath>

namespace jurnal {
namespace {

constexpr double kPaddingXMm = 3.0;  // blank space inside a label's edges, left and right
constexpr double kPaddingYMm = 2.5;  // top and bottom
constexpr int kLines = 2 + QslLabelSheet::kRowsPerLabel + 2;
// The table's columns as shares of the label's inner width: date, UTC, MHz, mode, RST.
constexpr double kColumnShare[QslLabelSheet::kColumnsPerRow] = {0.30, 0.16, 0.22, 0.17, 0.15};

}  // namespace

int QslLabelSheet::mils(double mm) {
  return static_cast<int>(std::lround(mm * 1000.0 / 25.4));
}

double QslLabelSheet::labelWidthMm() const {
  return (kPaperWidthMm - leftMm - rightMm) / columns();
}

double QslLabelSheet::labelHeightMm() const {
  return (kPaperHeightMm - topMm - bottomMm) / rows();
}

bool QslLabelSheet::fits() const {
  return leftMm >= 0 && topMm >= 0 && rightMm >= 0 && bottomMm >= 0 &&
         labelWidthMm() >= kSmallestWidthMm && labelHeightMm() >= kSmallestHeightMm;
}

std::optional<QslLabelSheet::Kind> QslLabelSheet::kindFromText(std::string_view text) {
  if (text == "3x7" || text == "3×7") return Kind::A4x3x7;
  if (text == "3x8" || text == "3×8") return Kind::A4x3x8;
  if (text == "2x7" || text == "2×7") return Kind::A4x2x7;
  return std::nullopt;
}

QString QslLabelSheet::kindText(Kind kind) {
  switch (kind) {
    case Kind::A4x3x8:
      return QStringLiteral("3×8");
    case Kind::A4x2x7:
      return QStringLiteral("2×7");
    case Kind::A4x3x7:
      break;
  }
  return QStringLiteral("3×7");
}

QRect QslLabelSheet::labelMils(int column, int row) const {
  // Rows follow one another by the band's whole height, as the engine places them; columns
  // are rounded each from the margin so that no error adds up across the sheet.
  const int height = mils(labelHeightMm());
  const int left = mils(leftMm + column * labelWidthMm());
  const int right = mils(leftMm + (column + 1) * labelWidthMm());
  return {left, mils(topMm) + row * height, right - left, height};
}

ReportLayout QslLabelSheet::layout() const {
  ReportLayout l;
  const int height = mils(labelHeightMm());
  const int width = mils(kPaperWidthMm - leftMm - rightMm);
  l.body = QRect(mils(leftMm), mils(topMm), width, height * rows());
  l.detail.area = QRect(0, 0, width, height);
  // The header and footer draw nothing; the footer sits at the paper's corner.
  l.header.area = QRect(0, 0, 0, 0);
  l.footer.area = QRect(0, 0, 0, 0);

  const int padX = mils(kPaddingXMm);
  const int padY = mils(kPaddingYMm);
  const int line = (height - 2 * padY) / kLines;
  // A font whose line fits the line's height: pixel height = points * 1000 / 72 thousandths,
  // and a line needs about 1.2 times that.
  ReportFont text;
  text.points = std::clamp(static_cast<int>(line * 72.0 / 1000.0 / 1.2), 5, 10);
  ReportFont heading = text;
  heading.points = std::max(5, text.points - 1);
  ReportFont addressee = text;
  addressee.bold = true;
  addressee.points = std::min(12, text.points + 1);

  for (int column = 0; column < columns(); ++column) {
    const QRect label = labelMils(column, 0).translated(-mils(leftMm), -mils(topMm));
    const int x = label.x() + padX;
    const int inner = label.width() - 2 * padX;
    const int base = column * kValuesPerLabel;
    int y = padY;
    l.detail.items << ReportItem::field(QRect(x, y, inner, line), base, addressee);
    y += line;
    l.detail.items << ReportItem::field(QRect(x, y, inner, line), base + 1, text);
    y += line;
    for (int row = 0; row <= kRowsPerLabel; ++row, y += line) {
      int cx = x;
      for (int c = 0; c < kColumnsPerRow; ++c) {
        const int w = static_cast<int>(inner * kColumnShare[c]);
        const int value = base + 2 + row * kColumnsPerRow + c;
        l.detail.items << ReportItem::field(QRect(cx, y, w - 20, line), value,
                                            row == 0 ? heading : text);
        cx += w;
      }
    }
    l.detail.items << ReportItem::field(QRect(x, y, inner, line), base + kValuesPerLabel - 1,
                                        addressee);
  }
  return l;
}

}  // namespace jurnal
