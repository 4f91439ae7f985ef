#pragma once
// Geometry and fonts of the card's windows. The windows are laid out in twips
// (1440 to the inch, 15 to a pixel at 96 dpi) and scaled by the screen's logical dpi and
// by the user's font size.

#include <QFont>
#include <QPixmap>

class QWidget;

// The primary screen's logical dots per inch (96 without a screen).
[[nodiscard]] int cardlayout_nDpi();
// How much larger the application's font is than the 9 points the layout was made for
// (1 for that size or smaller): the windows and their fonts grow by it.
[[nodiscard]] double cardlayout_nFontScale();
[[nodiscard]] int cardlayout_nPixels(int nTwips);
void cardlayout_Place(QWidget* widget, int nLeft, int nTop, int nWidth, int nHeight);
// Fixes a window's inner area to the given size; the windows cannot be resized.
void cardlayout_FixClientSize(QWidget* window, int nWidth, int nHeight);
void cardlayout_CentreOnScreen(QWidget* window);
// The windows' typeface at the given size. Only family and size are set, so the
// weight still comes from the parent, as a form's font does for its controls.
[[nodiscard]] QFont cardlayout_Font(double points);
[[nodiscard]] QPixmap cardlayout_ProductIcon(int nPixels);
