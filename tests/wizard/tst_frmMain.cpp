// The wizard window's pages and buttons: layout, page changes, the job gallery, the
// recent projects, Browse and the project prompt, Start, Cancel and Close.

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "WizardFixture.h"
#include "WizardTests.h"
#include "definitions/modIniUtil.h"
#include "wizard/DesignUnits.h"

using wizardtest::WizardFixture;

namespace {

// Each line in sLines must end in CR LF, because the [Setup] header follows directly. The text
// ends inside [Setup], so a test can append RecentFile entries to it.
std::string priGallery(const std::string& sLines) {
  return "[JobGallery]\r\n" + sLines + "[Setup]\r\nMaxRecentFiles=4\r\n";
}

// The recent projects as the settings file holds them, RecentFile1 first.
QStringList priRecentKeys(const std::string& sIni) {
  QStringList specs;
  // Six keys are read although the tests allow four recent files, so an entry written past the
  // limit shows up in the comparison. Missing keys are skipped: RecentFile1 and RecentFile3 alone
  // give a list of two.
  for (int i = 1; i <= 6; ++i) {
    const std::string sSpec = ini_sReadString("Setup", "RecentFile" + std::to_string(i), "", sIni);
    if (!sSpec.empty()) specs << QString::fromStdString(sSpec);
  }
  return specs;
}

// One recorded call of the rig function. sRest joins the arguments after the job's project with
// bars, so two empty strings and mode 0 read "||0".
struct RigCall {
  std::string sJob;
  std::string sProject;
  std::string sRest;
};

}  // namespace

// The tests find controls by object name and work on a new fixture each. wizard_SetRig() puts a
// recording function in place of the real job run, fakeRun() calls its callback while a run counts
// as going on, and dialogAnswer is what the faked file dialog returns, empty for a cancelled one.
class FrmMainTest : public QObject {
  Q_OBJECT

