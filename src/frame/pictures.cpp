// Drawing the background (night sky over a mast with its waves), the transceiver and the icon.
#include "frame/pictures.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace jurnal {
namespace {

// A brush that runs from `top` at the height `from` down to `bottom` at the height `to`.
QLinearGradient downward(double from, double to, const QColor& top, const QColor& bottom) {
  // The gradient line runs vertically at x = 0, so a shape's horizontal position never changes its
  // colour; with Qt's default pad spread, points above `from` take `top` and points below `to`
  // take `bottom`.
  QLinearGradient gradient(0, from, 0, to);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  return gradient;
}

}  // namespace

// The picture is built in painter order, each layer drawn over the one before: sky, stars, globe
// lines, hills, mast, antenna, waves. RGB32 carries no alpha, and none is needed because the sky
// fill covers every pixel first.
QImage backgroundPicture() {
  QImage image(1024, 768, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 768);
  sky.setColorAt(0.0, QColor(8, 20, 52));
  sky.setColorAt(0.7, QColor(34, 70, 120));
  sky.setColorAt(1.0, QColor(70, 110, 150));
  p.fillRect(image.rect(), sky);

  // Stars, the same every time.
  QRandomGenerator stars(1801);
  // The fixed seed makes the generator give the same 220 positions and brightnesses on every run.
  // The stars fall only in the top 480 rows, above the hills' outline.
  for (int i = 0; i < 220; ++i) {
    const int x = stars.bounded(1024), y = stars.bounded(480);
    // bounded(170) gives 0 to 169, so each star's alpha lies between 80 and 249.
    const int a = 80 + stars.bounded(170);
    p.setPen(QColor(255, 255, 240, a));
    p.drawPoint(x, y);
  }

  // Latitude and longitude lines of a globe low on the horizon.
  p.setPen(QPen(QColor(120, 170, 220, 60), 1.2));
  // The globe's centre lies 412 pixels below the image, so only the tops of the ellipses show.
  // Radii 520, 565, 610, 655 and 700 give five ellipses, each 1.6 times wider than high, with tops
  // at y = 660 down to 480.
  const QPointF globe(512, 1180);
  for (int r = 520; r <= 700; r += 45) p.drawEllipse(globe, r * 1.6, r);
  for (int k = -6; k <= 6; ++k) {
    QPainterPath meridian;
    // Each of the 13 meridians starts on the bottom edge, 120 px apart per step, and bends through
    // a control point half as far out to a shared apex at (512, 470), so they converge like lines
    // of longitude.
    meridian.moveTo(globe.x() + k * 120, 768);
    meridian.quadTo(globe.x() + k * 60, 520, globe.x(), 470);
    p.drawPath(meridian);
  }

  // Hills.
  QPainterPath hills;
  // The outline climbs the left edge, crosses with two curves and descends the right edge;
  // fillPath closes it back to the bottom-left corner.
  hills.moveTo(0, 768);
  hills.lineTo(0, 650);
  hills.cubicTo(200, 600, 380, 690, 560, 640);
  hills.cubicTo(720, 600, 880, 660, 1024, 620);
  hills.lineTo(1024, 768);
  p.fillPath(hills, QColor(12, 28, 40));

  // A lattice mast with a beam antenna.
  const double baseX = 760, baseY = 640, topY = 250;
  // The two legs lean inward from 44 px apart at the base to 8 px apart at the top.
  p.setPen(QPen(QColor(190, 200, 210), 2));
  p.drawLine(QPointF(baseX - 22, baseY), QPointF(baseX - 4, topY));
  p.drawLine(QPointF(baseX + 22, baseY), QPointF(baseX + 4, topY));
  for (double y = baseY; y > topY + 10; y -= 28) {
    // w1 is the mast's half-width at y, shrinking linearly from 22 at the base to 4 at the top; w2
    // is the same at y - 28, so each diagonal brace ends on the legs. For example, y = 640 gives
    // w1 = 22 and w2 = 22 - 28/390 × 18 ≈ 20.7.
    const double w1 = 22 - (baseY - y) / (baseY - topY) * 18;
    const double w2 = 22 - (baseY - y + 28) / (baseY - topY) * 18;
    p.drawLine(QPointF(baseX - w1, y), QPointF(baseX + w2, y - 28));
    p.drawLine(QPointF(baseX + w1, y), QPointF(baseX - w2, y - 28));
  }
  p.setPen(QPen(QColor(220, 225, 230), 3));
  p.drawLine(QPointF(baseX, topY), QPointF(baseX, topY - 40));
  // The 240 px boom crosses the 40 px stub 20 px below the stub's top.
  p.drawLine(QPointF(baseX - 120, topY - 20), QPointF(baseX + 120, topY - 20));
  for (int e = -3; e <= 3; ++e) {
    // There are seven elements, 38 px apart along the boom, each centred on it. They are 70 px
    // long in the middle and 6 px shorter per step outward, so the outer ones are 52 px.
    const double len = 70 - std::abs(e) * 6;
    p.drawLine(QPointF(baseX + e * 38, topY - 20 - len / 2),
               QPointF(baseX + e * 38, topY - 20 + len / 2));
  }

  // Waves leaving the antenna.
  for (int i = 1; i <= 7; ++i) {
    // Each wave is larger and fainter than the last: the radius grows 60 px per step (60 to 420)
    // and the alpha falls by 24 (176 down to 32).
    p.setPen(QPen(QColor(255, 210, 120, 200 - i * 24), 2.5));
    const double r = i * 60.0;
    // drawArc takes angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 110° and spans 80°, ending at 190°, so the waves spread to the upper left of
    // the boom's centre.
    p.drawArc(QRectF(baseX - r, topY - 20 - r, 2 * r, 2 * r), 110 * 16, 80 * 16);
  }
  // The painter must end before the image is returned.
  p.end();
  return image;
}

