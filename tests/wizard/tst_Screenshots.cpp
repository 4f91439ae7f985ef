// Pictures of the windows for review, written only when ZINTH_SCREENSHOT_DIR names a
// directory:
//   ZINTH_SCREENSHOT_DIR=/tmp/shots ZINTH_TEST_CLASS=ScreenshotTest wizard/zinthgui_tests
// gives wizard-page1.png, wizard-page2-running.png, wizard-page2-done.png,
// wizard-preview.png, about.png, help-topic.png, error-cascade.png and project-dialog.png.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "WizardFixture.h"
#include "WizardTests.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"
#include "wizard/HelpWindow.h"
#include "wizard/PreviewDiffModel.h"
#include "wizard/frmAbout.h"
#include "wizard/frmPreview.h"
#include "wizard/frmRigErr.h"

using wizardtest::WizardFixture;

namespace {

// The default job stands second of three entries, so the selection shows in the middle of the
// list. The second recent project is a long Windows path beside a short one.
const char* const kGallery =
    "[JobGallery]\r\n"
    "jobs/nightly.rij\r\n"
    "Default = jobs/traps.rij\r\n"
    "jobs/remove.rij\r\n"
    "[Setup]\r\nMaxRecentFiles=4\r\n"
    "RecentFile1=/home/ada/vb/payroll/payroll.vbp\r\n"
    "RecentFile2=C:\\Projects\\Accounting\\General Ledger\\Year End\\Closing\\ledger.vbp\r\n";

}  // namespace

// init() sets m_dir before each slot, then the slot brings a window into a fixed state and save()
// writes it. Modal dialogs block their caller, so their pictures are taken by timers queued before
// the dialog opens.
class ScreenshotTest : public QObject {
  Q_OBJECT

 private:
  QDir m_dir;

  // grab() renders the widget itself, so other windows on the screen can't cover it. A failed
  // write marks the test as failed but returns only from this helper; the calling slot goes on.
  void save(QWidget* window, const char* sName) {
    QVERIFY(window->grab().save(m_dir.filePath(sName), "PNG"));
  }

  // The paths match the entries of kGallery, so the list shows titles instead of file specs. Call
  // it before reload(), which reads them.
  void writeJobs(const WizardFixture& f) {
    f.dir.write("jobs/nightly.rij", "[Settings]\r\nTitle = Nightly build: error traps\r\n");
    f.dir.write("jobs/traps.rij", "[Settings]\r\nTitle = Add error trapping\r\n");
    f.dir.write("jobs/remove.rij", "[Settings]\r\nTitle = Remove error trapping\r\n");
  }

