// The run page: button states through a run and after each outcome, the status and meter
// lines, the bar, the ship and its trail, the minimised caption, the log list and the
// text viewer.

#include <sys/stat.h>
#include <QFile>
#include <QTest>

#include "WizardFixture.h"
#include "WizardTests.h"
#include "wizard/MeterWidgets.h"

using wizardtest::WizardFixture;

namespace {

// The wizard picture the ship goes round: 149 x 261 pixels, as at 96 dpi.
const QRect kPicture(16, 20, 149, 261);

struct ShipAt {
  int nUpdates;  // updates since init
  int nIcon;     // the picture shown
  QPoint pos;
  QPoint lastDot;
};

// Which ship pictures are visible.
QList<int> priVisibleShips(const WizardFixture& f) {
  QList<int> visible;
  for (int i = 0; i < 4; ++i) {
    if (!f.find(QString("imgIcon_%1").arg(i).toUtf8().constData())->isHidden()) visible << i;
  }
  return visible;
}

}  // namespace

class FrmMainMeterTest : public QObject {
  Q_OBJECT

 private slots:
  void runPageStates_data() {
    QTest::addColumn<QString>("outcome");
    for (const char* sOutcome : {"Completed...", "Cancelled...", "Error...", "Halted..."}) {
      QTest::newRow(sOutcome) << QString(sOutcome);
    }
  }
  void runPageStates() {
    QFETCH(QString, outcome);
    WizardFixture f("[JobGallery]\r\nDefault = a.rij\r\n");
    f.window->pubPressNext();
    QCOMPARE(f.enabledButtons(),
             QStringList({"cmdClose", "cmdHelp", "cmdBack", "cmdPreview", "cmdStart"}));
    f.fakeRun(outcome.toStdString(), [&] {
      QCOMPARE(f.enabledButtons(), QStringList({"cmdHelp", "cmdCancel"}));
      QCOMPARE(f.focusName(), QString("cmdCancel"));
      QCOMPARE(f.text("lblMeter"), QString("Working..."));
      QVERIFY(!f.find("shpMeter")->isHidden());
      // Next cannot leave the page during a run, and Start starts nothing.
      f.window->pubPressNext();
      QVERIFY(!f.button("cmdStart")->isEnabled());
    });
    QCOMPARE(f.enabledButtons(),
             QStringList({"cmdClose", "cmdHelp", "cmdBack", "cmdPreview", "cmdStart"}));
    QCOMPARE(f.focusName(), QString("cmdStart"));
    QCOMPARE(f.text("lblMeter"), outcome);
    QCOMPARE(f.text("lblStatus"), QString());
    QVERIFY(f.find("shpMeter")->isHidden());
    QCOMPARE(priVisibleShips(f), QList<int>());
    QVERIFY(f.find<ShipTrail>("shpTrail")->dots().empty());
  }

  // Empty captions leave their lines; the bar moves only for 1 to 100 percent.
  void meterLinesAndBar() {
    WizardFixture f;
    auto* meter = f.find<QLabel>("lblMeter");
    meter->resize(343, meter->height());
    f.window->pubProgressMeterInit("Apply: app.vbp", "Working...");
    QWidget* bar = f.find("shpMeter");
    QCOMPARE(bar->geometry(), QRect(meter->x() + 1, meter->y() + 1, 0, meter->height() - 2));
    QVERIFY(!bar->isHidden());
    const std::vector<std::pair<int, int>> cases = {{50, 170},  {0, 170},   {-5, 170},
                                                    {101, 170}, {100, 341}, {1, 3}};
    for (const auto& [nPercent, nWidth] : cases) {
      f.window->pubProgressMeterUpdate("", "", static_cast<std::int16_t>(nPercent));
      QVERIFY2(bar->width() == nWidth, qPrintable(QString("percent %1").arg(nPercent)));
    }
    QCOMPARE(f.text("lblStatus"), QString("Apply: app.vbp"));
    QCOMPARE(f.text("lblMeter"), QString("Working..."));
    f.window->pubProgressMeterUpdate("Remove: app.vbp", "", 0);
    f.window->pubProgressMeterUpdate("", "main.bas (Main)", 0);
    QCOMPARE(f.text("lblStatus"), QString("Remove: app.vbp"));
    QCOMPARE(f.text("lblMeter"), QString("main.bas (Main)"));
    // Windows-1252 bytes are shown as their characters.
    f.window->pubProgressMeterUpdate("", "caf\xE9.bas (\x80)", 0);
    QCOMPARE(f.text("lblMeter"), QString::fromUtf8("caf\u00E9.bas (\u20AC)"));
  }

