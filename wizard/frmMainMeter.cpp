// The wizard's run page: status and meter lines, the bar, the ship and the log list.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>

#include "definitions/modSettings.h"
#include "platform/Text.h"
#include "platform/Ui.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "support/modFileUtil.h"
#include "wizard/MeterWidgets.h"
#include "wizard/WinAnsi.h"
#include "wizard/WizardShell.h"
#include "wizard/frmMain.h"
#include "wizard/modWizardLayout.h"

namespace {

constexpr const char* kModule = "frmMain";

enum MeterOp { kMeterInit = 1, kMeterHide = 2, kMeterUpdate = 3 };

// The ship moves this far per report, keeps this margin inside the picture, and is this
// big; the far edges leave room for the ship plus the margin.
constexpr int kShipStep = 8;
constexpr int kShipMargin = 5;
constexpr int kShipSize = 32;
constexpr int kShipFar = kShipSize + kShipMargin;

enum Heading : std::int16_t { kRight = 0, kLeft = 1, kUp = 2, kDown = 3 };

QLabel* priMeterLine(QWidget* page, const char* sName, int nTop) {
  auto* line = new QLabel(page);
  line->setObjectName(sName);
  // A size up from the window's text, as the window's other emphasised texts: larger
  // still, the lines would outshout everything else on the page.
  line->setFont(wizlayout_Font(9.75));
  line->setAlignment(Qt::AlignCenter);
  line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  line->setLineWidth(1);
  wizlayout_Place(line, 240, nTop, 5115, 435);
  return line;
}

void priSetListBackground(QComboBox* list, QPalette::ColorRole role) {
  QPalette palette = list->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(role));
  palette.setColor(QPalette::Button, QApplication::palette().color(role));
  list->setPalette(palette);
}

// The place of the trail dot behind a ship at (x, y) going this way.
QPoint priDotCentre(std::int16_t nHeading, int x, int y) {
  switch (nHeading) {
    case kRight:
      return {x - 4, y + kShipSize};
    case kDown:
      return {x, y - 4};
    case kLeft:
      return {x + kShipSize + 4, y};
    default:
      return {x + kShipSize, y + kShipSize + 4};
  }
}

}  // namespace

void frmMain::priBuildPage2() {
  QWidget* page = picWizFrame[1];
  priLabel(page, "lblCurrStep", "Current rig step:", {240, 120, 3855, 195});
  lblStatus = priMeterLine(page, "lblStatus", 360);
  priLabel(page, "lblCurrProc", "Current module (procedure):", {240, 1020, 3855, 195});
  lblMeter = priMeterLine(page, "lblMeter", 1260);
  QPalette palette = lblMeter->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Window, Qt::blue);
  lblMeter->setPalette(palette);
  lblMeter->setAutoFillBackground(true);
  shpMeter = new MeterBar(page);
  shpMeter->setObjectName("shpMeter");
  shpMeter->hide();
  priEtchedLine(page, 6, 240, 5355, 2160);
  lblLogs = priLabel(page, "lblLogs", "Logs produced in this run:", {240, 2400, 3855, 195});
  cboLogs = new QComboBox(page);
  cboLogs->setObjectName("cboLogs");
  wizlayout_Place(cboLogs, 240, 2640, 5115, 315);
}

void frmMain::pubProgressMeterInit(const std::string& sStatusCaption,
                                   const std::string& sMeterCaption) {
  rigerr::guard(kModule, "pubProgressMeterInit", [&] {
    priSetRunningState();
    priProgressMeter(kMeterInit, sStatusCaption, sMeterCaption, 0);
  });
}

void frmMain::pubProgressMeterUpdate(const std::string& sStatusCaption,
                                     const std::string& sMeterCaption, std::int16_t nMeterPercent) {
  rigerr::guard(kModule, "pubProgressMeterUpdate", [&] {
    priProgressMeter(kMeterUpdate, sStatusCaption, sMeterCaption, nMeterPercent);
  });
}

void frmMain::pubProgressMeterHide(const std::string& sStatusCaption,
                                   const std::string& sMeterCaption) {
  rigerr::guard(kModule, "pubProgressMeterHide", [&] {
    priProgressMeter(kMeterHide, sStatusCaption, sMeterCaption, 0);
    priSetIdleState();
  });
}

void frmMain::pubDoEvents() {
  QCoreApplication::processEvents();
}

void frmMain::priProgressMeter(int nOp, const std::string& sStatusCaption,
                               const std::string& sMeterCaption, std::int16_t nMeterPercent) {
  rigerr::guard(kModule, "priProgressMeter", [&] {
    if (nOp != kMeterUpdate || !sStatusCaption.empty()) priSetStatusLine(sStatusCaption);
    if (nOp != kMeterUpdate || !sMeterCaption.empty()) priSetMeterLine(sMeterCaption);
    if (nOp == kMeterInit) {
      // Inside the meter line's border, empty.
      shpMeter->setGeometry(lblMeter->x() + 1, lblMeter->y() + 1, 0, lblMeter->height() - 2);
      shpMeter->show();
      m_nShipHeading = -1;
    } else if (nOp == kMeterHide) {
      shpMeter->hide();
      if (m_nShipHeading >= 0) imgIcon[m_nShipHeading]->hide();
      trail->erase();
      return;
    } else if (nMeterPercent >= 1 && nMeterPercent <= 100) {
      shpMeter->resize((lblMeter->width() - 2) * nMeterPercent / 100, shpMeter->height());
    }
    priMoveShip(m_nShipHeading);
  });
}

