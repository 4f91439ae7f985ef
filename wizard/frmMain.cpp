/*
 * Builds the two-page wizard window and carries the user from a job and an optional project to a
 * run or a preview. The constructor makes and connects the controls and fills the lists; title,
 * picture and instructions stay empty until pubPressBack or pubPressNext opens a page. The lists
 * show short texts, while the full specs sit in vectors that the items point into by number. Start
 * and Preview read the choice through pritfRunRequest and hand it to the shell. Because
 * pubDoEvents lets clicks in during a run, several handlers first ask whether one is going on.
 */
#include "wizard/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>

#include "definitions/modSettings.h"
#include "log/modRigLog.h"
#include "platform/Text.h"
#include "rigerr/ProcScope.h"
#include "support/modFileUtil.h"
#include "wizard/DesignUnits.h"
#include "wizard/MeterWidgets.h"
#include "wizard/Pictures.h"
#include "wizard/WinAnsi.h"
#include "wizard/WizardShell.h"
#include "wizard/frmPreview.h"
#include "wizard/modHelpUtil.h"
#include "wizard/modWizardLayout.h"

namespace {

// The procedure names passed to guard beside this are often event names, such as "Form_Load" for
// the constructor or "cmdStart_Click" for priStartClicked, so search for those strings too when
// renaming.
constexpr const char* kModule = "frmMain";
constexpr const char* kCaption = "Zinth";
// F1 opens this topic on either page; the "&?" button opens the topic of the page shown, 7 or 8.
constexpr int kWindowHelpTopic = 6;
constexpr int kQuickStartTopic = 2;

const char* const kPage1Instructions =
    "Select one of the pre-defined ''Jobs'' from the list below "
    "and, optionally, the VB project you want to rig.  "
    "If you don't select a project now, the Job will prompt "
    "you later, as necessary.";
const char* const kPreviewStatus = "Preview only: no file was written";
const char* const kPage2Instructions =
    "Zinth is ready to generate code for your project.  The status and "
    "progress of each step in the Job will be displayed on the "
    "meters below, and a detailed log of the entire process will "
    "be created for your review.";

// The design's filter shows "(*.Vbp;*.Mak)"; Qt separates patterns with blanks and
// matches them without regard to case.
const char* const kProjectFilter = "Project Files (*.Vbp *.Mak);;All Files (*)";

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  setObjectName("frmMain");
  rigerr::guard(kModule, "Form_Load", [this] {
    // The controls must exist and be connected first: the next calls fill lstJob, cboProject and
    // cboLogs, and selecting the default job relies on the connected signal to enable Next.
    priBuildWindow();
    priLoadJobGallery();
    priProjectMRU(1, {});
    pubViewLogFileInit();
    picWizFrame[1]->setGeometry(picWizFrame[0]->geometry());
    wizlayout_CentreOnScreen(this);
  });
}

void frmMain::priBuildWindow() {
  // With CustomizeWindowHint the title bar gets just the hints listed, so there is no maximise
  // button on this fixed-size window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(kCaption);
  // Set before priBuildShip, which takes the right-heading ship from windowIcon().
  setWindowIcon(pictures_AppIcon());
  // Set before the children are made; they inherit this font, and the bold title and "&?" fonts
  // are derived from it.
  setFont(wizlayout_Font(8.25));
  setFixedSize(designunits_nPixelsX(8325), designunits_nPixelsY(5115));
  imgWizard = priLabel(this, "imgWizard", {}, {240, 300, 2235, 3915});
  imgWizard->setFrameStyle(QFrame::Box | QFrame::Plain);
  imgWizard->setScaledContents(true);
  // Drawn to the label's size, so imgWizard has to be placed before this line.
  for (int i = 0; i < 2; ++i) imgWizFrame[i] = pictures_WizardPage(i, imgWizard->size());
  trail = new ShipTrail(this);
  trail->setObjectName("shpTrail");
  // Widgets made later lie above their earlier siblings, so the ships come after the wizard
  // picture they travel over.
  priBuildShip();
  lblTitle = priLabel(this, "lblTitle", {}, {2760, 120, 5055, 195});
  // Bold only: underlined, the title would look like a link.
  QFont titleFont = font();
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  lblInstructions = priLabel(this, "lblInstructions", {}, {2760, 420, 5055, 615});
  lblInstructions->setWordWrap(true);
  lblInstructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  priEtchedLine(this, 0, 2760, 8100, 1080);
  // Page 1 must come first: it creates both page frames, and priBuildPage2 puts its controls into
  // the second.
  priBuildPage1();
  priBuildPage2();
  priEtchedLine(this, 2, 240, 8100, 4500);
  priBuildButtons();
  priBuildHelpMenu();
  // Last, since it connects controls from both pages and the button row, whose pointers are null
  // until they are built.
  priConnect();
}