  // The bar inverts the meter line it covers: white text on blue shows black on yellow.
  void barInvertsTheMeterLine() {
    WizardFixture f;
    f.window->pubPressNext();
    f.window->pubProgressMeterInit("", "");
    f.window->pubProgressMeterUpdate("", "", 50);
    auto* meter = f.find<QLabel>("lblMeter");
    const QImage image = f.window->grab().toImage();
    const QPoint origin = meter->mapTo(f.window.get(), QPoint(0, 0));
    const QPoint covered = origin + QPoint(20, meter->height() / 2);
    const QPoint uncovered = origin + QPoint(meter->width() - 20, meter->height() / 2);
    QCOMPARE(QColor(image.pixel(uncovered)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(covered)), QColor(Qt::yellow));
  }

  // Round the 149 x 261 picture: first picture 0 at (L + 37, T + 5), the turns and the
  // trail erased once per lap.
  void shipGoesRoundClockwise() {
    WizardFixture f;
    f.find("imgWizard")->setGeometry(kPicture);
    const int L = kPicture.x();
    const int T = kPicture.y();
    f.window->pubProgressMeterInit("", "Working...");
    QCOMPARE(priVisibleShips(f), QList<int>());
    const std::vector<ShipAt> cases = {
        {1, 0, {L + 37, T + 5}, {L + 33, T + 37}},
        {10, 0, {L + 109, T + 5}, {L + 105, T + 37}},
        {11, 3, {L + 112, T + 37}, {L + 112, T + 33}},
        {35, 1, {L + 80, T + 224}, {L + 116, T + 224}},
        {45, 2, {L + 5, T + 192}, {L + 37, T + 228}},
        {69, 0, {L + 37, T + 5}, {L + 33, T + 37}},
    };
    auto* trail = f.find<ShipTrail>("shpTrail");
    int nUpdates = 0;
    for (const ShipAt& at : cases) {
      while (nUpdates < at.nUpdates) {
        f.window->pubProgressMeterUpdate("", "", 0);
        ++nUpdates;
      }
      const QString where = QString("after %1 updates").arg(at.nUpdates);
      QVERIFY2(priVisibleShips(f) == QList<int>({at.nIcon}), qPrintable(where));
      QWidget* ship = f.find(QString("imgIcon_%1").arg(at.nIcon).toUtf8().constData());
      QVERIFY2(ship->pos() == at.pos, qPrintable(where));
      QVERIFY2(trail->dots().back() == at.lastDot, qPrintable(where));
    }
    // The lap ended after 68 steps, one dot each; the new lap starts with one dot.
    QCOMPARE(trail->dots().size(), std::size_t(1));
    f.window->pubProgressMeterHide("", "Completed...");
    QCOMPARE(priVisibleShips(f), QList<int>());
    QVERIFY(trail->dots().empty());
  }

  void minimisedCaption() {
    WizardFixture f;
    f.window->show();
    f.window->setWindowState(Qt::WindowMinimized);
    f.window->pubProgressMeterInit("", "Working...");
    QCOMPARE(f.window->windowTitle(), QString("Working..."));
    f.window->pubProgressMeterUpdate("Apply: app.vbp", "", 10);
    QCOMPARE(f.window->windowTitle(), QString("Working..."));
    f.window->pubProgressMeterUpdate("", "main.bas (Main)", 10);
    QCOMPARE(f.window->windowTitle(), QString("main.bas (Main)"));
    f.window->setWindowState(Qt::WindowNoState);
    QCOMPARE(f.window->windowTitle(), QString("Zinth"));
    f.window->pubProgressMeterUpdate("", "main.bas (Sub2)", 10);
    QCOMPARE(f.window->windowTitle(), QString("Zinth"));
  }