// The lines show at once, also while a run does not yield.
void frmMain::priSetStatusLine(const std::string& sCaption) {
  lblStatus->setText(winansi_ToQString(sCaption));
  lblStatus->repaint();
}

// A minimised window shows the meter text as its caption.
void frmMain::priSetMeterLine(const std::string& sCaption) {
  if (isMinimized()) setWindowTitle(winansi_ToQString(sCaption));
  lblMeter->setText(winansi_ToQString(sCaption));
  lblMeter->repaint();
}

// One step clockwise round the inside of the wizard picture, leaving a dot behind.
void frmMain::priMoveShip(std::int16_t& nHeading) {
  const QRect picture = imgWizard->geometry();
  const int nLeft = picture.x() + kShipMargin;
  const int nTop = picture.y() + kShipMargin;
  const int nRight = picture.x() + picture.width() - kShipFar;
  const int nBottom = picture.y() + picture.height() - kShipFar;
  if (nHeading < 0) {
    for (QLabel* ship : imgIcon) ship->hide();
    nHeading = kUp;
    imgIcon[kUp]->move(nLeft, nTop);
    return;
  }
  int x = imgIcon[nHeading]->x();
  int y = imgIcon[nHeading]->y();
  switch (nHeading) {
    case kRight:
      x += kShipStep;
      if (x > nRight) {
        priTurnShip(nHeading, kDown);
        y += kShipSize;
        x = nRight;
      }
      break;
    case kDown:
      y += kShipStep;
      if (y > nBottom) {
        priTurnShip(nHeading, kLeft);
        y = nBottom;
        x -= kShipSize;
      }
      break;
    case kLeft:
      x -= kShipStep;
      if (x < nLeft) {
        priTurnShip(nHeading, kUp);
        y -= kShipSize;
        x = nLeft;
      }
      break;
    default:
      y -= kShipStep;
      if (y < nTop) {
        priTurnShip(nHeading, kRight);
        trail->erase();
        y = nTop;
        x += kShipSize;
      }
      break;
  }
  imgIcon[nHeading]->move(x, y);
  trail->addDot(priDotCentre(nHeading, x, y));
}

void frmMain::priTurnShip(std::int16_t& nHeading, std::int16_t nNewHeading) {
  imgIcon[nHeading]->hide();
  nHeading = nNewHeading;
  imgIcon[nHeading]->show();
}

void frmMain::pubViewLogFileInit() {
  rigerr::guard(kModule, "pubViewLogFileInit", [this] {
    if (m_tfPreviewing) return;
    lblLogs->setEnabled(false);
    cboLogs->clear();
    m_logFiles.clear();
    cboLogs->setEnabled(false);
    // The window's own colour makes the empty list look inactive.
    priSetListBackground(cboLogs, QPalette::Window);
  });
}

// Each log once, letter case ignored. The spec is kept as the file system names it (a
// lower-cased one could name no file here).
void frmMain::pubViewLogFileAdd(const std::string& sLogFileSpec, const std::string&) {
  rigerr::guard(kModule, "pubViewLogFileAdd", [&] {
    if (m_tfPreviewing) return;
    const std::string sFileSpec = file_sFullPathName(sLogFileSpec);
    for (const std::string& sListed : m_logFiles) {
      if (platform::equalsNoCase(sListed, sFileSpec)) return;
    }
    m_logFiles.push_back(sFileSpec);
    cboLogs->addItem(wizlayout_qsFileSpec(sFileSpec));
  });
}

void frmMain::pubViewLogFileEnable() {
  rigerr::guard(kModule, "pubViewLogFileEnable", [this] {
    if (m_tfPreviewing) return;
    if (cboLogs->count() == 0) return;
    lblLogs->setEnabled(true);
    cboLogs->setCurrentIndex(0);
    cboLogs->setEnabled(true);
    priSetListBackground(cboLogs, QPalette::Base);
  });
}

// Opens the chosen log in the text viewer: its command's words, then the log's spec as one
// more argument, started directly, without a shell.
void frmMain::priLogsClicked() {
  rigerr::guard(kModule, "cboLogs_Click", [this] {
    const int nIndex = cboLogs->currentIndex();
    if (wizard_tfRunInProgress() || nIndex < 0) return;
    const std::vector<std::string> command =
        settings_TextViewerCommand(m_logFiles.at(nIndex), wizard_sIniFileSpec());
    if (command.empty()) {
      platform::messageBox(kNoTextViewerMessage, platform::MsgIcon::Exclamation,
                           platform::MsgButtons::Ok, "Zinth");
      return;
    }
    QStringList arguments;
    for (std::size_t i = 1; i < command.size(); ++i) {
      arguments << wizlayout_qsFileSpec(command[i]);
    }
    if (!QProcess::startDetached(wizlayout_qsFileSpec(command.front()), arguments)) {
      vb::raise(vb::kErrFileNotFound);
    }
  });
}