void frmMain::priBuildShip() {
  // Headings 0 right, 1 left, 2 up, 3 down; the first is the window's own icon.
  const std::array<QPixmap, 4> ships = {windowIcon().pixmap(32, 32), pictures_Ship(1),
                                        pictures_Ship(2), pictures_Ship(3)};
  for (int i = 0; i < 4; ++i) {
    imgIcon[i] = new QLabel(this);
    imgIcon[i]->setObjectName(QString("imgIcon_%1").arg(i));
    // Lets clicks pass through the ship to whatever lies under it.
    imgIcon[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgIcon[i]->setPixmap(ships[i]);
    imgIcon[i]->resize(32, 32);
    // Hidden until a run. priMoveShip first parks the up-heading ship in the picture's top left
    // corner, still hidden; the next step passes the top edge and turns it right, which shows it.
    imgIcon[i]->hide();
  }
}

void frmMain::priBuildPage1() {
  // Both frames take the same place, so hiding one and showing the other changes the page.
  for (int i = 0; i < 2; ++i) {
    picWizFrame[i] = new QWidget(this);
    picWizFrame[i]->setObjectName(QString("picWizFrame_%1").arg(i));
    wizlayout_Place(picWizFrame[i], 2760, 1260, 5415, 3075);
  }
  // The first frame is not hidden, so it appears together with the window.
  picWizFrame[1]->hide();
  QWidget* page = picWizFrame[0];
  QLabel* lblJob = priLabel(page, "lblJob",
                            "Select the code-generator &Job you want to run:", {240, 0, 5115, 195});
  lstJob = new QListWidget(page);
  lstJob->setObjectName("lstJob");
  wizlayout_Place(lstJob, 240, 240, 5115, 1620);
  // The buddy makes Alt+J in the label move the focus to the list, as Alt+P does for the project
  // box below.
  lblJob->setBuddy(lstJob);
  QLabel* lblProject =
      priLabel(page, "lblProject", "Select a VB &Project (optional):", {240, 2040, 5115, 195});
  cboProject = new QComboBox(page);
  cboProject->setObjectName("cboProject");
  cboProject->setEditable(true);
  // Enter on typed text must not add an item: it would carry no number into m_projectFiles, and
  // priProjectClicked could not look it up.
  cboProject->setInsertPolicy(QComboBox::NoInsert);
  wizlayout_Place(cboProject, 240, 2280, 5115, 315);
  lblProject->setBuddy(cboProject);
  cmdBrowse = new QPushButton("Browse...", page);
  cmdBrowse->setObjectName("cmdBrowse");
  wizlayout_Place(cmdBrowse, 4140, 2655, 1215, 330);
}

void frmMain::priBuildButtons() {
  // Pairs that belong together (Close and Help, Back and Next, Preview and Start) stand 4
  // pixels apart, the groups 12 pixels; the row spans the etched line above it.
  cmdClose = priButton("cmdClose", "&Close", {240, 4680, 1020, 330});
  cmdHelp = priButton("cmdHelp", "&Help", {1320, 4680, 1020, 330});
  cmdCancel = priButton("cmdCancel", "Cancel", {2520, 4680, 1020, 330});
  cmdBack = priButton("cmdBack", "< &Back", {3720, 4680, 1020, 330});
  cmdNext = priButton("cmdNext", "&Next >", {4800, 4680, 1020, 330});
  cmdPreview = priButton("cmdPreview", "Pre&view...", {6000, 4680, 1020, 330});
  cmdStart = priButton("cmdStart", "&Start", {7080, 4680, 1020, 330});
  cmdHelpWiz = priButton("cmdHelpWiz", "&?", {7860, 120, 315, 330});
  QFont boldFont = font();
  boldFont.setBold(true);
  cmdHelpWiz->setFont(boldFont);
  // These wait for page 2 or a run. Next is left alone here, because the job selection decides it.
  cmdCancel->setEnabled(false);
  cmdPreview->setEnabled(false);
  cmdStart->setEnabled(false);
}

void frmMain::priBuildHelpMenu() {
  mnuHelp = new QMenu(this);
  mnuHelp->setObjectName("mnuHelp");
  mnuHelp->addAction("&Contents", [] { help_ShowContext(1); });
  mnuHelp->addAction("&Search For Help On...", [] { help_ShowPartialKey(""); });
  mnuHelp->addSeparator();
  QAction* quickStart =
      mnuHelp->addAction("&Quick Start", [] { help_ShowContext(kQuickStartTopic); });
  mnuHelp->addAction("&About Zinth...", [this] { about_Show(this); });
  // Marks Quick Start as the menu's default entry, which Qt shows in bold; it does not change what
  // the Help button does.
  mnuHelp->setDefaultAction(quickStart);
}

// The QRect is just a carrier for left, top, width and height in twips, relative to the parent;
// wizlayout_Place does the placing.
QLabel* frmMain::priLabel(QWidget* parent, const char* sName, const QString& text, QRect twips) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(sName);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  wizlayout_Place(label, twips.x(), twips.y(), twips.width(), twips.height());
  return label;
}

