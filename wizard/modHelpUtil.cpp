/*
 * Runs the help window and pop-up on top of a help file that is read again for most requests.
 * Operations that open or move a window first test for a window system, then get the window
 * through priWindow, which loads the file, or priEnsureWindow, which does not, and end in
 * priBringUp. The file name, contents topic, window pointers and placement record are shared
 * state. Placement is stored in virtual units, so it can be set before a window exists and is
 * applied when one is created or shown.
 */
#include "wizard/modHelpUtil.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/Ui.h"
#include "wizard/DesignUnits.h"
#include "wizard/HelpFile.h"
#include "wizard/HelpWindow.h"
#include "wizard/WinAnsi.h"

namespace {

constexpr int kVirtualScreen = 1024;
constexpr int kQuickStartTopic = 2;

std::string sHelpFile;
std::int32_t nContentsTopic = 1;
// QPointer turns null by itself when the window is deleted, so isNull() tells whether a new one
// must be created.
QPointer<HelpWindow> helpWindow;
QPointer<HelpPopup> helpPopup;
// Empty until a position is set; help_Quit leaves it in place, so a window created later is put
// there too.
std::optional<HelpWindowRecord> placement;

// False both without an application object and with a plain QCoreApplication, which cannot show
// widgets.
bool pritfWindowSystem() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void priReport(const std::string& sText) {
  (void)platform::messageBox(sText, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok,
                             "Zinth Help");
}

std::optional<HelpFile> priLoadFile() {
  auto file = helpfile_Load(sHelpFile);
  if (!file) priReport("Cannot open the help file " + sHelpFile + ".");
  return file;
}

// Like a single-precision multiply rounded half to even, as the record is built.
std::int16_t prinScaled(int value, float scale) {
  // On a screen 1920 wide the scale is about 0.5333, so 960 becomes 512. On one 2048 wide, 5
  // becomes 2.5 and rounds to 2, while 7 becomes 3.5 and rounds to 4.
  const float scaled = std::nearbyint(static_cast<float>(value) * scale);
  // The clamp must come before the cast, because converting an out-of-range float to a 16-bit
  // integer is undefined.
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0F, 32767.0F));
}

int prinToPixels(int value, int nScreen) {
  // The way back from the record: 512 on a screen 1920 wide gives 960 again. Halves round away
  // from zero here, and a round trip can be off by a pixel: 800 is stored as 427 and comes back as
  // 801.
  return static_cast<int>(std::lround(static_cast<double>(value) * nScreen / kVirtualScreen));
}

// The record's frame rectangle on the screen.
void priApplyPlacement(HelpWindow& window) {
  if (!placement) return;
  const QRect screen = designunits_ScreenRect();
  const QRect frame(screen.x() + prinToPixels(placement->nX, screen.width()),
                    screen.y() + prinToPixels(placement->nY, screen.height()),
                    prinToPixels(placement->nWidth, screen.width()),
                    prinToPixels(placement->nHeight, screen.height()));
  // The record measures the whole frame, but resize() sets the inside only, so the border is taken
  // off first.
  const QSize border = window.frameGeometry().size() - window.geometry().size();
  window.resize(std::max(1, frame.width() - border.width()),
                std::max(1, frame.height() - border.height()));
  window.move(frame.topLeft());
}

void priPlaceDefault(HelpWindow& window) {
  const QRect screen = designunits_ScreenRect();
  // Sits 40 pixels from the top and right edges; max() keeps the left edge on the screen when the
  // window is too wide for that.
  window.move(screen.x() + std::max(0, screen.width() - window.width() - 40), screen.y() + 40);
}

HelpWindow& priEnsureWindow() {
  if (helpWindow.isNull()) {
    // Closing only hides it; quit deletes it.
    helpWindow = new HelpWindow;
    priPlaceDefault(*helpWindow);
    priApplyPlacement(*helpWindow);
  }
  return *helpWindow;
}

// The help window showing the help file (read afresh, so an edited file shows at
// once), created when needed; null when the file cannot be read.
HelpWindow* priWindow() {
  auto file = priLoadFile();
  // Loading comes before priEnsureWindow, so an unreadable file neither creates a window nor
  // changes the one that is there.
  if (!file) return nullptr;
  priEnsureWindow().pubSetHelpFile(std::move(*file));
  helpWindow->pubSetContentsTopic(nContentsTopic);
  return helpWindow;
}

void priBringUp(HelpWindow& window) {
  // Must be read before show(), which clears the hidden state. A window that is already visible
  // keeps the place the user gave it.
  const bool tfOpening = window.isHidden();
  window.show();
  // The frame is known only once the window shows; the record counts it in.
  if (tfOpening) priApplyPlacement(window);
  window.raise();
  window.activateWindow();
}

void priShowTopic(std::int32_t nContext) {
  HelpWindow* window = priWindow();
  if (window == nullptr) return;
  if (!window->pubShowTopic(nContext)) {
    priReport("Help topic " + std::to_string(nContext) + " does not exist in " + sHelpFile + ".");
    // With no topic to display the window is not brought up; otherwise it comes forward with its
    // current topic after the message.
    if (window->pubCurrentTopic() == HelpWindow::kNoTopic) return;
  }
  priBringUp(*window);
}

