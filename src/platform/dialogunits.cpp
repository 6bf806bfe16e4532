// Dialog-unit conversion from font metrics, and the font substitutions.
#include "platform/dialogunits.h"

#include <cmath>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTranslator>
#include <QWidget>

namespace jurnal {

// The font is measured once here, and every conversion below scales by these two values. The same
// dialog units therefore give different pixels for each font a DialogUnits is built from.
DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  // Average width of the 52 Latin letters, the usual basis of dialog units.
  m_charWidth = metrics.horizontalAdvance(
                    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                52.0;
  // The vertical unit is based on the font's full line height as QFontMetricsF reports it, not on
  // the height of a capital letter.
  m_charHeight = metrics.height();
}

int DialogUnits::x(int dlu) const {
  // A quarter of the average character width, rounded to the nearest pixel. For example, with a
  // width of 7.0 pixels, 10 units give lround(17.5) = 18 pixels.
  return static_cast<int>(std::lround(dlu * m_charWidth / 4.0));
}
int DialogUnits::y(int dlu) const {
  // An eighth of the line height, rounded. For example, with a height of 16.0 pixels, 12 units
  // give 24 pixels.
  return static_cast<int>(std::lround(dlu * m_charHeight / 8.0));
}

// Each value is rounded on its own, so the right edge can differ by a pixel from x(left + width).
QRect DialogUnits::rect(int left, int top, int width, int height) const {
  return QRect(x(left), y(top), x(width), y(height));
}

// The inverse of x(), rounded again, so a round trip can shift by one unit. For example, 18 pixels
// at a width of 7.0 give lround(10.29) = 10.
int DialogUnits::toDluX(int pixels) const {
  return static_cast<int>(std::lround(pixels * 4.0 / m_charWidth));
}
int DialogUnits::toDluY(int pixels) const {
  return static_cast<int>(std::lround(pixels * 8.0 / m_charHeight));
}

// All three requested family names are mapped to the same single substitute family.
void installFontSubstitutions() {
  for (const char* name : {"MS Sans Serif", "Arial", "Arial CYR"}) {
    QFont::insertSubstitution(QString::fromLatin1(name), QStringLiteral("Liberation Sans"));
  }
}

// Only a system locale whose language is C falls back to Russian (Russia). The default set here is
// the one that QLocale() uses later, for example for short dates.
void installDisplayLocale() {
  const QLocale system = QLocale::system();
  if (system.language() == QLocale::C)
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  else
    QLocale::setDefault(system);
}

// After one successful load, later calls return true without loading again. A failed load stores
// nothing, so a later call tries again.
bool installQtTranslations() {
  static QTranslator* translator = nullptr;
  if (translator) return true;
  auto* candidate = new QTranslator(QCoreApplication::instance());
  if (!candidate->load(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // A translator that failed to load is deleted at once instead of staying attached to the
    // application object.
    delete candidate;
    return false;
  }
  QCoreApplication::installTranslator(candidate);
  translator = candidate;
  return true;
}

QFont layoutFont(const QString& family, int points, bool bold, bool italic) {
  QFont font(family);
  // A size of zero or less keeps the point size that QFont gives by default.
  if (points > 0) font.setPointSize(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

void placeDlu(const DialogUnits& units, QWidget* control, int x, int y, int width, int height) {
  const QSize natural = control->sizeHint();
  // Only a label with text is widened to its natural width. Every other control keeps the given
  // width, even when that is narrower than its size hint.
  int w = width < 0 ? natural.width() : units.x(width);
  // A text is never cut: the layouts were drawn for narrower fonts than the ones we have.
  if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty())
    w = std::max(w, natural.width());
  const int h = height < 0 ? natural.height() : units.y(height);
  // Only the position still needs converting here; w and h are already in pixels.
  control->setGeometry(units.x(x), units.y(y), w, h);
}

void widenEntryFor(QLineEdit* entry, const QString& longest) {
  QStyleOptionFrame option;
  option.initFrom(entry);
  option.lineWidth = entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry);
  const QMargins margins = entry->textMargins();
  // The entry's own inner margin is 2 pixels a side; one more for the cursor.
  const int text = entry->fontMetrics().horizontalAdvance(longest) + 2 * 2 + 1 + margins.left() +
                   margins.right();
  // The style adds its frame to the text width measured above, so the comparison below is with the
  // entry's full outer width.
  const QSize needed = entry->style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                        QSize(text, entry->height()), entry);
  // The entry only grows, never shrinks. resize() keeps the top-left corner, so the left edge
  // stays where placeDlu put it.
  if (needed.width() > entry->width()) entry->resize(needed.width(), entry->height());
}

}  // namespace jurnal