QPushButton* frmMain::priButton(const char* sName, const QString& text, QRect twips) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(sName);
  // Enter on a focused button presses it, as Enter elsewhere presses the default button.
  button->setAutoDefault(true);
  wizlayout_Place(button, twips.x(), twips.y(), twips.width(), twips.height());
  return button;
}

// An etched line: a grey line with a white one just below it.
void frmMain::priEtchedLine(QWidget* parent, int nIndex, int nLeft, int nRight, int nTop) {
  const std::array<QColor, 2> colours = {QColor(128, 128, 128), Qt::white};
  for (int i = 0; i < 2; ++i) {
    auto* line = new QWidget(parent);
    // Each call uses two numbers, the grey line's and the white one's: index 0 names linSep_0 and
    // linSep_1, so the next free index is 2.
    line->setObjectName(QString("linSep_%1").arg(nIndex + i));
    // 15 twips are one pixel at 96 dpi, which puts the white line right under the grey one; the
    // thickness is a fixed pixel at any scale.
    line->setGeometry(designunits_nPixelsX(nLeft), designunits_nPixelsY(nTop + 15 * i),
                      designunits_nPixelsX(nRight - nLeft), 1);
    // Without this a plain child widget does not paint its palette's Window colour, and the line
    // would not be seen.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colours[i]);
    line->setPalette(palette);
  }
}

void frmMain::priConnect() {
  // This signal also comes when code changes the selection, so the default job set in
  // priLoadJobGallery enables Next just as a click does.
  connect(lstJob, &QListWidget::itemSelectionChanged, this, &frmMain::priJobClicked);
  // Unlike that, activated comes only from the user's choice. Filling the list or calling
  // setCurrentIndex does not reach the slot, which is why priStartClicked calls it directly.
  connect(cboProject, &QComboBox::activated, this, &frmMain::priProjectClicked);
  connect(cboLogs, &QComboBox::activated, this, &frmMain::priLogsClicked);
  connect(cmdBrowse, &QPushButton::clicked, this, &frmMain::priBrowseClicked);
  connect(cmdClose, &QPushButton::clicked, this, &frmMain::priCloseClicked);
  connect(cmdHelp, &QPushButton::clicked, this, &frmMain::priHelpClicked);
  connect(cmdCancel, &QPushButton::clicked, this, &frmMain::priCancelClicked);
  connect(cmdBack, &QPushButton::clicked, this, &frmMain::pubPressBack);
  connect(cmdNext, &QPushButton::clicked, this, &frmMain::pubPressNext);
  connect(cmdPreview, &QPushButton::clicked, this, &frmMain::priPreviewClicked);
  connect(cmdStart, &QPushButton::clicked, this, &frmMain::priStartClicked);
  connect(cmdHelpWiz, &QPushButton::clicked, this, &frmMain::priHelpWizClicked);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [] { help_ShowContext(kWindowHelpTopic); });
}

// ---- Page 1: the job gallery and the recent projects -------------------------------