 private slots:
  // Checked before each picture: skipping the whole class would end the later classes'
  // runs in the same process too.
  void init() {
    const QString dir = qEnvironmentVariable("ZINTH_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("set ZINTH_SCREENSHOT_DIR to write the pictures");
    // mkpath() creates missing parent directories too and succeeds when the directory is already
    // there.
    QVERIFY(QDir().mkpath(dir));
    m_dir = QDir(dir);
  }

  void wizardPages() {
    WizardFixture f;
    writeJobs(f);
    f.dir.write("ZINTH.INI", kGallery);
    f.reload();
    f.window->show();
    f.window->pubPressBack();
    save(f.window.get(), "wizard-page1.png");
    f.window->pubPressNext();
    f.fakeRun("Completed...", [&] {
      f.window->pubViewLogFileInit();
      f.window->pubViewLogFileAdd("/home/ada/zinth/zinth_joblog.txt", "(Job)");
      f.window->pubViewLogFileAdd("/home/ada/vb/payroll/zinth_steplog.txt", "(Step)");
      f.window->pubProgressMeterUpdate("Apply: payroll.vbp (traps.rig)", "", 0);
      // The meter's last argument climbs in steps of two, from 0 for i = 0 to 46 for i = 23, so
      // the picture shows a run not yet half way.
      for (int i = 0; i < 24; ++i) {
        f.window->pubProgressMeterUpdate("", "modPayroll.bas (CalcNet" + std::to_string(i) + ")",
                                         static_cast<std::int16_t>(2 * i));
      }
      save(f.window.get(), "wizard-page2-running.png");
      // Enabled only after the running picture is saved, so just the second picture shows the log
      // controls in their finished state.
      f.window->pubViewLogFileEnable();
    });
    save(f.window.get(), "wizard-page2-done.png");
  }

  // The sample project before and after the error-trapping Apply, its form selected (an in-line
  // exit re-coded).
  void previewWindow() {
    // Binary mode keeps the CR LF line ends as they are on disk. A file that can't be opened gives
    // an empty string, not an error.
    const auto read = [](const std::string& sPath) {
      std::ifstream in(sPath, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string sSource = ZINTH_SOURCE_DIR;
    PreviewResult result;
    result.outcome = RigOutcome::Completed;
    // std::nullopt means there was no file before, which differs from an empty one: the job adds
    // this module.
    result.changes.push_back(
        {"ZinthErr.bas", std::nullopt, read(sSource + "/templates/errtrap/ZinthErr.bas")});
    for (const char* sName :
         {"Tally.vbp", "modTally.bas", "frmTally.frm", "clsLedger.cls", "ctlGauge.ctl"}) {
      result.changes.push_back({sName, read(sSource + "/samples/tally/" + sName),
                                read(sSource + "/tests/golden-shipped/errtrap/apply/" + sName)});
    }
    frmPreview window(result);
    window.show();
    // Rows count from zero in the order of the changes: ZinthErr.bas is 0, Tally.vbp 1,
    // modTally.bas 2 and frmTally.frm 3. A change inserted ahead of the form shifts this number.
    window.findChild<QListWidget*>("lstFiles")->setCurrentRow(3);
    QCoreApplication::processEvents();
    // Down to the re-coded exit, so that removed and added lines show together.
    const auto& rows = window.diffModel().rows();
    const auto removed = std::find_if(rows.begin(), rows.end(), [](const DiffRow& row) {
      return row.kind == DiffRowKind::Removed;
    });
    // Without a removed row the iterator is end(), and the subtraction below would give a row past
    // the last one.
    QVERIFY(removed != rows.end());
    auto* grid = window.findChild<QTableView*>("grdDiff");
    grid->scrollTo(grid->model()->index(static_cast<int>(removed - rows.begin()), 0),
                   QAbstractItemView::PositionAtCenter);
    save(&window, "wizard-preview.png");
  }

  // The project prompt in a folder of projects, once the folder is read.
  void projectDialog() {
    WizardFixture f;
    f.dir.write("vb/Payroll.vbp", "Type=Exe\r\n");
    f.dir.write("vb/General Ledger.vbp", "Type=Exe\r\n");
    f.dir.write("vb/Tally.mak", "Form=Tally.frm\r\n");
    const QString previous = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    QDir::setCurrent(QString::fromStdString(f.dir.file("vb")));
    // nullptr replaces the fixture's fake with the program's own dialog; the fake is kept so that
    // it can be restored.
    const FileOpenFn fake = wizard_SetFileOpenDialog(nullptr);
    QTimer::singleShot(0, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      // The wait keeps the event loop running, so the dialog can list the folder and paint before
      // the picture is taken.
      QTest::qWait(500);
      save(dialog, "project-dialog.png");
      // Ends the dialog's event loop; until then pubSelectProjectFile() doesn't return.
      dialog->reject();
    });
    (void)f.window->pubSelectProjectFile("Add error trapping");
    wizard_SetFileOpenDialog(fake);
    QDir::setCurrent(previous);
  }

  void aboutBox() {
    frmAbout about;
    about.show();
    save(&about, "about.png");
  }

  void helpTopic() {
    // The shipped help's Quick Start, as the first start shows it.
    const auto file = helpfile_Load(ZINTH_SOURCE_DIR "/help/ZINTH.HLP");
    QVERIFY(file.has_value());
    HelpWindow help;
    help.pubSetHelpFile(*file);
    QVERIFY(help.pubShowTopic(2));
    // A fixed size keeps the line breaks of the topic independent of the window's default size.
    help.resize(560, 520);
    help.show();
    save(&help, "help-topic.png");
  }

  // An error, and a second one while the window shows the first.
  void errorWindowWithCascade() {
    rigerr_ResetForTesting();
    rigerr_InstallErrorWindow();
    const platform::BeepFn previousBeep = platform::setBeep([] {});
    // The first error below blocks in its modal window, whose event loop runs this timer. The
    // second error is added to that window and returns, then the inner timer takes the picture and
    // rejects the window, which lets the first call return.
    QTimer::singleShot(0, [this] {
      priShowError(vb::kErrPermissionDenied, "Permission denied", "modRigModule", "module_Rig");
      QTimer::singleShot(0, [this] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        save(window, "error-cascade.png");
        window->reject();
      });
    });
    {
      // This scope is still open during the first error, so job_Rig is on the stack beneath the
      // jobstep_Rig that priShowError() enters.
      rigerr::ProcScope job("modRigJob", "job_Rig");
      priShowError(vb::kErrFileNotFound, "File not found", "modRigJobStep", "jobstep_Rig");
    }
    platform::setBeep(previousBeep);
    (void)rigerr_SetShowError(nullptr);
    rigerr_ResetForTesting();
    // The picture is taken inside nested timers that give up silently when no dialog is active, so
    // the file itself is looked for here.
    QVERIFY(QFile::exists(m_dir.filePath("error-cascade.png")));
  }

 private:
  // The scope lasts until the dispatch returns, so the failing procedure is on the error stack
  // while the window is filled.
  static void priShowError(std::int32_t nNumber, std::string sDescription, const char* sModule,
                           const char* sProc) {
    rigerr::ProcScope scope(sModule, sProc);
    std::string sModuleName = sModule;
    std::string sProcName = sProc;
    rigerr_Dispatch(rigerr::SHOW_ERR, nNumber, sDescription, sModuleName, sProcName);
  }
};

ZINTH_WIZARD_TEST(ScreenshotTest);

#include "tst_Screenshots.moc"
