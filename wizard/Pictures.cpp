/*
 * Draws the pictures with QPainter into pixmaps that start out transparent. A page picture is
 * painted back to front in units of a hundredth of its width: gradient and stars, then the sheet,
 * then a mark below it. The ship is described once, facing right on a 32-unit grid, and one shared
 * transform centres, turns and scales it for both the progress pixmaps and the icon sizes. The
 * drawing helpers change the painter's pen and brush without restoring them, so a helper must set
 * what it needs before it draws.
 */
#include "wizard/Pictures.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>

namespace {

// The pages are drawn on a surface 100 units wide; its height follows the picture.
constexpr double kPageUnits = 100.0;

const QColor kNight(0x1B, 0x2A, 0x4A);
const QColor kSea(0x2A, 0x7F, 0x8F);
const QColor kGold(0xF2, 0xB1, 0x34);
const QColor kPaper(0xFA, 0xF8, 0xF2);
const QColor kInk(0x9A, 0xA3, 0xAE);
const QColor kBlock(0x4C, 0xAF, 0x50);
const QColor kHull(0x8E, 0x2C, 0x1F);

// A new QPixmap has undefined pixels, so without the fill the unpainted parts would show garbage.
QPixmap priTransparent(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void priBackground(QPainter& p, double height) {
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, kNight);
  sky.setColorAt(1, kSea);
  p.fillRect(QRectF(0, 0, kPageUnits, height), sky);
  // A few stars in the dark part.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 150));
  for (const QPointF star : {QPointF(18, 14), QPointF(71, 9), QPointF(86, 27), QPointF(40, 22)})
    p.drawEllipse(star, 0.9, 0.9);
}

// A source sheet with indented code lines; block marks the lines of inserted code.
void priSheet(QPainter& p, QRectF sheet, bool tfRigged) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(sheet.translated(1.5, 1.5), 3, 3);
  p.setBrush(kPaper);
  p.drawRoundedRect(sheet, 3, 3);
  constexpr std::array<std::array<double, 2>, 9> kLines{
      {{0, 46}, {4, 34}, {4, 52}, {8, 40}, {8, 30}, {4, 48}, {4, 26}, {0, 22}, {0, 0}}};
  // The rows share the sheet's height less 10 units. A sheet 92 units high gives a step of 82 / 9,
  // about 9.1, which puts the last row about 79 units below the top.
  const double step = (sheet.height() - 10) / static_cast<double>(kLines.size());
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    const double y = sheet.top() + 6 + step * static_cast<double>(i);
    const bool tfBlock = tfRigged && (i == 1 || i == 6);
    // The pale band goes down first, with the same green at low opacity, so that the solid code
    // line lands on top of it.
    if (tfBlock) {
      p.setBrush(QColor(kBlock.red(), kBlock.green(), kBlock.blue(), 60));
      p.drawRect(QRectF(sheet.left() + 2, y - 1.6, sheet.width() - 4, 3.2));
    }
    // A width of 0 marks a blank line: nothing is drawn, but the row still takes its step.
    if (kLines[i][1] <= 0) continue;
    p.setBrush(tfBlock ? kBlock : kInk);
    // Long lines are cut to leave 6 units free at the right edge. On a sheet 64 wide, the line
    // with indent 4 and width 52 is cut to 64 - 12 - 4 = 48.
    const double width = std::min(kLines[i][1], sheet.width() - 12 - kLines[i][0]);
    p.drawRoundedRect(QRectF(sheet.left() + 6 + kLines[i][0], y - 0.9, width, 1.8), 0.9, 0.9);
  }
}