void frmMain::priLoadJobGallery() {
  rigerr::guard(kModule, "priLoadJobGallery", [this] {
    lstJob->clear();
    // Cleared together with the list, because the items hold positions in this vector.
    m_jobFiles.clear();
    const JobGallery gallery = settings_LoadJobGallery(wizard_sIniFileSpec());
    for (const GalleryEntry& entry : gallery.entries) {
      m_jobFiles.push_back(entry.sJobFileSpec);
      auto* item = new QListWidgetItem(winansi_ToQString(entry.sTitle), lstJob);
      // The number counts from 1, taken after the push: the third job stores 3, and
      // pritfRunRequest reads m_jobFiles.at(2).
      item->setData(Qt::UserRole, static_cast<int>(m_jobFiles.size()));
    }
    // A negative default means that no job is preselected.
    if (gallery.nDefault < 0) return;
    lstJob->setCurrentRow(gallery.nDefault);
    lstJob->scrollToItem(lstJob->item(gallery.nDefault), QAbstractItemView::PositionAtTop);
  });
}

// Op 1 loads the list shown; op 2 puts sProject first in the settings file.
void frmMain::priProjectMRU(int nOp, const std::string& sProject) {
  rigerr::guard(kModule, "priProjectMRU", [&] {
    const std::string sIniFileSpec = wizard_sIniFileSpec();
    // Op 2 changes the settings file but not the list on screen; priStartClicked follows it with
    // op 1 to show the new order.
    if (nOp == 2) {
      settings_PutRecentProjectFirst(sProject, sIniFileSpec);
      return;
    }
    const auto projects = settings_LoadRecentProjects(sIniFileSpec);
    // When nothing could be loaded, the list and the text stay as they were.
    if (!projects) return;
    cboProject->clear();
    m_projectFiles.clear();
    for (const RecentProject& project : *projects) {
      m_projectFiles.push_back(project.sFileSpec);
      cboProject->addItem(wizlayout_qsFileSpec(project.sDisplayText),
                          static_cast<int>(m_projectFiles.size()));
    }
    // Filling the list picks no project: the text stays empty until the user picks one.
    cboProject->setCurrentIndex(-1);
  });
}

void frmMain::priJobClicked() {
  rigerr::guard(kModule, "lstJob_Click", [this] {
    // The signal also reports an emptied selection, which leaves the buttons as they are.
    if (lstJob->selectedItems().isEmpty()) return;
    cmdNext->setEnabled(true);
    cmdPreview->setEnabled(false);
    cmdStart->setEnabled(false);
  });
}

// The list shows shortened specs; the text takes the full one.
void frmMain::priProjectClicked(int nIndex) {
  rigerr::guard(kModule, "cboProject_Click", [&] {
    if (nIndex < 0) return;
    const int nProject = cboProject->itemData(nIndex).toInt();
    // Item numbers count from 1, so item 1 stands for m_projectFiles.at(0).
    cboProject->setEditText(wizlayout_qsFileSpec(m_projectFiles.at(nProject - 1)));
  });
}

void frmMain::priBrowseClicked() {
  rigerr::guard(kModule, "cmdBrowse_Click", [this] {
    priSetProjectFileOpenAttribs({});
    const std::string sFileSpec = prisSelectFile();
    // A cancelled dialog returns an empty spec and leaves the text the user had.
    if (!sFileSpec.empty()) cboProject->setEditText(wizlayout_qsFileSpec(sFileSpec));
  });
}

std::string frmMain::pubSelectProjectFile(const std::string& sJobStepName) {
  return rigerr::guard(kModule, "pubSelectProjectFile", std::string(), [&] {
    // A step named "Build" gives the title "Select VB Project for Job Step: Build"; an empty name
    // falls back to the default title.
    priSetProjectFileOpenAttribs(
        sJobStepName.empty() ? std::string() : "Select VB Project for Job Step: " + sJobStepName);
    return prisSelectFile();
  });
}

void frmMain::priSetProjectFileOpenAttribs(const std::string& sTitle) {
  // The title stays in the member until the next call, so both callers set it before
  // prisSelectFile.
  m_qsDialogTitle = sTitle.empty() ? QString("Select VB Project") : winansi_ToQString(sTitle);
}

// The chosen file's full spec, or empty when cancelled. The next dialog opens in the
// chosen file's directory. Existing names keep their letter case: a lower-cased spec
// would name another file here.
std::string frmMain::prisSelectFile() {
  const QString qsChosen =
      wizard_sFileOpen(this, m_qsDialogTitle, m_qsDialogInitDir, kProjectFilter);
  if (qsChosen.isEmpty()) return {};
  const std::string sFileSpec = file_sFullPathName(wizlayout_sFileSpec(qsChosen));
  std::string sDirectory;
  std::string sName;
  file_SplitPath(sFileSpec, sDirectory, sName);
  // Shared by Browse and the engine's requests, so each opens where the other last chose a file; a
  // cancelled dialog leaves it unchanged.
  m_qsDialogInitDir = wizlayout_qsFileSpec(sDirectory);
  return sFileSpec;
}

