#pragma once
// The help engine on ZINTH.HLP: topics by context number, pop-ups, contents, keyword
// search, window placement and quit. These operations do not report to the
// error-trapping runtime; a missing help file only makes them show nothing.

#include <cstdint>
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

// The About box, modal over parent.
void about_Show(QWidget* parent);