QImage transceiverPicture() {
  // The light grey fill lies under the cabinet, so the cabinet's rounded corners show grey rather
  // than transparency.
  QImage image(492, 292, QImage::Format_ARGB32);
  image.fill(QColor(236, 236, 236));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // Cabinet.
  p.setBrush(downward(30, 270, QColor(70, 72, 78), QColor(28, 29, 33)));
  p.setPen(QPen(QColor(15, 15, 18), 3));
  // The cabinet's bottom edge is at 264. The feet are drawn after it and start at 262, overlapping
  // the edge by 2 px so no gap shows.
  p.drawRoundedRect(QRectF(14, 34, 464, 230), 18, 18);
  p.setBrush(QColor(40, 40, 44));
  p.drawRect(QRectF(40, 262, 40, 14));
  p.drawRect(QRectF(412, 262, 40, 14));

  // Display with the frequency.
  p.setBrush(downward(60, 130, QColor(250, 190, 90), QColor(215, 140, 40)));
  p.setPen(QPen(QColor(10, 10, 10), 2));
  p.drawRoundedRect(QRectF(150, 58, 300, 76), 6, 6);
  // Qt substitutes another font when this one is missing. A pixel size, not a point size, keeps
  // the digits sized to the 76 px display.
  QFont digits(QStringLiteral("Liberation Mono"));
  digits.setPixelSize(44);
  digits.setBold(true);
  p.setFont(digits);
  p.setPen(QColor(40, 20, 0));
  p.drawText(QRectF(150, 58, 300, 76), Qt::AlignCenter, QStringLiteral("14.074.00"));

  // S-meter.
  p.setBrush(QColor(245, 235, 210));
  p.setPen(QPen(QColor(10, 10, 10), 2));
  p.drawRoundedRect(QRectF(34, 58, 100, 76), 6, 6);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  for (int i = 0; i <= 9; ++i) {
    // There are ten ticks from 200° down to 2° in 22° steps (i = 9 gives 200 - 198), each running
    // from radius 34 to 42 around (84, 126). Sine is subtracted because screen y grows downward.
    const double a = (200 - i * 22) * M_PI / 180.0;
    p.drawLine(QPointF(84 + 34 * std::cos(a), 126 - 34 * std::sin(a)),
               QPointF(84 + 42 * std::cos(a), 126 - 42 * std::sin(a)));
  }
  p.setPen(QPen(QColor(200, 20, 20), 2));
  // The needle points at a fixed angle of 1 radian, about 57°, which lies inside the scale's
  // sweep.
  p.drawLine(QPointF(84, 126), QPointF(84 + 40 * std::cos(1.0), 126 - 40 * std::sin(1.0)));

  // Tuning knob.
  QRadialGradient knob(QPointF(300, 205), 55, QPointF(285, 190));
  knob.setColorAt(0, QColor(120, 120, 128));
  knob.setColorAt(1, QColor(20, 20, 24));
  p.setBrush(knob);
  p.setPen(QPen(QColor(5, 5, 5), 2));
  p.drawEllipse(QPointF(300, 205), 50, 50);
  p.setBrush(QColor(60, 60, 66));
  p.drawEllipse(QPointF(318, 190), 9, 9);

  // Small knobs and buttons.
  for (int i = 0; i < 3; ++i) {
    p.setBrush(QColor(50, 50, 56));
    p.drawEllipse(QPointF(60 + i * 50, 205), 17, 17);
    // The pen turns white for the pointer line and goes back to black below, so each knob's
    // outline is black. The first knob uses the black pen set for the tuning knob.
    p.setPen(QPen(QColor(230, 230, 230), 2));
    p.drawLine(QPointF(60 + i * 50, 205), QPointF(60 + i * 50, 191));
    p.setPen(QPen(QColor(5, 5, 5), 2));
  }
  for (int i = 0; i < 6; ++i) {
    // The six buttons form two columns of three rows; i = 2, the first button of the middle row,
    // is green.
    p.setBrush(i == 2 ? QColor(90, 160, 90) : QColor(170, 170, 175));
    const int row = i / 2;
    const int column = i % 2;
    p.drawRoundedRect(QRectF(372 + column * 46, 160 + row * 30, 38, 20), 4, 4);
  }
  p.end();
  return image;
}

