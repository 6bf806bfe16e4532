// A sheet of QSL labels: how many labels across and down an A4 sheet and the sheet's margins
// in millimetres, the labels filling the rest in equal sizes. It gives the labels' places in
// the report engine's thousandths of an inch and the report layout of one row of labels.
#pragma once

#include <optional>
#include <string_view>

#include <QRect>
#include <QString>

#include "platform/report/reportlayout.h"

namespace jurnal {

struct QslLabelSheet {
  enum class Kind { A4x3x7, A4x3x8, A4x2x7 };
  static constexpr double kPaperWidthMm = 210.0;
  static constexpr double kPaperHeightMm = 297.0;
  // The smallest label the nine lines of a label are readable on.
  static constexpr double kSmallestWidthMm = 40.0;
  static constexpr double kSmallestHeightMm = 25.0;
  // Values of one label in a row's detail band: the addressee, the sender, the table's five
  // headings, five contacts of five columns, and the closing words.
  static constexpr int kRowsPerLabel = 5;
  static constexpr int kColumnsPerRow = 5;
  static constexpr int kValuesPerLabel = 2 + kColumnsPerRow * (kRowsPerLabel + 1) + 1;

  Kind kind = Kind::A4x3x7;
  double leftMm = 0, topMm = 0, rightMm = 0, bottomMm = 0;

  int columns() const { return kind == Kind::A4x2x7 ? 2 : 3; }
  int rows() const { return kind == Kind::A4x3x8 ? 8 : 7; }
  int labelsPerPage() const { return columns() * rows(); }
  double labelWidthMm() const;
  double labelHeightMm() const;
  // Margins none negative and labels no smaller than the smallest readable one.
  bool fits() const;

  // "3x7", "3x8", "2x7" (also with the multiplication sign); other texts: none.
  static std::optional<Kind> kindFromText(std::string_view text);
  static QString kindText(Kind kind);  // "3×7"

  // The label in column `column`, row `row` (from 0) in thousandths of an inch from the paper's
  // corner, as the report engine places it.
  QRect labelMils(int column, int row) const;
  // The page: a detail band is one row of labels, the body holds exactly rows() of them; no
  // header or footer.
  ReportLayout layout() const;

  static int mils(double mm);
};

}  // namespace jurnal
