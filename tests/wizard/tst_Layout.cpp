// Every window and page of the wizard at the usual font size and at 1.5 times it: texts
// fit, buttons stay apart, nothing sticks out (see common/LayoutCheck.h).

#include <QTest>

#include "WizardFixture.h"
#include "WizardTests.h"
#include "common/LayoutCheck.h"
#include "rigerr/modRigErr.h"
#include "wizard/HelpWindow.h"
#include "wizard/frmAbout.h"
#include "wizard/frmRigErr.h"

using wizardtest::WizardFixture;

namespace {

const char* const kGallery =
    "[JobGallery]\r\nDefault = jobs/traps.rij\r\n"
    "[Setup]\r\nMaxRecentFiles=4\r\nRecentFile1=/home/ada/vb/payroll/payroll.vbp\r\n";

// Shown, so that laid-out windows have their sizes.
bool pritfSound(QWidget& window, double scale) {
  window.show();
  QCoreApplication::processEvents();
  const QStringList found = layoutcheck::faults(&window);
  if (found.isEmpty()) return true;
  qWarning("%s at font x%.1f:\n  %s", qPrintable(window.objectName()), scale,
           qPrintable(found.join("\n  ")));
  return false;
}

// An error window as ShowError fills it: three buttons, Annotate, a stack and cascaded
// errors.
void priFillErrorWindow(frmRigErr& window) {
  rigerr_ResetForTesting();
  rigerr_State.sButtons = "&Retry|#&Ignore|&Abort";
  rigerr_State.tfAnnotate = true;
  rigerr_State.nErrNumber = 70;
  rigerr_State.sErrText = "Permission denied";
  window.pubSetCaption();
  window.pubSetError();
  window.pubSetButtons();
  window.pubCutHeight();
  window.pubFillStack("modRigModule", "module_Rig");
  window.pubSetStackHeader();
  window.pubAddCascade(53, "modRigJobStep(jobstep_Rig)");
  rigerr_ResetForTesting();
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void wizardPagesMeterAndLogs() {
    layoutcheck::atFontScales([](double scale) {
      WizardFixture f(kGallery);
      f.dir.write("jobs/traps.rij", "[Settings]\r\nTitle = Add error trapping\r\n");
      f.reload();
      f.window->pubPressBack();
      QVERIFY(pritfSound(*f.window, scale));
      f.window->pubPressNext();
      QVERIFY(pritfSound(*f.window, scale));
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

  void aboutBox() {
    layoutcheck::atFontScales([](double scale) {
      frmAbout about;
      QVERIFY(pritfSound(about, scale));
    });
  }

  void errorWindow() {
    layoutcheck::atFontScales([](double scale) {
      frmRigErr window;
      priFillErrorWindow(window);
      QVERIFY(pritfSound(window, scale));
    });
  }

  void helpWindowAndPopup() {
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