 private slots:
  // At 96 dpi, 15 twips make a pixel.
  void layoutFollowsTheDesign() {
    // Either a different screen resolution or a scaled font changes the pixel sizes, so both must
    // match. Rounding accepts a screen that reports slightly more or less than 96.
    if (qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()) != 96 ||
        designunits_nFontScale() != 1.0) {
      QSKIP("the pixel sizes below are those of a 96 dpi screen and a 9 point font");
    }
    WizardFixture f;
    QCOMPARE(f.window->size(), QSize(555, 341));
    // Positions are relative to each control's parent, so lstJob at 16, 16 lies inside a page
    // frame that itself starts at 184, 84. Both frames have the same rectangle because only one is
    // shown at a time. By the twips rule a window 8325 twips wide gives the 555 pixels above.
    const std::vector<std::pair<const char*, QRect>> cases = {
        {"imgWizard", {16, 20, 149, 261}},      {"lblTitle", {184, 8, 337, 13}},
        {"picWizFrame_0", {184, 84, 361, 205}}, {"picWizFrame_1", {184, 84, 361, 205}},
        {"lstJob", {16, 16, 341, 108}},         {"cboProject", {16, 152, 341, 21}},
        {"cmdBrowse", {276, 177, 81, 22}},      {"cmdClose", {16, 312, 68, 22}},
        {"cmdStart", {472, 312, 68, 22}},       {"cmdHelpWiz", {524, 8, 21, 22}},
        {"lblMeter", {16, 84, 341, 29}},        {"cboLogs", {16, 176, 341, 21}},
        {"cmdPreview", {400, 312, 68, 22}},
    };
    for (const auto& [sName, rect] : cases) {
      QWidget* control = f.find(sName);
      // A misspelt or missing control ends the test here with its name, before the pointer is
      // used.
      QVERIFY2(control != nullptr, sName);
      QCOMPARE(control->geometry(), rect);
    }
  }

  void controlTexts() {
    WizardFixture f;
    f.window->pubPressBack();
    const std::vector<std::pair<const char*, QString>> buttons = {
        {"cmdClose", "&Close"},        {"cmdHelp", "&Help"},   {"cmdCancel", "Cancel"},
        {"cmdBack", "< &Back"},        {"cmdNext", "&Next >"}, {"cmdStart", "&Start"},
        {"cmdPreview", "Pre&view..."}, {"cmdHelpWiz", "&?"},   {"cmdBrowse", "Browse..."}};
    // text() returns the caption with its ampersands, so this also checks which letter is each
    // button's access key.
    for (const auto& [sName, text] : buttons) QCOMPARE(f.button(sName)->text(), text);
    QCOMPARE(f.window->windowTitle(), QString("Zinth"));
    QCOMPARE(f.text("lblJob"), QString("Select the code-generator &Job you want to run:"));
    QCOMPARE(f.text("lblProject"), QString("Select a VB &Project (optional):"));
    // The doubled single quotes and the two spaces after a full stop are part of the expected
    // text.
    QCOMPARE(f.text("lblInstructions"),
             QString("Select one of the pre-defined ''Jobs'' from the list below and, "
                     "optionally, the VB project you want to rig.  If you don't select a "
                     "project now, the Job will prompt you later, as necessary."));
    QCOMPARE(f.text("lblLogs"), QString("Logs produced in this run:"));
    // A project path may be typed, while a log can only be picked from the list.
    QVERIFY(f.find<QComboBox>("cboProject")->isEditable());
    QVERIFY(!f.find<QComboBox>("cboLogs")->isEditable());
  }

  // Both rows list the same job. Only the "Default =" in front of it selects it, so the second row
  // is a filled list without a selection.
  void pageChanges_data() {
    QTest::addColumn<bool>("jobSelected");
    QTest::newRow("a job selected") << true;
    QTest::newRow("no job selected") << false;
  }
  void pageChanges() {
    QFETCH(bool, jobSelected);
    WizardFixture f(priGallery(jobSelected ? "Default = a.rij\r\n" : "a.rij\r\n"));
    f.window->pubPressBack();
    QCOMPARE(f.text("lblTitle"), QString("Welcome to the Zinth Wizard"));
    // The window is never shown in this test, so isVisible() would be false for both frames.
    // isHidden() tells whether the frame itself was hidden.
    QVERIFY(!f.find("picWizFrame_0")->isHidden());
    QVERIFY(f.find("picWizFrame_1")->isHidden());
    QCOMPARE(f.button("cmdNext")->isEnabled(), jobSelected);
    QVERIFY(!f.button("cmdBack")->isEnabled());
    QVERIFY(!f.button("cmdStart")->isEnabled());
    QVERIFY(f.button("cmdNext")->isDefault());
    QVERIFY(!f.button("cmdStart")->isDefault());
    QCOMPARE(f.window->nPageHelpTopic(), 7);

    // The call changes the page in both data rows, even where the Next button is disabled, so page
    // 2 can be reached without a job.
    f.window->pubPressNext();
    QCOMPARE(f.text("lblTitle"), QString("Ready To Rig"));
    QVERIFY(f.text("lblInstructions").startsWith("Zinth is ready to generate code"));
    QVERIFY(f.find("picWizFrame_0")->isHidden());
    QVERIFY(!f.find("picWizFrame_1")->isHidden());
    // The whole list is compared, so a button enabled by mistake fails as well. Next and Cancel
    // have to be missing from it: there is no further page and no run.
    QCOMPARE(f.enabledButtons(),
             QStringList({"cmdClose", "cmdHelp", "cmdBack", "cmdPreview", "cmdStart"}));
    QVERIFY(f.button("cmdStart")->isDefault());
    QVERIFY(!f.button("cmdNext")->isDefault());
    QCOMPARE(f.window->nPageHelpTopic(), 8);

    f.window->pubPressBack();
    // Next must follow the selection again, not simply come back enabled with the page.
    QCOMPARE(f.button("cmdNext")->isEnabled(), jobSelected);
    QVERIFY(!f.button("cmdStart")->isEnabled());
  }

  // Enter presses the default button, Esc the Cancel button only while it is enabled.
  void enterAndEscape() {
    WizardFixture f(priGallery("Default = a.rij\r\n"));
    f.window->show();
    f.window->pubPressBack();
    // Return is the main key and Enter the one on the number pad; the test uses one on each page
    // so that both are covered.
    QTest::keyClick(f.find("lstJob"), Qt::Key_Return);
    QCOMPARE(f.text("lblTitle"), QString("Ready To Rig"));
    int nRuns = 0;
    wizard_SetRig([&](auto&&...) {
      ++nRuns;
      return RigOutcome::Completed;
    });
    // No run is going on, so Cancel is disabled and Esc must leave the log's cancel flag alone.
    // The single run counted below also shows that Esc started nothing.
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QVERIFY(!log_tfCancelled());
    QTest::keyClick(f.window.get(), Qt::Key_Enter);
    QCOMPARE(nRuns, 1);
  }

  // Comments and empty entries are skipped, "=" first or last makes the line a bare
  // entry, a missing job file is listed by its spec, and the last Default wins.
  void galleryWithDefault() {
    WizardFixture f;
    f.dir.write("jobs/a.rij", "[Settings]\r\nTitle = Nightly rig\r\n");
    f.dir.write("jobs/b.rij", "[Settings]\r\nTitle = Remove traps\r\n");
    std::string sLines = "; my jobs\r\nJob A = jobs/a.rij\r\nOld=;jobs/old.rij\r\nEmpty=\r\n";
    sLines += "Default = jobs/a.rij\r\n=jobs/missing.rij\r\ndefault = jobs/b.rij\r\n";
    // The fillers make the list long enough to scroll; in a short list row 4 could not be brought
    // to the top.
    for (int i = 0; i < 30; ++i) sLines += "jobs/filler" + std::to_string(i) + ".rij\r\n";
    f.dir.write("ZINTH.INI", priGallery(sLines));
    f.reload();
    auto* list = f.find<QListWidget>("lstJob");
    // Five entries from the lines above and 30 fillers. The comment line and "Old=;jobs/old.rij"
    // give none, while "Empty=" and "=jobs/missing.rij" are kept whole.
    QCOMPARE(list->count(), 35);
    const QStringList titles = {list->item(0)->text(), list->item(1)->text(), list->item(2)->text(),
                                list->item(3)->text()};
    QCOMPARE(titles,
             QStringList({"Nightly rig", QString::fromStdString(f.dir.file("Empty=")),
                          "Nightly rig", QString::fromStdString(f.dir.file("=jobs/missing.rij"))}));
    // jobFiles() runs parallel to the list rows, and the leading "=" stays part of the path.
    QCOMPARE(f.window->jobFiles().at(3), f.dir.file("=jobs/missing.rij"));
    QCOMPARE(list->currentRow(), 4);
    QCOMPARE(list->item(4)->text(), QString("Remove traps"));
    // The item data counts from one, so row 4 carries 5.
    QCOMPARE(list->item(4)->data(Qt::UserRole).toInt(), 5);
    // The default job is scrolled to the top of the list.
    QCOMPARE(list->indexAt(QPoint(2, 2)).row(), 4);
    QVERIFY(f.button("cmdNext")->isEnabled());
  }

  void startRunsTheSelectedJobAndUpdatesTheRecentList() {
    WizardFixture f;
    const std::string sProj = f.dir.write("vb/Proj.vbp", "");
    const std::string sOther = f.dir.write("vb/other.vbp", "");
    // The first entry differs from the file on disk only in its letters, which the second part of
    // the test relies on. With four entries the list is already at its limit.
    f.dir.write("ZINTH.INI", priGallery("Default = job.rij\r\n") + "RecentFile1=" +
                                 f.dir.file("vb/PROJ.VBP") + "\r\nRecentFile2=" + sOther +
                                 "\r\nRecentFile3=/x/c.vbp\r\nRecentFile4=/x/d.vbp\r\n");
    f.reload();
    std::vector<RigCall> calls;
    wizard_SetRig([&](const std::string& sJob, const std::string& sJobProject,
                      const std::string& sProject, const std::string& sTemplate,
                      std::int16_t nMode) {
      calls.push_back(
          {sJob, sJobProject, sProject + "|" + sTemplate + "|" + std::to_string(nMode)});
      return RigOutcome::Completed;
    });
    auto* combo = f.find<QComboBox>("cboProject");
    // Start is enabled on page 2, and click() has no effect on a disabled button.
    f.window->pubPressNext();

    // No project: the job runs without one and the list stays as it was.
    const std::string sIniBefore = f.dir.read("ZINTH.INI");
    // Blanks alone count as no project.
    combo->setEditText("   ");
    f.button("cmdStart")->click();
    QCOMPARE(calls.size(), std::size_t(1));
    QCOMPARE(calls[0].sJob, f.dir.file("job.rij"));
    QCOMPARE(calls[0].sProject, std::string());
    QCOMPARE(calls[0].sRest, std::string("||0"));
    QCOMPARE(f.dir.read("ZINTH.INI"), sIniBefore);

    // A listed project in other letters moves to the top, named as the disk names it.
    combo->setEditText(QString::fromStdString("  " + f.dir.file("vb/proj.vbp") + " "));
    f.button("cmdStart")->click();
    QCOMPARE(calls.back().sProject, sProj);
    const QString qsProj = QString::fromStdString(sProj);
    const QString qsOther = QString::fromStdString(sOther);
    QCOMPARE(priRecentKeys(f.ini()), QStringList({qsProj, qsOther, "/x/c.vbp", "/x/d.vbp"}));
    QCOMPARE(combo->currentText(), qsProj);

    // A new project in a full list drops the oldest.
    const std::string sNew = f.dir.write("vb/new.vbp", "");
    combo->setEditText(QString::fromStdString(sNew));
    f.button("cmdStart")->click();
    // The new project makes five, one over MaxRecentFiles, so /x/d.vbp falls off the end.
    QCOMPARE(priRecentKeys(f.ini()),
             QStringList({QString::fromStdString(sNew), qsProj, qsOther, "/x/c.vbp"}));
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->currentText(), QString::fromStdString(sNew));
  }

  void startWithoutAJobDoesNothing() {
    WizardFixture f(priGallery("a.rij\r\n"));
    int nRuns = 0;
    wizard_SetRig([&](auto&&...) {
      ++nRuns;
      return RigOutcome::Completed;
    });
    f.window->pubPressNext();
    // Start is enabled at this point although no job is selected, so the click does reach its
    // handler. The handler must refuse to run and then disable the button.
    f.button("cmdStart")->click();
    QCOMPARE(nRuns, 0);
    QVERIFY(!f.button("cmdStart")->isEnabled());
  }

  // Long specs are shortened in the list; choosing one puts the whole spec in the text.
  void recentListShowsShortenedSpecs() {
    // Both paths are 70 characters long: 3 + 40 + 27 here and 15 + 40 + 15 for the network one.
    // The sizes are checked because the expected cuts below depend on them.
    const std::string sDrive = "C:\\" + std::string(40, 'd') + "\\projects\\application12.vbp";
    const std::string sNetwork = "\\\\server\\share\\" + std::string(40, 'n') + "\\app1234567.vbp";
    QCOMPARE(sDrive.size(), std::size_t(70));
    QCOMPARE(sNetwork.size(), std::size_t(70));
    WizardFixture f(priGallery("") + "RecentFile1=" + sDrive + "\r\nRecentFile2=" + sNetwork +
                    "\r\nRecentFile3=/short/p.vbp\r\n");
    auto* combo = f.find<QComboBox>("cboProject");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString());
    // Both short forms have 63 characters. A drive path keeps its root and the last 57 (3 + 3 +
    // 57), a network path 30 at each end (30 + 3 + 30).
    QCOMPARE(combo->itemText(0), QString::fromStdString(sDrive.substr(0, 3) + "..." +
                                                        sDrive.substr(sDrive.size() - 57)));
    QCOMPARE(combo->itemText(1), QString::fromStdString(sNetwork.substr(0, 30) + "..." +
                                                        sNetwork.substr(sNetwork.size() - 30)));
    QCOMPARE(combo->itemText(2), QString("/short/p.vbp"));
    combo->setCurrentIndex(1);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so the
    // test sends it itself.
    emit combo->activated(1);
    QCOMPARE(combo->currentText(), QString::fromStdString(sNetwork));
  }

  // The dialog's title, filter and starting directory; a cancelled dialog changes nothing.
  void browse() {
    WizardFixture f;
    const std::string sProj = f.dir.write("vb/App.vbp", "");
    auto* combo = f.find<QComboBox>("cboProject");
    combo->setEditText("kept");
    // dialogAnswer is still empty, which stands for a cancelled dialog.
    f.button("cmdBrowse")->click();
    QCOMPARE(combo->currentText(), QString("kept"));
    // The answer has its extension in other letters; the box must show the name as the disk has
    // it.
    f.dialogAnswer = QString::fromStdString(f.dir.file("vb/app.VBP"));
    f.button("cmdBrowse")->click();
    QCOMPARE(combo->currentText(), QString::fromStdString(sProj));
    QCOMPARE(f.dialogCalls.size(), std::size_t(2));
    QCOMPARE(f.dialogCalls[0].title, QString("Select VB Project"));
    QCOMPARE(f.dialogCalls[0].initDir, QString());
    QCOMPARE(f.dialogCalls[0].filter, QString("Project Files (*.Vbp *.Mak);;All Files (*)"));
    QCOMPARE(f.dialogCalls[1].initDir, QString());
    f.button("cmdBrowse")->click();
    // Only now has a project been chosen, so the third dialog starts in that project's folder
    // while the first two had no starting directory.
    QCOMPARE(f.dialogCalls[2].initDir, QString::fromStdString(f.dir.file("vb")));
  }

  // The program's own dialog shows each file's size, type and date in full.
  void projectDialogShowsWholeColumns() {
    testutil::TempDir dir;
    (void)dir.write("Payroll.vbp", "Type=Exe\r\n");
    (void)dir.write("Tally.mak", "Form=Tally.frm\r\n");
    // The starting entry makes the last comparison fail if the timer never gets as far as
    // measuring the columns.
    QStringList clipped{"not shown"};
    // Queued before the dialog opens, since wizard_sFileOpen() blocks; the dialog's own event loop
    // runs it.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      auto* list = dialog->findChild<QTreeView*>("treeView");
      // The folder is read in the background.
      QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()), 2, 5000);
      QCoreApplication::processEvents();
      clipped.clear();
      const QAbstractItemModel* model = list->model();
      // Column 0, the file name, is left out. For the others the needed width is the largest of
      // the header's and both cells' hints: with 40, 55 and 62 pixels the column must be at least
      // 62 wide.
      for (int nColumn = 1; nColumn < list->header()->count(); ++nColumn) {
        int nNeeded = list->header()->sectionSizeHint(nColumn);
        for (int nRow = 0; nRow < 2; ++nRow) {
          const QModelIndex cell = model->index(nRow, nColumn, list->rootIndex());
          nNeeded = std::max(nNeeded, list->sizeHintForIndex(cell).width());
        }
        if (list->header()->sectionSize(nColumn) < nNeeded) {
          clipped << model->headerData(nColumn, Qt::Horizontal).toString();
        }
      }
      dialog->reject();
    });
    const QString chosen =
        wizard_sFileOpen(nullptr, "Select VB Project", QString::fromStdString(dir.file("")),
                         "Project Files (*.Vbp *.Mak);;All Files (*)");
    QVERIFY(chosen.isEmpty());
    QCOMPARE(clipped, QStringList());
  }

  void projectPromptForAJobStep() {
    WizardFixture f;
    const std::string sProj = f.dir.write("vb/App.vbp", "");
    // The empty dialogAnswer means a cancelled prompt, which gives an empty path.
    QCOMPARE(f.window->pubSelectProjectFile("Step 1"), std::string());
    // The folder is in other letters too, so every part of the path below the test directory has
    // to be matched with the disk, not just the file name.
    f.dialogAnswer = QString::fromStdString(f.dir.file("VB/APP.vbp"));
    QCOMPARE(f.window->pubSelectProjectFile(""), sProj);
    QCOMPARE(f.dialogCalls.at(0).title, QString("Select VB Project for Job Step: Step 1"));
    QCOMPARE(f.dialogCalls.at(1).title, QString("Select VB Project"));
  }

  void cancelMarksTheRunCancelled() {
    WizardFixture f;
    log_InitJob(f.dir.file("job.log"));
    f.fakeRun("Cancelled...", [&] {
      // Cancel is enabled only while a run is going on, so the click has to come from inside the
      // fake run.
      f.button("cmdCancel")->click();
      QVERIFY(log_tfCancelled());
      QCOMPARE(log_sCancelMessage(), std::string("[Cancel button pressed]"));
    });
  }

  // Close and the close box end the program only when no run is going on; the window
  // itself never closes.
  void closeIsRefusedDuringARun() {
    WizardFixture f(priGallery("Default = a.rij\r\n"));
    f.window->show();
    f.window->pubPressNext();
    f.fakeRun("Completed...", [&] {
      f.button("cmdClose")->click();
      // QWidget::close() returns false when the window ignores the close event, which it does both
      // during a run and after it. Only nEnds tells the two cases apart.
      QVERIFY(!f.window->close());
      QCOMPARE(f.nEnds, 0);
    });
    QVERIFY(f.window->isVisible());
    f.button("cmdClose")->click();
    // The button and the close box each ask once for the end of the program, so the count goes
    // from 0 to 1 and then to 2.
    QCOMPARE(f.nEnds, 1);
    QVERIFY(!f.window->close());
    QCOMPARE(f.nEnds, 2);
    QVERIFY(f.window->isVisible());
  }

  void helpMenu() {
    WizardFixture f;
    f.window->show();
    f.button("cmdHelp")->click();
    auto* menu = f.find<QMenu>("mnuHelp");
    // Polls until the menu is up, so it doesn't matter whether the click opens it at once or
    // through the event loop.
    QTRY_VERIFY(menu->isVisible());
    QStringList items;
    for (QAction* action : menu->actions()) items << action->text();
    // The empty text is the separator, which actions() lists like any other entry.
    QCOMPARE(items, QStringList({"&Contents", "&Search For Help On...", "", "&Quick Start",
                                 "&About Zinth..."}));
    QCOMPARE(menu->defaultAction()->text(), QString("&Quick Start"));
    // The button's lower left corner in screen coordinates, the same system as a popup menu's
    // pos().
    const QPoint below = f.button("cmdHelp")->mapToGlobal(QPoint(0, f.button("cmdHelp")->height()));
    QCOMPARE(menu->pos(), below);
    // An open popup takes the mouse and keyboard input, so it is closed before the fixture goes.
    menu->hide();
  }
};

ZINTH_WIZARD_TEST(FrmMainTest);

#include "tst_frmMain.moc"