QImage programIcon(int size) {
  // A premultiplied format with a transparent fill keeps the area outside the tile's rounded
  // corners clear.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // With size 16 the factor is 1/16, so the 240-unit tile becomes 15 px.
  p.scale(size / 256.0, size / 256.0);  // drawn on a 256 × 256 grid
  // The rounded tile, night blue as the frame's sky.
  p.setPen(Qt::NoPen);
  p.setBrush(downward(0, 256, QColor(8, 20, 52), QColor(40, 80, 130)));
  p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
  // The log page with its ruled lines.
  p.setBrush(QColor(250, 246, 232));
  p.drawRoundedRect(QRectF(40, 104, 136, 124), 10, 10);
  p.setPen(QPen(QColor(70, 110, 150), 8, Qt::SolidLine, Qt::RoundCap));
  // This draws three ruled lines, at y = 136, 168 and 200.
  for (int y = 136; y <= 200; y += 32) p.drawLine(QPointF(60, y), QPointF(156, y));
  // The mast and its waves.
  p.setPen(QPen(QColor(255, 176, 60), 12, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(188, 226), QPointF(188, 100));
  p.setBrush(Qt::NoBrush);
  for (int r = 26; r <= 66; r += 20) {
    // The arc radii are 26, 46 and 66, with alpha 255, 195 and 135, so outer waves are fainter.
    p.setPen(QPen(QColor(255, 176, 60, 255 - (r - 26) * 3), 9, Qt::SolidLine, Qt::RoundCap));
    // Each arc spans 30° to 150°, the upper part of a circle centred on the mast's head.
    p.drawArc(QRectF(188 - r, 100 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 176, 60));
  p.drawEllipse(QPointF(188, 100), 12, 12);
  return image;
}

QIcon programWindowIcon() {
  QIcon icon;
  // One pixmap is added per size, and QIcon picks among them by the size it is asked for.
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(programIcon(size)));
  return icon;
}

}  // namespace jurnal