void priSetWinPos(const HelpWindowRecord& record) {
  placement = record;
  if (!helpWindow.isNull()) priApplyPlacement(*helpWindow);
}

}  // namespace

void help_SetHelpFile(const std::string& sHelpFileSpec) {
  sHelpFile = sHelpFileSpec;
}

std::string help_sHelpFile() {
  return sHelpFile;
}

void help_ShowContext(std::int32_t nContext) {
  if (pritfWindowSystem()) priShowTopic(nContext);
}

void help_ShowContextPopup(std::int32_t nContext) {
  if (!pritfWindowSystem()) return;
  const auto file = priLoadFile();
  if (!file) return;
  const HelpTopic* topic = helpfile_Find(*file, nContext);
  if (topic == nullptr) {
    priReport("Help topic " + std::to_string(nContext) + " does not exist in " + sHelpFile + ".");
    return;
  }
  if (!helpPopup.isNull()) helpPopup->close();
  helpPopup = new HelpPopup(*topic, [](std::int32_t n) { help_ShowContext(n); });
  helpPopup->pubShowNear(QCursor::pos());
}

void help_ShowPartialKey(const std::string& sKeyword) {
  if (!pritfWindowSystem()) return;
  HelpWindow* window = priWindow();
  if (window == nullptr) return;
  // A keyword that names exactly one topic opens it; anything else opens the search.
  const std::int32_t nOnly = window->pubOnlyTopicOf(sKeyword);
  if (nOnly != HelpWindow::kNoTopic && window->pubShowTopic(nOnly)) {
    priBringUp(*window);
    return;
  }
  // Gives the window the contents topic to show behind the search when it has none yet.
  if (window->pubCurrentTopic() == HelpWindow::kNoTopic) (void)window->pubShowContents();
  window->pubShowSearch(winansi_ToQString(sKeyword));
  priBringUp(*window);
}

void help_Quit() {
  if (!pritfWindowSystem()) return;
  // Deleting null does nothing, and both pointers are null afterwards, so help can be opened again
  // after a quit.
  delete helpPopup.data();
  delete helpWindow.data();
}

void help_SetWindowPos(int x, int y, int width, int height) {
  if (!pritfWindowSystem()) return;
  const QRect screen = designunits_ScreenRect();
  // x and y count from the screen rectangle's corner, since priApplyPlacement adds its origin.
  priSetWinPos(help_MakeWindowRecord(x, y, width, height, screen.width(), screen.height()));
}

void help_ShowHelpOnHelp() {
  if (!pritfWindowSystem()) return;
  // Skips priWindow, so this works even when the help file cannot be read.
  HelpWindow& window = priEnsureWindow();
  window.pubShowHelpOnHelp();
  priBringUp(window);
}

void help_ShowContents() {
  help_ShowContext(nContentsTopic);
}

void help_SetContents(std::int32_t nContext, bool tfShow) {
  if (!pritfWindowSystem()) return;
  // An open help window is made to show our file; a closed one stays closed.
  if (!helpWindow.isNull()) (void)priWindow();
  nContentsTopic = nContext;
  // Needed after priWindow, which handed the window the previous contents number, or nothing if
  // the load failed.
  if (!helpWindow.isNull()) helpWindow->pubSetContentsTopic(nContext);
  if (tfShow) help_ShowContents();
}

HelpWindowRecord help_MakeWindowRecord(int x, int y, int width, int height, int nScreenWidth,
                                       int nScreenHeight) {
  // Keeps the divisions below from dividing by zero.
  nScreenWidth = std::max(1, nScreenWidth);
  nScreenHeight = std::max(1, nScreenHeight);
  const float xScale = static_cast<float>(kVirtualScreen) / static_cast<float>(nScreenWidth);
  const float yScale = static_cast<float>(kVirtualScreen) / static_cast<float>(nScreenHeight);
  HelpWindowRecord record;
  record.nX = prinScaled(x, xScale);
  record.nY = prinScaled(y, yScale);
  record.nWidth = prinScaled(width, xScale);
  record.nHeight = prinScaled(height, yScale);
  return record;
}

std::optional<HelpWindowRecord> help_WindowRecord() {
  return placement;
}

void help_ShowFirstStart(QWidget* wizard) {
  if (!pritfWindowSystem() || wizard == nullptr) return;
  help_ShowContext(kQuickStartTopic);
  const QRect screen = designunits_ScreenRect();
  wizard->move(screen.topLeft());
  const int nWizardWidth = wizard->frameGeometry().width();
  // The wizard's frame width is where help starts: with 800 on a screen 1920 wide, help is asked
  // for at 800 with width 1121.
  help_SetWindowPos(nWizardWidth, 0, screen.width() - nWizardWidth + 1, screen.height());
  // Comes last because showing the topic activated the help window.
  wizard->raise();
  wizard->activateWindow();
}