// The program's monogram: a gold disc with a Z drawn as one stroke.
void priMonogram(QPainter& p, QPointF centre, double radius) {
  // The gradient's centre sits up and left of the disc's centre, so the disc looks lit from that
  // side.
  QRadialGradient glow(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
  glow.setColorAt(0, kGold.lighter(130));
  glow.setColorAt(1, kGold.darker(115));
  p.setPen(QPen(QColor(0x7A, 0x52, 0x0A), radius / 10));
  p.setBrush(glow);
  p.drawEllipse(centre, radius, radius);
  // The corners of the Z lie about 0.71 of the radius from the centre. For radius 13 that is 9.2
  // units, and half the pen adds 1.6, so the stroke stays inside the disc.
  const double r = radius * 0.5;
  QPainterPath z;
  z.moveTo(centre + QPointF(-r, -r));
  z.lineTo(centre + QPointF(r, -r));
  z.lineTo(centre + QPointF(-r, r));
  z.lineTo(centre + QPointF(r, r));
  p.setPen(QPen(kNight, radius / 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Without this the disc's gradient brush would also fill the area that the open path encloses.
  p.setBrush(Qt::NoBrush);
  p.drawPath(z);
}

// A round start mark with a triangle pointing right.
void priStartMark(QPainter& p, QPointF centre, double radius) {
  p.setPen(QPen(Qt::white, radius / 8));
  p.setBrush(kBlock);
  p.drawEllipse(centre, radius, radius);
  QPainterPath arrow;
  arrow.moveTo(centre + QPointF(-radius * 0.35, -radius * 0.5));
  arrow.lineTo(centre + QPointF(radius * 0.55, 0));
  arrow.lineTo(centre + QPointF(-radius * 0.35, radius * 0.5));
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(arrow);
}

// The ship seen from above, bow to the right, on a 32 x 32 grid.
void priShip(QPainter& p) {
  p.setPen(QPen(QColor(0xBF, 0xE6, 0xF2, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(1, 12), QPointF(6, 13.5));
  p.drawLine(QPointF(1, 20), QPointF(6, 18.5));
  QPainterPath hull;
  hull.moveTo(5, 11);
  hull.lineTo(20, 10);
  hull.quadTo(27, 11, 30, 16);
  hull.quadTo(27, 21, 20, 22);
  hull.lineTo(5, 21);
  hull.quadTo(3.5, 16, 5, 11);
  p.setPen(QPen(kHull.darker(150), 1));
  p.setBrush(kHull);
  p.drawPath(hull);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xD9, 0xA4, 0x65));
  p.drawRoundedRect(QRectF(7, 12.5, 15, 7), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 14, 5, 4));
  p.setBrush(kGold);
  p.drawEllipse(QPointF(18, 16), 1.8, 1.8);
}

void priDrawShip(QPainter& p, double side, double degrees) {
  p.setRenderHint(QPainter::Antialiasing);
  // Qt applies these to a point in reverse order: the grid's centre moves to the origin, then come
  // scaling, turning and the move to the pixmap's centre. With side 64 and 0 degrees, the bow at
  // (30, 16) becomes (14, 0), then (28, 0), then (60, 32). Turning must happen around the origin,
  // or the ship would swing out of the picture.
  p.translate(side / 2, side / 2);
  p.rotate(degrees);
  p.scale(side / 32.0, side / 32.0);
  p.translate(-16, -16);
  priShip(p);
}

}  // namespace

QPixmap pictures_WizardPage(int page, QSize size) {
  QPixmap pixmap = priTransparent(size);
  // This must come before the painter and the scale: a null pixmap cannot be painted on, and a
  // width of 0 would make the height a division by zero.
  if (size.isEmpty()) return pixmap;
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double scale = size.width() / kPageUnits;
  // The height in page units: 200 x 400 pixels give a scale of 2 and a height of 200. The sheet
  // then runs from 32 to 124 and the mark is centred at 160.
  const double height = size.height() / scale;
  p.scale(scale, scale);
  priBackground(p, height);
  const QRectF sheet(18, height * 0.16, 64, height * 0.46);
  priSheet(p, sheet, page == 1);
  const QPointF mark(kPageUnits / 2, height * 0.8);
  if (page == 1) {
    priStartMark(p, mark, 13);
  } else {
    priMonogram(p, mark, 13);
  }
  return pixmap;
}

QPixmap pictures_Ship(int heading) {
  // The ship's headings as the wizard's meter numbers them.
  constexpr std::array<double, 4> kDegrees{0, 180, 270, 90};
  QPixmap pixmap = priTransparent(QSize(32, 32));
  QPainter p(&pixmap);
  // The mask keeps the index within the four entries whatever the heading, so 5 becomes 1.
  // Positive angles turn clockwise on the screen, so 270 points up and 90 down.
  priDrawShip(p, 32, kDegrees[static_cast<std::size_t>(heading & 3)]);
  return pixmap;
}

QIcon pictures_AppIcon() {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap = priTransparent(QSize(side, side));
    QPainter p(&pixmap);
    priDrawShip(p, side, 0);
    // Painting ends before the icon takes the pixmap; otherwise the painter would stay active on
    // it until the end of the loop body.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A trademark sign: "TM" in small capitals, drawn for the screen's pixel ratio so it stays
// sharp at any scale.
QPixmap pictures_AboutMark(QSize size) {
  const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
  QPixmap pixmap = priTransparent(size.isEmpty() ? size : size * ratio);
  if (size.isEmpty()) return pixmap;
  // Set before the painter starts, so that the drawing below uses logical units. At ratio 2, a
  // size of 20 x 10 gets 40 x 20 real pixels while the font's pixel size stays 10.
  pixmap.setDevicePixelRatio(ratio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(size.height());
  font.setStretch(QFont::Condensed);
  p.setFont(font);
  p.setPen(kNight);
  p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, "TM");
  return pixmap;
}
