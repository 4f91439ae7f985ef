// Every window and page of the wizard at the usual font size and at 1.5 times it: texts
// fit, buttons stay apart, nothing sticks out (see common/LayoutCheck.h).

#include <QLabel>
#include <QTest>

#include "WizardFixture.h"
#include "WizardTests.h"
#include "common/LayoutCheck.h"
#include "rigerr/modRigErr.h"
#include "wizard/HelpWindow.h"
#include "wizard/frmAbout.h"
#include "wizard/frmPreview.h"
#include "wizard/frmRigErr.h"

using wizardtest::WizardFixture;

namespace {

// The gallery names one job as its default, and the recent project gives the project box an entry,
// so page 1 is measured with its lists filled.
const char* const kGallery =
    "[JobGallery]\r\nDefault = jobs/traps.rij\r\n"
    "[Setup]\r\nMaxRecentFiles=4\r\nRecentFile1=/home/ada/vb/payroll/payroll.vbp\r\n";

// Shown, so that laid-out windows have their sizes.
bool pritfSound(QWidget& window, double scale) {
  window.show();
  // Layout and resize events are still queued after show(); without this step the check would
  // measure sizes from before the layout ran.
  QCoreApplication::processEvents();
  const QStringList found = layoutcheck::faults(&window);
  if (found.isEmpty()) return true;
  // The caller's QVERIFY reports no more than a false result, so the window, the scale and each
  // fault on a line of its own are printed here.
  qWarning("%s at font x%.1f:\n  %s", qPrintable(window.objectName()), scale,
           qPrintable(found.join("\n  ")));
  return false;
}

// An error window as ShowError fills it, with a stack and a cascaded error.
void priFillErrorWindow(frmRigErr& window, const std::string& sButtons, bool tfAnnotate,
                        const std::string& sErrText) {
  rigerr_ResetForTesting();
  rigerr_State.sButtons = sButtons;
  rigerr_State.tfAnnotate = tfAnnotate;
  rigerr_State.nErrNumber = 70;
  rigerr_State.sErrText = sErrText;
  window.pubSetCaption();
  window.pubSetError();
  window.pubSetButtons();
  window.pubCutHeight();
  window.pubFillStack("modRigModule", "module_Rig");
  window.pubSetStackHeader();
  window.pubAddCascade(53, "modRigJobStep(jobstep_Rig)");
  // The window is measured after this reset, so its texts must be in place by now; the next window
  // starts from a fresh global state.
  rigerr_ResetForTesting();
}

}  // namespace

// Windows are built inside the callbacks, so each font scale gets new ones. A failing QVERIFY
// there returns from the callback alone: the slot is marked failed, but the other scale can still
// be checked.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void wizardPagesMeterAndLogs() {
    layoutcheck::atFontScales([](double scale) {
      WizardFixture f(kGallery);
      f.dir.write("jobs/traps.rij", "[Settings]\r\nTitle = Add error trapping\r\n");
      // The job file can be written only once the fixture has its directory, so the gallery is
      // read again to pick up the file's title.
      f.reload();
      f.window->pubPressBack();
      QVERIFY(pritfSound(*f.window, scale));
      f.window->pubPressNext();
      QVERIFY(pritfSound(*f.window, scale));
      // The checks in this callback see the page while a run is going on, with the meter and the
      // log list in use; the check after it sees the finished state.
      f.fakeRun("Completed...", [&] {
        f.window->pubViewLogFileAdd("/home/ada/zinth/zinth_joblog.txt", "(Job)");
        f.window->pubProgressMeterUpdate("payroll.vbp: /apply errtrap.rig",
                                         "modPayroll.bas (CalcNet)", 40);
        QVERIFY(pritfSound(*f.window, scale));
      });
      f.window->pubViewLogFileEnable();
      QVERIFY(pritfSound(*f.window, scale));
    });
  }

  // With files and errors, and with nothing to change.
  void previewWindow() {
    PreviewResult result;
    result.outcome = RigOutcome::CompletedWithErrors;
    result.nErrors = 3;
    result.changes.push_back({"forms/frmPayroll.frm", "Sub A()\r\nEnd Sub\r\n",
                              "Sub A()\r\n    Push \"A\"\r\nEnd Sub\r\n"});
    const PreviewResult none;
    layoutcheck::atFontScales([&](double scale) {
      frmPreview window(result);
      QVERIFY(pritfSound(window, scale));
      frmPreview empty(none);
      QVERIFY(pritfSound(empty, scale));
    });
  }

  void aboutBox() {
    layoutcheck::atFontScales([](double scale) {
      frmAbout about;
      QVERIFY(pritfSound(about, scale));
    });
  }

  // Three buttons and Annotate; one button and an explanation of several lines, which
  // must stay clear of the stack below it.
  void errorWindow() {
    const std::string sLong =
        "The module could not be replaced: the folder that holds it is read-only, or "
        "another program has the file open. Close that program or make the folder "
        "writable, then run the job again.";
    layoutcheck::atFontScales([&](double scale) {
      frmRigErr full;
      priFillErrorWindow(full, "&Retry|#&Ignore|&Abort", true, "Permission denied");
      QVERIFY(pritfSound(full, scale));
      frmRigErr explained;
      priFillErrorWindow(explained, "", false, sLong);
      QVERIFY(pritfSound(explained, scale));
      const QRect text = explained.findChild<QLabel*>("lblErrMsg")->geometry();
      // Both positions are relative to the parent widget. QRect::bottom() is top + height - 1, so
      // a label at y 40 with height 60 ends at 99 and the stack may start at 100.
      QVERIFY(text.bottom() < explained.findChild<QWidget*>("txtStack")->y());
    });
  }

  void helpWindowAndPopup() {
    // Loaded once for both scales; the check below ends the slot before an empty result could be
    // dereferenced.
    const auto file = helpfile_Load(ZINTH_SOURCE_DIR "/help/ZINTH.HLP");
    QVERIFY(file.has_value());
    layoutcheck::atFontScales([&](double scale) {
      HelpWindow help;
      help.pubSetHelpFile(*file);
      QVERIFY(help.pubShowTopic(2));
      QVERIFY(pritfSound(help, scale));
      help.pubShowSearch("tem");
      QVERIFY(pritfSound(help, scale));
      HelpPopup popup(*helpfile_Find(*file, 7), [](std::int32_t) {});
      popup.pubShowNear(QPoint(100, 100));
      QVERIFY(pritfSound(popup, scale));
    });
  }
};

ZINTH_WIZARD_TEST(LayoutTest);

#include "tst_Layout.moc"