// ---- The pages and the buttons -----------------------------------------------------

void frmMain::pubPressBack() {
  rigerr::guard(kModule, "cmdBack_Click", [this] {
    lblInstructions->setText(kPage1Instructions);
    wizlayout_FitText(lblInstructions, 8.25);
    m_nPageHelpTopic = 7;
    priShowPage(1);
    // Coming back from page 2, Next follows the job still selected in the list.
    cmdNext->setEnabled(!lstJob->selectedItems().isEmpty());
    cmdBack->setEnabled(false);
    cmdPreview->setEnabled(false);
    cmdStart->setEnabled(false);
    priSetDefaultButton(cmdNext);
  });
}

void frmMain::pubPressNext() {
  rigerr::guard(kModule, "cmdNext_Click", [this] {
    lblInstructions->setText(kPage2Instructions);
    wizlayout_FitText(lblInstructions, 8.25);
    m_nPageHelpTopic = 8;
    priShowPage(2);
    // The page can be opened while a run is going on; Preview and Start then stay off.
    cmdPreview->setEnabled(!wizard_tfRunInProgress());
    cmdStart->setEnabled(!wizard_tfRunInProgress());
    cmdBack->setEnabled(true);
    cmdNext->setEnabled(false);
    priSetDefaultButton(cmdStart);
  });
}

void frmMain::priShowPage(int nPage) {
  lblTitle->setText(nPage == 1 ? "Welcome to the Zinth Wizard" : "Ready To Rig");
  // nPage must be 1 or 2, as it indexes two-element arrays: page 2 takes picture 1, hides frame 0
  // and shows frame 1.
  imgWizard->setPixmap(imgWizFrame[nPage - 1]);
  picWizFrame[nPage == 1 ? 1 : 0]->hide();
  picWizFrame[nPage - 1]->show();
}

void frmMain::priSetDefaultButton(QPushButton* button) {
  // This window is not a QDialog, so Qt neither takes the mark off the old default button nor
  // sends Enter to the new one. This method does the first, keyPressEvent the second through
  // m_cmdDefault.
  if (m_cmdDefault != nullptr) m_cmdDefault->setDefault(false);
  m_cmdDefault = button;
  button->setDefault(true);
}

// The selected job and the project typed or picked, as full specs; false without a job, which
// leaves nothing to run.
bool frmMain::pritfRunRequest(std::string& sJobFileSpec, std::string& sProject) {
  const QList<QListWidgetItem*> selected = lstJob->selectedItems();
  sJobFileSpec.clear();
  if (!selected.isEmpty()) {
    sJobFileSpec =
        file_sFullPathName(m_jobFiles.at(selected.front()->data(Qt::UserRole).toInt() - 1));
  }
  sProject = platform::trimBlanks(wizlayout_sFileSpec(cboProject->currentText()));
  // Text of blanks alone counts as no project. It is kept empty instead of being made a full path,
  // since priStartClicked tests for empty.
  if (!sProject.empty()) sProject = file_sFullPathName(sProject);
  if (!sJobFileSpec.empty()) return true;
  cmdPreview->setEnabled(false);
  cmdStart->setEnabled(false);
  return false;
}

void frmMain::priStartClicked() {
  rigerr::guard(kModule, "cmdStart_Click", [this] {
    // A click can arrive in the middle of a run through pubDoEvents; it must not start a second
    // one.
    if (wizard_tfRunInProgress()) {
      cmdStart->setEnabled(false);
      return;
    }
    std::string sJobFileSpec;
    std::string sProject;
    if (!pritfRunRequest(sJobFileSpec, sProject)) return;
    (void)wizard_Rig(sJobFileSpec, sProject, {}, {}, 0);
    if (sProject.empty()) return;
    // The used project goes first in the settings file, then the list is read again. Reloading
    // empties the text box, so the lines below select the first entry and put its full spec back.
    priProjectMRU(2, sProject);
    priProjectMRU(1, {});
    if (cboProject->count() == 0) return;
    cboProject->setCurrentIndex(0);
    priProjectClicked(0);
  });
}

