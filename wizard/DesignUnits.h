#pragma once
// Window layouts are given in twips: 1440 to the inch, so 15 to a pixel at 96 dpi. The
// pixel size follows the screen's logical dpi.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <cmath>

inline double designunits_nLogicalDpi(bool tfVertical) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96.0;
  return tfVertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
}

[[nodiscard]] inline int designunits_nPixelsX(int twips) {
  return static_cast<int>(std::lround(twips * designunits_nLogicalDpi(false) / 1440.0));
}
[[nodiscard]] inline int designunits_nPixelsY(int twips) {
  return static_cast<int>(std::lround(twips * designunits_nLogicalDpi(true) / 1440.0));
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
