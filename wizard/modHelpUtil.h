#pragma once
// The help engine on ZINTH.HLP: topics by context number, pop-ups, contents, keyword
// search, window placement and quit. These operations do not report to the
// error-trapping runtime: a missing help file or topic is told by the help engine's own
// message box, and nothing else happens. Without a window system they do nothing.

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

// The help file every operation uses (Main sets it at start).
void help_SetHelpFile(const std::string& sHelpFileSpec);
[[nodiscard]] std::string help_sHelpFile();

void help_ShowContext(std::int32_t nContext);
void help_ShowContextPopup(std::int32_t nContext);
// An empty keyword opens the search.
void help_ShowPartialKey(const std::string& sKeyword);
void help_Quit();
// Screen pixels.
void help_SetWindowPos(int x, int y, int width, int height);
void help_ShowHelpOnHelp();
void help_ShowContents();
void help_SetContents(std::int32_t nContext, bool tfShow);

// The help window's position record: position and size on a virtual 1024 x 1024 screen,
// so that it means the same on every screen size.
struct HelpWindowRecord {
  std::int16_t nStructSize = 26;
  std::int16_t nX = 0;
  std::int16_t nY = 0;
  std::int16_t nWidth = 0;
  std::int16_t nHeight = 0;
  std::int16_t nShowState = 1;  // normal
  std::string sMember;          // empty: the main help window
};
// The record for a window at x, y, width, height pixels on a screen of the given size.
[[nodiscard]] HelpWindowRecord help_MakeWindowRecord(int x, int y, int width, int height,
                                                     int nScreenWidth, int nScreenHeight);

// The record the help window is placed by; none before the first help_SetWindowPos.
[[nodiscard]] std::optional<HelpWindowRecord> help_WindowRecord();

// The first interactive start: Quick Start opens in the help window, which fills the
// screen to the right of the wizard moved to the top left corner; the wizard keeps the
// focus.
void help_ShowFirstStart(QWidget* wizard);

// The About box, modal over parent.
void about_Show(QWidget* parent);