  // Each log once whatever its letter case, named as the disk names it; a log not yet
  // on disk is named as it was first given.
  void logList() {
    WizardFixture f;
    auto* logs = f.find<QComboBox>("cboLogs");
    QVERIFY(!logs->isEnabled());
    f.window->pubViewLogFileEnable();
    QVERIFY(!logs->isEnabled());
    const std::string sJobLog = f.dir.write("Logs/Job.LOG", "");
    f.window->pubViewLogFileAdd(f.dir.file("logs/JOB.log"), "(Job)");
    f.window->pubViewLogFileAdd(sJobLog, "(Job)");
    f.window->pubViewLogFileAdd(f.dir.file("Logs/Step.TXT"), "(Step)");
    f.window->pubViewLogFileAdd(f.dir.file("LOGS/step.txt"), "(Step)");
    QCOMPARE(f.window->logFiles(),
             std::vector<std::string>({sJobLog, f.dir.file("Logs/Step.TXT")}));
    QCOMPARE(logs->count(), 2);
    QCOMPARE(logs->itemText(1), QString::fromStdString(f.dir.file("Logs/Step.TXT")));
    QVERIFY(!logs->isEnabled());
    f.window->pubViewLogFileEnable();
    QVERIFY(logs->isEnabled());
    QVERIFY(f.find("lblLogs")->isEnabled());
    QCOMPARE(logs->currentIndex(), 0);
    f.window->pubViewLogFileInit();
    QCOMPARE(logs->count(), 0);
    QVERIFY(!logs->isEnabled());
    QVERIFY(!f.find("lblLogs")->isEnabled());
  }

  // The viewer's words, then the log's spec as one argument, started without a shell.
  void textViewerGetsTheLogAsOneArgument() {
    WizardFixture f;
    const std::string sOut = f.dir.file("args.txt");
    const std::string sViewer = f.dir.write(
        "bin/fake viewer", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + sOut +
                               ".part'\nmv '" + sOut + ".part' '" + sOut + "'\n");
    ::chmod(sViewer.c_str(), 0755);
    f.dir.write("ZINTH.INI", "[Setup]\r\nTextViewer = \"" + sViewer + "\" -n 'x'\r\n");
    const std::string sLog = f.dir.write("my logs/job log;$HOME.txt", "");
    f.window->pubViewLogFileAdd(sLog, "(Job)");
    f.window->pubViewLogFileEnable();
    auto* logs = f.find<QComboBox>("cboLogs");

    // Not while a run is going on.
    f.tfRunInProgress = true;
    emit logs->activated(0);
    QTest::qWait(300);
    QVERIFY(!QFile::exists(QString::fromStdString(sOut)));
    f.tfRunInProgress = false;

    emit logs->activated(0);
    QTRY_VERIFY(QFile::exists(QString::fromStdString(sOut)));
    QCOMPARE(f.dir.read("args.txt"), "-n\n'x'\n" + sLog + "\n");
    QVERIFY(f.messages.empty());
  }

  void noTextViewerDefined() {
    WizardFixture f("[Setup]\r\nTextViewer =\r\n");
    f.window->pubViewLogFileAdd(f.dir.file("job.log"), "(Job)");
    f.window->pubViewLogFileEnable();
    emit f.find<QComboBox>("cboLogs")->activated(0);
    QCOMPARE(f.messages.size(), std::size_t(1));
    QCOMPARE(f.messages[0].text, std::string("No text viewer defined..."));
    QCOMPARE(f.messages[0].title, std::string("Zinth"));
    QVERIFY(f.messages[0].icon == platform::MsgIcon::Exclamation);
  }
};

ZINTH_WIZARD_TEST(FrmMainMeterTest);

#include "tst_frmMainMeter.moc"