// The job runs as Start runs it, but in memory: no file changes, the recent projects and the
// logs listed stay as they were. The preview window then shows what it would change, and its
// Start runs the job for real.
void frmMain::priPreviewClicked() {
  rigerr::guard(kModule, "cmdPreview_Click", [this] {
    if (wizard_tfRunInProgress()) {
      cmdPreview->setEnabled(false);
      return;
    }
    std::string sJobFileSpec;
    std::string sProject;
    if (!pritfRunRequest(sJobFileSpec, sProject)) return;
    PreviewResult result;
    {
      // While this is set, the pubViewLogFile methods return at once and the log list keeps the
      // last real run's entries. The guard clears it even if the preview throws, and the block
      // ends before the preview window opens, so a Start from there lists its logs again.
      m_tfPreviewing = true;
      const auto restore = qScopeGuard([this] { m_tfPreviewing = false; });
      result = wizard_Preview(sJobFileSpec, sProject);
    }
    priSetStatusLine(kPreviewStatus);
    priSetMeterLine(preview_sOutcome(result));
    // A cancelled preview was not wanted any more.
    if (result.outcome == RigOutcome::Cancelled) return;
    // True means Start was chosen in the preview window; priStartClicked then reads the job and
    // project afresh from the controls.
    if (preview_tfShow(this, result)) priStartClicked();
  });
}

// The run driver's states, applied as it starts and hides the meter, for runs from
// Start and from the command line alike.
void frmMain::priSetRunningState() {
  // Cancel is enabled before it takes the focus, which a disabled control cannot hold, and takes
  // it before Start is disabled, or Qt would pass the focus on to some other control.
  cmdCancel->setEnabled(true);
  cmdCancel->setFocus();
  cmdClose->setEnabled(false);
  cmdBack->setEnabled(false);
  cmdNext->setEnabled(false);
  cmdPreview->setEnabled(false);
  cmdStart->setEnabled(false);
}

void frmMain::priSetIdleState() {
  // The same order the other way round: Start is enabled and focused before Cancel goes off. The
  // result is page 2's set of buttons, with Back on and Next off.
  cmdPreview->setEnabled(true);
  cmdStart->setEnabled(true);
  cmdStart->setFocus();
  cmdClose->setEnabled(true);
  cmdCancel->setEnabled(false);
  cmdBack->setEnabled(true);
  cmdNext->setEnabled(false);
}

void frmMain::priCancelClicked() {
  // Only reports the event to the log module; nothing in this handler ends the run or changes a
  // button.
  rigerr::guard(kModule, "cmdCancel_Click", [] { log_LogEvent_Cancel("[Cancel button pressed]"); });
}

void frmMain::priCloseClicked() {
  rigerr::guard(kModule, "cmdClose_Click", [] {
    if (!wizard_tfRunInProgress()) wizard_End();
  });
}

void frmMain::priHelpClicked() {
  // Opens the menu at the button's lower left corner; popup returns at once instead of waiting for
  // a choice.
  rigerr::guard(kModule, "cmdHelp_Click",
                [this] { mnuHelp->popup(cmdHelp->mapToGlobal(QPoint(0, cmdHelp->height()))); });
}

void frmMain::priHelpWizClicked() {
  rigerr::guard(kModule, "cmdHelpWiz_Click", [this] { help_ShowContextPopup(m_nPageHelpTopic); });
}

// The program never closes this window itself, so every close comes from outside and is
// refused; with no run going on, it ends the program instead.
void frmMain::closeEvent(QCloseEvent* event) {
  // Refused before anything else, so the window stays open whatever the guarded code does.
  event->ignore();
  rigerr::guard(kModule, "Form_QueryUnload", [] {
    if (!wizard_tfRunInProgress()) wizard_End();
  });
}

void frmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // priSetMeterLine uses the caption for progress while the window is minimised; restoring the
  // window brings the plain name back.
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) setWindowTitle(kCaption);
}

// Esc presses Cancel; Enter that no control took presses the default button.
void frmMain::keyPressEvent(QKeyEvent* event) {
  const int nKey = event->key();
  QPushButton* button = nullptr;
  if (nKey == Qt::Key_Escape) button = cmdCancel;
  if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) button = m_cmdDefault;
  // Other keys, and Enter before a page has set a default button, go to the base class.
  if (button == nullptr) return QWidget::keyPressEvent(event);
  // A disabled button is not pressed, but the key still counts as handled: Esc with no run going
  // on does nothing.
  if (button->isEnabled() && button->isVisible()) button->click();
  event->accept();
}
