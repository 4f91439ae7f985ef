// The preview window: the rows of a file's diff, and the window opened from page 2 on the
// sample project, where it lists the files a run would change and leaves the disk as it was;
// its Start runs the job for real, which writes what the preview showed.

#include <QApplication>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "WizardFixture.h"
#include "WizardTests.h"
#include "common/DirListing.h"
#include "definitions/modIniUtil.h"
#include "rigerr/modRigErr.h"
#include "wizard/PreviewDiffModel.h"
#include "wizard/frmPreview.h"

using wizardtest::priCrlf;
using wizardtest::WizardFixture;

namespace {

namespace fs = std::filesystem;

// Opens the preview with page 2's button and hands the window to act once it shows; true
// when it showed.
bool pritfPreview(WizardFixture& f, const std::function<void(frmPreview&)>& act) {
  // The watch must be running before the click, because the window is handled in an event loop
  // that runs inside click(). A zero interval fires on each pass of that loop until the modal
  // widget is a frmPreview. The act has to close the window, by key or button, for the click to
  // return.
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* window = qobject_cast<frmPreview*>(QApplication::activeModalWidget());
    if (window == nullptr) return;
    // Stopped before act runs, so that events processed inside act cannot call it a second time.
    // The stopped timer is also the result: still active after the click means that no preview was
    // seen.
    watch.stop();
    act(*window);
  });
  watch.start();
  f.button("cmdPreview")->click();
  return !watch.isActive();
}

// The names as the list shows them and in its order, including a suffix such as " (new)".
QStringList priItems(const frmPreview& window) {
  QStringList items;
  const auto* list = window.findChild<QListWidget*>("lstFiles");
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

}  // namespace

class FrmPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test function and each data row. The command line, program
  // directory, error state and log state outlive a fixture, so a leftover would reach the next
  // test.
  void cleanup() {
    platform::setCommandLine("");
    platform::setApplicationDirectoryForTesting("");
    rigerr_ResetForTesting();
    log_ResetForTesting();
  }

  // Kept, removed and added lines with the numbers of both sides, the hunk's header, a missing
  // last line end; Windows-1252 bytes decoded, tabs expanded, each kind in its colour.
  void rowsNumberAndColourTheDiff() {
    // The second text lacks the final CRLF, so its "End Sub" differs from the first one's and the
    // row appears as removed and as added.
    const std::string before = "Sub A()\r\n    x = 1\r\nEnd Sub\r\n";
    const std::string after = "Sub A()\r\n    On Error GoTo T\r\n    x = 1\r\n\tCaf\xe9\r\nEnd Sub";
    PreviewDiffModel model;
    model.pubSetRows(preview_DiffRows(before, after));
    using K = DiffRowKind;
    // The header's counts follow from the rows: two kept and one removed make 3 old lines, two
    // kept and three added make 5 new ones. A side that lacks the line has an empty number.
    const std::vector<std::tuple<K, QString, QString, QString>> expected = {
        {K::Hunk, "...", "...", "@@ -1,3 +1,5 @@"},
        {K::Context, "1", "1", " Sub A()"},
        {K::Added, "", "2", "+    On Error GoTo T"},
        {K::Context, "2", "3", "     x = 1"},
        {K::Removed, "3", "", "-End Sub"},
        {K::Added, "", "4", "+    Caf\u00e9"},
        {K::Added, "", "5", "+End Sub"},
        {K::Note, "", "", "\\ No newline at end of file"},
    };
    QCOMPARE(model.rowCount(), static_cast<int>(expected.size()));
    // The width counts the leading marker and the note rows too: here the note about the missing
    // line end is the widest, at 27 characters, against 20 for the "On Error" row.
    qsizetype nWidest = 0;
    for (int i = 0; i < model.rowCount(); ++i) {
      const auto& [kind, sOld, sNew, text] = expected[static_cast<std::size_t>(i)];
      const auto cell = [&](int nColumn, int nRole = Qt::DisplayRole) {
        return model.data(model.index(i, nColumn), nRole);
      };
      QCOMPARE(model.rows()[static_cast<std::size_t>(i)].kind, kind);
      QCOMPARE(cell(PreviewDiffModel::kOldColumn).toString(), sOld);
      QCOMPARE(cell(PreviewDiffModel::kNewColumn).toString(), sNew);
      QCOMPARE(cell(PreviewDiffModel::kTextColumn).toString(), text);
      nWidest = std::max(nWidest, text.size());
      const QVariant background = cell(PreviewDiffModel::kTextColumn, Qt::BackgroundRole);
      const QColor colour = background.value<QBrush>().color();
      // Only the dominant channel is checked, green for added, red for removed and blue for a hunk
      // header, so the exact shades may change. Kept lines and notes must supply no background at
      // all.
      if (kind == K::Context || kind == K::Note) {
        QVERIFY(!background.isValid());
      } else if (kind == K::Added) {
        QVERIFY(colour.green() > colour.red() && colour.green() > colour.blue());
      } else if (kind == K::Removed) {
        QVERIFY(colour.red() > colour.green() && colour.red() > colour.blue());
      } else {
        QVERIFY(colour.blue() > colour.red() && colour.blue() > colour.green());
      }
      // Light enough to read dark text on.
      if (background.isValid()) QVERIFY(colour.lightness() > 200);
    }
    // The text column's width in characters.
    QCOMPARE(model.nWidestLine(), static_cast<int>(nWidest));
  }

  // The file counts cover the three wordings: "no file" for 0, "1 file" for 1 and "files" above
  // that. The outcome travels as an int and is cast back in the test.
  void outcomeLine_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("line");
    QTest::newRow("completed") << int(RigOutcome::Completed) << 3
                               << "Completed: 3 files would change.";
    QTest::newRow("nothing") << int(RigOutcome::Completed) << 0
                             << "Completed: no file would change.";
    QTest::newRow("errors") << int(RigOutcome::CompletedWithErrors) << 1
                            << "Completed with errors: 2 errors; 1 file would change.";
    QTest::newRow("error") << int(RigOutcome::Error) << 2
                           << "Error: the run stopped early; 2 files would change.";
    QTest::newRow("halted") << int(RigOutcome::Halted) << 0 << "Halted: no file would change.";
  }
  void outcomeLine() {
    QFETCH(int, outcome);
    QFETCH(int, files);
    QFETCH(QString, line);
    PreviewResult result;
    result.outcome = static_cast<RigOutcome>(outcome);
    // Set for every row, though only "Completed with errors" may mention it; the other expected
    // lines show that the count stays out of them.
    result.nErrors = 2;
    // Empty changes are enough, as the line depends on how many there are.
    result.changes.resize(static_cast<std::size_t>(files));
    QCOMPARE(QString::fromStdString(preview_sOutcome(result)), line);
  }

  // Three previews in a row on one window: the first is dismissed and must leave no trace, the
  // second starts the real run, and the third sees the project that run has changed. Each stage
  // relies on the state the one before it left on disk.
  void previewFromPageTwoOnTheSample() {
    WizardFixture f;
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv tmpDir("TMPDIR", f.dir.makeDir("tmp").c_str());
    // The run rewrites project files, so it works on copies in the temporary directory and the
    // sources stay as they are.
    fs::copy(ZINTH_SOURCE_DIR "/samples/tally", f.dir.file("vb"), fs::copy_options::recursive);
    fs::copy(ZINTH_SOURCE_DIR "/templates", f.dir.file("tpl"), fs::copy_options::recursive);
    f.dir.write("job.rij",
                priCrlf({"[Settings]", "Title = Add error trapping", "[Add error trapping]",
                         "Project = /PROMPT", "Apply = tpl/errtrap.rig"}));
    f.dir.write("ZINTH.INI",
                priCrlf({"[JobGallery]", "Default = job.rij", "[Setup]", "MaxRecentFiles=4",
                         "JobLogFileSpec=" + f.dir.file("job.log")}));
    // Without a display the start only explains itself, but it fixes the program's names.
    platform::setApplicationDirectoryForTesting(f.dir.path());
    wizardtest::priMain("/INI " + f.ini());
    f.reload();
    (void)wizard_SetRunInProgress(nullptr);
    f.window->show();
    f.window->pubPressNext();
    const std::string sProject = f.dir.file("vb/Tally.vbp");
    f.find<QComboBox>("cboProject")->setEditText(QString::fromStdString(sProject));
    // Taken after the setup and the program start, so that files written by those are part of the
    // baseline and a difference can come only from the preview.
    const auto before = testutil::listing(f.dir.path());

    // The files that would change, the first selected; a file's diff; Esc closes.
    QVERIFY(pritfPreview(f, [&](frmPreview& window) {
      // Sorted copy, so the test does not fix the list's own order. The sort is case-sensitive,
      // which puts "ZinthErr.bas" before "clsLedger.cls".
      QStringList items = priItems(window);
      items.sort();
      QCOMPARE(items, QStringList({"Tally.vbp", "ZinthErr.bas (new)", "clsLedger.cls",
                                   "ctlGauge.ctl", "frmTally.frm", "modTally.bas"}));
      auto* list = window.findChild<QListWidget*>("lstFiles");
      QCOMPARE(list->currentRow(), 0);
      QCOMPARE(window.focusWidget(), list);
      QVERIFY(window.findChild<QLabel*>("lblOutcome")->text().startsWith("Completed: 6 files"));
      // The row is looked up in a fresh, unsorted reading, because positions in the sorted items
      // no longer match the list's rows.
      list->setCurrentRow(static_cast<int>(priItems(window).indexOf("modTally.bas")));
      QVERIFY(window.findChild<QLabel*>("lblDiff")->text().startsWith("modTally.bas: "));
      const auto& rows = window.diffModel().rows();
      const auto added = std::find_if(rows.begin(), rows.end(), [](const DiffRow& row) {
        return row.kind == DiffRowKind::Added;
      });
      // An added line has a number on the new side only; 0 stands for no line on the old side.
      QVERIFY(added != rows.end() && added->nNew > 0 && added->nOld == 0);
      QTest::keyClick(list, Qt::Key_Escape);
    }));
    QCOMPARE(testutil::listing(f.dir.path()), before);
    QCOMPARE(f.text("lblStatus"), QString("Preview only: no file was written"));
    QCOMPARE(f.text("lblMeter"), QString("Completed: 6 files would change."));
    QVERIFY(f.window->logFiles().empty());
    QCOMPARE(f.enabledButtons(),
             QStringList({"cmdClose", "cmdHelp", "cmdBack", "cmdPreview", "cmdStart"}));

    // Enter starts the real run, which writes what the preview showed.
    PreviewResult shown;
    QVERIFY(pritfPreview(f, [&](frmPreview& window) {
      // Copied out while the window is open, since the comparison with the disk happens after the
      // run, when the window is closed.
      shown = window.result();
      QTest::keyClick(window.findChild<QListWidget*>("lstFiles"), Qt::Key_Return);
    }));
    QCOMPARE(f.text("lblMeter"), QString("Completed..."));
    QCOMPARE(shown.changes.size(), std::size_t(6));
    for (const PreviewChange& change : shown.changes) {
      // The whole content is compared, byte for byte, including the newly created module. The
      // shown path is relative to the project's directory.
      QCOMPARE(f.dir.read("vb/" + change.sShownPath), change.after);
    }
    QCOMPARE(ini_sReadString("Setup", "RecentFile1", "", f.ini()), sProject);
    QVERIFY(!f.window->logFiles().empty());

    // Rigged, the project would not change; Close leaves it so.
    const auto rigged = testutil::listing(f.dir.path());
    QVERIFY(pritfPreview(f, [&](frmPreview& window) {
      // With nothing to list, the file list and diff give way to a label. isHidden() asks for each
      // widget's own state, whatever its parents show.
      QVERIFY(window.findChild<QSplitter*>("splFiles")->isHidden());
      QVERIFY(!window.findChild<QLabel*>("lblNoChange")->isHidden());
      QVERIFY(window.findChild<QLabel*>("lblOutcome")
                  ->text()
                  .startsWith("Completed: no file would change."));
      window.findChild<QPushButton*>("cmdClose")->click();
    }));
    QCOMPARE(testutil::listing(f.dir.path()), rigged);
  }
};

ZINTH_WIZARD_TEST(FrmPreviewTest);

#include "tst_frmPreview.moc"
