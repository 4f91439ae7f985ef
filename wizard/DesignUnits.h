#pragma once
// Window layouts are given in twips: 1440 to the inch, so 15 to a pixel at 96 dpi. The
// pixel size follows the screen's logical dpi and the user's font size.

#include <QFontInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <cmath>

// The windows grow with the user's font: measures and font sizes are multiplied by how
// much larger the application's font is than the 9 points the layout was made for. A
// smaller font keeps the design's size.
constexpr double kDesignFontPoints = 9.0;

[[nodiscard]] inline double designunits_nFontScale() {
  const double points = QFontInfo(QGuiApplication::font()).pointSizeF();
  return points > kDesignFontPoints ? points / kDesignFontPoints : 1.0;
}

inline double designunits_nLogicalDpi(bool tfVertical) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96.0;
  return tfVertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
}

[[nodiscard]] inline int designunits_nPixelsX(int twips) {
  return static_cast<int>(
      std::lround(twips * designunits_nLogicalDpi(false) * designunits_nFontScale() / 1440.0));
}
[[nodiscard]] inline int designunits_nPixelsY(int twips) {
  return static_cast<int>(
      std::lround(twips * designunits_nLogicalDpi(true) * designunits_nFontScale() / 1440.0));
}
[[nodiscard]] inline QRect designunits_Rect(int left, int top, int width, int height) {
  return {designunits_nPixelsX(left), designunits_nPixelsY(top), designunits_nPixelsX(width),
          designunits_nPixelsY(height)};
}

// The whole screen in pixels (the design centres and places windows on it).
[[nodiscard]] inline QRect designunits_ScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}
