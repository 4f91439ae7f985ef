#pragma once
// The wizard window: page 1 picks a job from the gallery and, optionally, a project;
// page 2 starts the run (or previews it), shows its progress (status and meter lines, the bar, the
// ship travelling round the wizard picture) and lists the logs it wrote. The engine reaches it only
// through the UI link, as the front end.

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "log/modUILink.h"

class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class MeterBar;
class ShipTrail;

class frmMain : public QWidget, public FrontEnd {
  Q_OBJECT

 public:
  // Loads the window without showing it: gallery, recent projects, empty log list.
  explicit frmMain(QWidget* parent = nullptr);

  // The program entry presses these to open a page.
  void pubPressBack();
  void pubPressNext();

  // FrontEnd
  void pubProgressMeterUpdate(const std::string& sStatusCaption, const std::string& sMeterCaption,
                              std::int16_t nMeterPercent) override;
  void pubViewLogFileInit() override;
  void pubViewLogFileAdd(const std::string& sLogFileSpec,
                         const std::string& sCaptionRight) override;
  void pubViewLogFileEnable() override;
  std::string pubSelectProjectFile(const std::string& sJobStepName) override;
  void pubProgressMeterInit(const std::string& sStatusCaption,
                            const std::string& sMeterCaption) override;
  void pubProgressMeterHide(const std::string& sStatusCaption,
                            const std::string& sMeterCaption) override;
  void pubDoEvents() override;

  // The help topic of the page shown (7 or 8), which "&?" opens.
  [[nodiscard]] int nPageHelpTopic() const { return m_nPageHelpTopic; }
  // The full specs behind the job, project and log lists, in list order.
  [[nodiscard]] const std::vector<std::string>& jobFiles() const { return m_jobFiles; }
  [[nodiscard]] const std::vector<std::string>& projectFiles() const { return m_projectFiles; }
  [[nodiscard]] const std::vector<std::string>& logFiles() const { return m_logFiles; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Building the window (frmMain.cpp).
  void priBuildWindow();
  void priBuildPage1();
  void priBuildButtons();
  void priBuildPage2();
  void priBuildShip();
  void priBuildHelpMenu();
  QLabel* priLabel(QWidget* parent, const char* sName, const QString& text, QRect twips);
  QPushButton* priButton(const char* sName, const QString& text, QRect twips);
  void priEtchedLine(QWidget* parent, int nIndex, int nLeft, int nRight, int nTop);
  void priConnect();

  // Page 1 and the buttons (frmMain.cpp).
  void priLoadJobGallery();
  void priProjectMRU(int nOp, const std::string& sProject);
  void priSetProjectFileOpenAttribs(const std::string& sTitle);
  std::string prisSelectFile();
  void priShowPage(int nPage);
  void priSetDefaultButton(QPushButton* button);
  void priJobClicked();
  void priProjectClicked(int nIndex);
  void priBrowseClicked();
  bool pritfRunRequest(std::string& sJobFileSpec, std::string& sProject);
  void priStartClicked();
  void priPreviewClicked();
  void priCancelClicked();
  void priCloseClicked();
  void priHelpClicked();
  void priHelpWizClicked();
  void priSetRunningState();
  void priSetIdleState();

  // Page 2: meter, ship and logs (frmMainMeter.cpp).
  void priProgressMeter(int nOp, const std::string& sStatusCaption,
                        const std::string& sMeterCaption, std::int16_t nMeterPercent);
  void priSetStatusLine(const std::string& sCaption);
  void priSetMeterLine(const std::string& sCaption);
  void priMoveShip(std::int16_t& nHeading);
  void priTurnShip(std::int16_t& nHeading, std::int16_t nNewHeading);
  void priLogsClicked();

  // Controls, named as in the design.
  QLabel* imgWizard = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblInstructions = nullptr;
  std::array<QWidget*, 2> picWizFrame{};
  QListWidget* lstJob = nullptr;
  QComboBox* cboProject = nullptr;
  QPushButton* cmdBrowse = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdBack = nullptr;
  QPushButton* cmdNext = nullptr;
  QPushButton* cmdPreview = nullptr;
  QPushButton* cmdStart = nullptr;
  QPushButton* cmdHelpWiz = nullptr;
  std::array<QPixmap, 2> imgWizFrame;
  std::array<QLabel*, 4> imgIcon{};
  QMenu* mnuHelp = nullptr;
  QLabel* lblStatus = nullptr;
  QLabel* lblMeter = nullptr;
  MeterBar* shpMeter = nullptr;
  QLabel* lblLogs = nullptr;
  QComboBox* cboLogs = nullptr;
  ShipTrail* trail = nullptr;

  // Window-level state.
  std::vector<std::string> m_jobFiles;
  std::vector<std::string> m_projectFiles;
  std::vector<std::string> m_logFiles;
  int m_nPageHelpTopic = 7;
  std::int16_t m_nShipHeading = -1;
  QString m_qsDialogTitle;
  QString m_qsDialogInitDir;
  QPushButton* m_cmdDefault = nullptr;
  // A preview run is going on: the logs it names are not written, so the list keeps the last
  // run's.
  bool m_tfPreviewing = false;
};
