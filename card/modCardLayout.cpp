/*
 * Converts the design's twip positions and point sizes into pixels and fonts for the current
 * screen, and draws the product icon. Placing and sizing both go through cardlayout_nPixels, which
 * multiplies by the screen's dpi and the font scale. Nothing is cached, so a window keeps the
 * sizes it was built with if the dpi or application font changes later.
 */
#include "card/modCardLayout.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int nTwipsPerInch = 1440;
// The application font size the layout was made for.
constexpr double kDesignFontPoints = 9.0;

QScreen* priScreen() {
  return QGuiApplication::primaryScreen();
}

}  // namespace

int cardlayout_nDpi() {
  QScreen* screen = priScreen();
  return screen == nullptr ? 96 : qRound(screen->logicalDotsPerInch());
}

double cardlayout_nFontScale() {
  // QFontInfo gives a size in points even when the font was set in pixels, where QFont itself
  // would return -1.
  const double points = QFontInfo(QGuiApplication::font()).pointSizeF();
  return points > kDesignFontPoints ? points / kDesignFontPoints : 1.0;
}

int cardlayout_nPixels(int nTwips) {
  // At 96 dpi, 480 twips give 32 pixels; with a 12-point application font the scale is 12 / 9 and
  // they give 43.
  return qRound(static_cast<double>(nTwips) * cardlayout_nDpi() * cardlayout_nFontScale() /
                nTwipsPerInch);
}

void cardlayout_Place(QWidget* widget, int nLeft, int nTop, int nWidth, int nHeight) {
  widget->setGeometry(cardlayout_nPixels(nLeft), cardlayout_nPixels(nTop),
                      cardlayout_nPixels(nWidth), cardlayout_nPixels(nHeight));
}

void cardlayout_FixClientSize(QWidget* window, int nWidth, int nHeight) {
  window->setFixedSize(cardlayout_nPixels(nWidth), cardlayout_nPixels(nHeight));
}

void cardlayout_CentreOnScreen(QWidget* window) {
  QScreen* screen = priScreen();
  if (screen == nullptr) return;
  // A window's position is that of its frame, so the frame is what gets centred.
  QRect placed(QPoint(), window->frameGeometry().size());
  placed.moveCenter(screen->availableGeometry().center());
  window->move(placed.topLeft());
}

QFont cardlayout_Font(double points) {
  QFont font;
  // The classic Windows dialog face first; where it is missing the closest sans-serif faces
  // that come with the usual systems.
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                    "DejaVu Sans Condensed", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  // Grows by the same factor as the boxes, so text keeps its fit: 8.25 becomes 11 under a 12-point
  // application font.
  font.setPointSizeF(points * cardlayout_nFontScale());
  return font;
}

QPixmap cardlayout_ProductIcon(int nPixels) {
  QPixmap pixmap(nPixels, nPixels);
  // A new pixmap's contents are undefined, and the rounded corners stay unpainted.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
  // pixmap.
  const QRectF box(0.5, 0.5, nPixels - 1.0, nPixels - 1.0);
  painter.setPen(QColor(16, 42, 84));
  painter.setBrush(QColor(31, 78, 140));
  painter.drawRoundedRect(box, nPixels / 6.0, nPixels / 6.0);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(nPixels * 2 / 3);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, "Z");
  return pixmap;
}
