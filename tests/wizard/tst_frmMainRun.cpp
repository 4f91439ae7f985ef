// Real runs through the window: the run driver and the engine on a fixture project,
// started with Start, cancelled with Cancel; and a batch run with a display, through the
// program entry, up to its closing message box.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <iostream>
#include <sstream>

#include "WizardFixture.h"
#include "WizardTests.h"
#include "definitions/modIniUtil.h"
#include "platform/Process.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"
#include "shell/WindowSystem.h"
#include "shell/modMain.h"
#include "wizard/WizardInstall.h"

using wizardtest::WizardFixture;

namespace {

using wizardtest::priCrlf;
using wizardtest::priMain;

const std::string kTemplate =
    priCrlf({"[ProcBegin_Block]", "In %ProcID%", "[ProcExit_Block]", "Out", "[ProcEnd_Block]",
             "Exit %ProcType%", "Trap:", "Done"});

// A module of a few procedures, so that a run yields several times inside it.
std::string priModule(const std::string& sName) {
  std::string text = priCrlf({"Attribute VB_Name = \"" + sName + "\"", "Option Explicit"});
  for (int i = 1; i <= 5; ++i) {
    text += priCrlf({"", "Public Sub " + sName + "_P" + std::to_string(i) + "()",
                     "    Debug.Print " + std::to_string(i), "End Sub"});
  }
  return text;
}

// The settings of a start: the gallery's job, and the job log in the temporary directory.
std::string priSettings(const TempDir& dir) {
  return priCrlf({"[JobGallery]", "Default = job.rij", "[Setup]", "MaxRecentFiles=4",
                  "JobLogFileSpec=" + dir.file("job.log")});
}

// A job of one step that applies the template to a project of three modules.
void priWriteFixtureJob(const TempDir& dir) {
  dir.write("rig.rig", kTemplate);
  for (const char* sName : {"modA", "modB", "modC"}) {
    dir.write(std::string("vb/") + sName + ".bas", priModule(sName));
  }
  dir.write("vb/App.vbp", priCrlf({"Type=Exe", "Module=modA; modA.bas", "Module=modB; modB.bas",
                                   "Module=modC; modC.bas"}));
  dir.write("job.rij", priCrlf({"[Settings]", "Title = Fixture job", "[Step One]",
                                "Project = " + dir.file("vb/App.vbp"), "Apply = rig.rig"}));
}

bool pritfContains(const std::string& sText, const std::string& sPart) {
  return sText.find(sPart) != std::string::npos;
}

// The window program as the entry starts it with a display: the Qt window system
// installed, the program's directory in the temporary directory, the process end
// recorded instead of done. Everything is put back, and the window unloaded, after.
class WindowProgram {
 public:
  explicit WindowProgram(const TempDir& dir)
      : display_("DISPLAY", ":zinth-test"), tmpDir_("TMPDIR", dir.makeDir("tmp").c_str()) {
    platform::setApplicationDirectoryForTesting(dir.path());
    previousEnd_ = main_SetProcessEnd([this](int nStatus) { endStatuses.push_back(nStatus); });
    wizard_Install();
  }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;
  ~WindowProgram() {
    main_SetProcessEnd(previousEnd_);
    platform::setMessageBox(nullptr);
    platform::setBeep(nullptr);
    (void)rigerr_SetShowError(nullptr);
    main_SetWindowSystem(nullptr);
    wizard_ResetForTesting();
  }

  // The window loads when the program starts.
  [[nodiscard]] static frmMain* wizard() {
    return dynamic_cast<frmMain*>(wizard_WindowSystem().frontEnd());
  }

  std::vector<int> endStatuses;

 private:
  ScopedEnv display_;
  ScopedEnv tmpDir_;
  ProcessEndFn previousEnd_;
};

struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool tfWizardVisible = false;
  QString wizardTitle;
};

}  // namespace

class FrmMainRunTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    platform::setCommandLine("");
    platform::setApplicationDirectoryForTesting("");
    rigerr::setErrorEventSink({});
    rigerr_ResetForTesting();
    log_ResetForTesting();
  }

  // A completed run and a cancelled one, both from Start with the real run driver.
  void startAndCancelARealRun() {
    WizardFixture f;
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv tmpDir("TMPDIR", f.dir.makeDir("tmp").c_str());
    priWriteFixtureJob(f.dir);
    f.dir.write("ZINTH.INI", priSettings(f.dir));
    // Without a display the start only explains itself, but it fixes the program's names.
    platform::setApplicationDirectoryForTesting(f.dir.path());
    priMain("/INI " + f.ini());
    f.reload();
    (void)wizard_SetRunInProgress(nullptr);
    f.window->show();
    f.window->pubPressNext();
    auto* logs = f.find<QComboBox>("cboLogs");

    f.find<QComboBox>("cboProject")->setEditText(QString::fromStdString(f.dir.file("vb/App.vbp")));
    f.button("cmdStart")->click();
    QCOMPARE(f.text("lblMeter"), QString("Completed..."));
    QVERIFY(f.messages.empty());
    QVERIFY(pritfContains(f.dir.read("vb/modC.bas"), "In modC_P5"));
    QCOMPARE(ini_sReadString("Setup", "RecentFile1", "", f.ini()), f.dir.file("vb/App.vbp"));
    QVERIFY(logs->isEnabled());
    QCOMPARE(f.window->logFiles(),
             std::vector<std::string>({f.dir.file("job.log"), f.dir.file("vb/zinth_steplog.txt")}));

    // Cancel as soon as the first module is being rigged.
    for (const char* sName : {"modA", "modB", "modC"}) {
      f.dir.write(std::string("vb/") + sName + ".bas", priModule(sName));
    }
    QTimer cancelWatch;
    cancelWatch.setInterval(0);
    QObject::connect(&cancelWatch, &QTimer::timeout, [&] {
      const QString meter = f.text("lblMeter");
      if (meter.isEmpty() || meter == "Working..." || !f.button("cmdCancel")->isEnabled()) return;
      cancelWatch.stop();
      QTest::mouseClick(f.button("cmdCancel"), Qt::LeftButton);
    });
    cancelWatch.start();
    f.button("cmdStart")->click();
    QVERIFY(!cancelWatch.isActive());
    QCOMPARE(f.text("lblMeter"), QString("Cancelled..."));
    QVERIFY(f.messages.empty());
    QCOMPARE(f.dir.read("vb/modC.bas"), priModule("modC"));
    QVERIFY(pritfContains(f.dir.read("job.log") + f.dir.read("vb/zinth_steplog.txt"),
                          "[Cancel button pressed]"));
    QCOMPARE(f.enabledButtons(),
             QStringList({"cmdClose", "cmdHelp", "cmdBack", "cmdPreview", "cmdStart"}));
    QCOMPARE(f.focusName(), QString("cmdStart"));
    // A cancelled job leaves its list of logs disabled.
    QVERIFY(!logs->isEnabled());
  }

  // The window shows its run page for the whole run, and the halt's message box waits
  // over it before the program ends.
  void batchRunWithADisplay() {
    TempDir dir;
    dir.write("ZINTH.INI", priSettings(dir));
    WindowProgram program(dir);
    std::vector<ShownBox> boxes;
    QTimer boxWatch;
    boxWatch.setInterval(10);
    QObject::connect(&boxWatch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      frmMain* wizard = WindowProgram::wizard();
      auto* title = wizard->findChild<QLabel*>("lblTitle");
      boxes.push_back(
          {box->windowTitle(), box->text(), box->icon(), wizard->isVisible(), title->text()});
      box->accept();
    });
    boxWatch.start();

    priMain("/INI " + dir.file("ZINTH.INI") + " " + dir.file("missing.rij"));

    QCOMPARE(program.endStatuses, std::vector<int>({kExitHalted}));
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].title, QString("Zinth Job Halted"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(!boxes[0].text.isEmpty());
    QVERIFY(boxes[0].tfWizardVisible);
    QCOMPARE(boxes[0].wizardTitle, QString("Ready To Rig"));
    frmMain* wizard = WindowProgram::wizard();
    QCOMPARE(wizard->findChild<QLabel*>("lblMeter")->text(), QString("Halted..."));
    QVERIFY(!wizard->isVisible());
  }

  // The wizard opens on its first page; the first start puts it in the top left corner
  // beside the Quick Start help, later starts centre it. Close ends the program.
  void interactiveStartAndClose_data() {
    QTest::addColumn<bool>("firstUse");
    QTest::newRow("first start") << true;
    QTest::newRow("later start") << false;
  }
  void interactiveStartAndClose() {
    QFETCH(bool, firstUse);
    TempDir dir;
    dir.write("ZINTH.INI", priSettings(dir) + (firstUse ? "" : "FirstUse=0\r\n"));
    dir.write("ZINTH.HLP", priCrlf({"[topic 2] Quick Start", "Pick a job, then Start."}));
    WindowProgram program(dir);
    QString title;
    QPoint pos;
    QTimer::singleShot(0, [&] {
      frmMain* wizard = WindowProgram::wizard();
      title = wizard->findChild<QLabel*>("lblTitle")->text();
      pos = wizard->pos();
      wizard->findChild<QPushButton*>("cmdClose")->click();
    });

    priMain("/INI " + dir.file("ZINTH.INI"));

    QCOMPARE(program.endStatuses, std::vector<int>({kExitCompleted}));
    QCOMPARE(title, QString("Welcome to the Zinth Wizard"));
    QCOMPARE(pos == QPoint(0, 0), firstUse);
    QCOMPARE(ini_sReadString("Setup", "FirstUse", "", dir.file("ZINTH.INI")), std::string("0"));
    QVERIFY(!WindowProgram::wizard()->isVisible());
  }
};

ZINTH_WIZARD_TEST(FrmMainRunTest);

#include "tst_frmMainRun.moc"
