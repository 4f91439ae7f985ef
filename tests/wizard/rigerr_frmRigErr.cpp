// The error window: button specs, the stack list with its marks and fixed selection,
// cascaded errors, Annotate, the keys, the showing flag and batch mode.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "WizardTests.h"
#include "common/TempDir.h"
#include "platform/Ui.h"
#include "rigerr/modRigErr.h"
#include "wizard/DesignUnits.h"
#include "wizard/frmRigErr.h"

namespace {

void priDispatch(std::int16_t nCommand, const std::string& sModule, const std::string& sProc,
                 std::int32_t nErr = 0, const std::string& sDescription = {}) {
  std::string d = sDescription;
  std::string m = sModule;
  std::string p = sProc;
  rigerr_Dispatch(nCommand, nErr, d, m, p);
}

void priPush(const std::string& sModule, const std::string& sProc) {
  priDispatch(rigerr::PUSH_PROC, sModule, sProc);
}

QDialog* priErrorWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "frmRigErr" && widget->isVisible())
      return qobject_cast<QDialog*>(widget);
  }
  return nullptr;
}

// Reports an error with the command and runs check on the window it opens; a window the
// check leaves open is closed, so a failing check cannot hang the run.
void priReport(std::int16_t nCommand, const std::string& sModule, const std::string& sProc,
               std::int32_t nErr, const std::string& sDescription,
               const std::function<void(QDialog&)>& check) {
  QTimer::singleShot(0, [check] {
    QDialog* window = priErrorWindow();
    if (window == nullptr) return;
    check(*window);
    if (window->isVisible()) window->done(0);
  });
  priDispatch(nCommand, sModule, sProc, nErr, sDescription);
}

template <class T = QWidget>
T* priFind(const QDialog& window, const char* sName) {
  return window.findChild<T*>(sName);
}
QPushButton* priButton(const QDialog& window, int nIndex) {
  return priFind<QPushButton>(window, QString("cmdButton_%1").arg(nIndex).toLatin1().constData());
}

QStringList priLines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

QList<int> priSelectedRows(const QListWidget& list) {
  QList<int> rows;
  for (int i = 0; i < list.count(); ++i) {
    if (list.item(i)->isSelected()) rows << i;
  }
  return rows;
}

int prinClientHeight(int nTwips) {
  return designunits_nPixelsY(nTwips);
}

// A list header's column titles, TAB between them.
QString priHeaderText(const QDialog& window, const char* sName) {
  const auto* header = window.findChild<QHeaderView*>(sName);
  QStringList titles;
  for (int i = 0; i < header->count(); ++i) {
    titles << header->model()->headerData(i, Qt::Horizontal).toString();
  }
  return titles.join('\t');
}

// Where the window is cut: at the top of the cascade area's header.
int prinCascadeTop(const QDialog& window) {
  return window.findChild<QHeaderView*>("txtCascade")->y();
}

std::string priReadFile(const std::string& sSpec) {
  std::ifstream in(sSpec, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class RigErrWindowTest : public QObject {
  Q_OBJECT

 private:
  platform::BeepFn m_previousBeep;
  platform::SleepFn m_previousSleep;
  platform::MessageBoxFn m_previousBox;
  ShowErrorFn m_previousShow;
  int m_nBeeps = 0;
  int m_nBoxes = 0;

 private slots:
  void init() {
    rigerr_ResetForTesting();
    m_nBeeps = 0;
    m_nBoxes = 0;
    m_previousBeep = platform::setBeep([this] { ++m_nBeeps; });
    m_previousSleep = platform::setSleep([](int) {});
    m_previousBox = platform::setMessageBox(
        [this](std::string_view, platform::MsgIcon, platform::MsgButtons, std::string_view) {
          ++m_nBoxes;
          return platform::MsgAnswer::Ok;
        });
    m_previousShow = rigerr_SetShowError(nullptr);
    rigerr_InstallErrorWindow();
  }

  void cleanup() {
    (void)rigerr_SetShowError(m_previousShow);
    platform::setMessageBox(m_previousBox);
    platform::setSleep(m_previousSleep);
    platform::setBeep(m_previousBeep);
    rigerr_ResetForTesting();
  }

  void buttonSpecs() {
    struct Case {
      const char* sSpec;
      std::array<std::string, 3> captions;
      std::array<bool, 3> visible;
      std::array<bool, 3> enabled;
      bool tfDefaultCancel;
    };
    const std::vector<Case> cases = {
        {"", {"&Close", "", ""}, {true, false, false}, {true, true, true}, true},
        {"&OK", {"&OK", "", ""}, {true, false, false}, {true, true, true}, true},
        {"Retry|#Ignore|Abort",
         {"Retry", "Ignore", "Abort"},
         {true, true, true},
         {true, false, true},
         false},
        {"One|Two|Three|Four",
         {"One", "Two", "Three|Four"},
         {true, true, true},
         {true, true, true},
         false},
        {"Yes|No", {"Yes", "No", ""}, {true, true, false}, {true, true, true}, false},
        {"Go|", {"Go", "", ""}, {true, true, false}, {true, true, true}, false},
        {"#Later|Now", {"Later", "Now", ""}, {true, true, false}, {false, true, true}, false},
        {"A|B|#C|D", {"A", "B", "C|D"}, {true, true, true}, {true, true, false}, false},
        // A window without a single enabled button could never be closed.
        {"#Close", {"Close", "", ""}, {true, false, false}, {true, true, true}, true},
        {"#A|#B", {"A", "B", ""}, {true, true, false}, {true, false, true}, false},
    };
    for (const Case& c : cases) {
      const RigErrButtons b = rigerr_ParseButtons(c.sSpec);
      const QByteArray where = QByteArray("spec ") + c.sSpec;
      QVERIFY2(b.captions == c.captions, where);
      QVERIFY2(b.visible == c.visible, where);
      QVERIFY2(b.enabled == c.enabled, where);
      QVERIFY2(b.tfDefaultCancel == c.tfDefaultCancel, where);
    }
  }

  // All settings empty: "- Zinth -", one "&Close" button that Enter and Esc press, no
  // Annotate, cascade area cut off; the error's number and text in the labels.
  void defaultWindow() {
    bool tfChecked = false;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 53, "File not found", [&](QDialog& w) {
      QCOMPARE(w.windowTitle(), QString("- Zinth -"));
      QCOMPARE(priFind<QLabel>(w, "lblErr")->text(), QString("53"));
      QCOMPARE(priFind<QLabel>(w, "lblErrMsg")->text(), QString("File not found"));
      QVERIFY(priFind<QPushButton>(w, "cmdAnnotate")->isHidden());
      QCOMPARE(priButton(w, 0)->text(), QString("&Close"));
      QVERIFY(priButton(w, 0)->isDefault());
      QVERIFY(priButton(w, 1)->isHidden());
      QVERIFY(priButton(w, 2)->isHidden());
      QCOMPARE(w.height(), prinCascadeTop(w));
      QCOMPARE(w.width(), designunits_nPixelsX(7395));
      // A one-line error with one button leaves no empty band above the stack.
      const QRect stack = priFind<QWidget>(w, "txtStack")->geometry();
      QCOMPARE(stack.top(),
               priFind<QLabel>(w, "lblErrMsg")->geometry().bottom() + 1 + prinClientHeight(285));
      QVERIFY(stack.top() < prinClientHeight(1800));
      QVERIFY(!priFind<QListWidget>(w, "lstStack")->horizontalScrollBar()->isVisible());
      QTest::keyClick(&w, Qt::Key_Escape);
      QVERIFY(!w.isVisible());
      tfChecked = true;
    });
    QVERIFY(tfChecked);
    QCOMPARE(rigerr_State.nButton, std::int16_t(0));
    QCOMPARE(m_nBeeps, 1);  // loading the window sounds one
    // Enter presses the same button.
    rigerr_State.nButton = 9;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 5, "x", [](QDialog& w) {
      QTest::keyClick(&w, Qt::Key_Return);
      QVERIFY(!w.isVisible());
    });
    QCOMPARE(rigerr_State.nButton, std::int16_t(0));
  }

  // With several buttons none is Cancel or Default: Esc does nothing, Enter presses the
  // button that has the focus, and the window tells which one closed it.
  void severalButtons() {
    rigerr_State.sButtons = "Retry|#Ignore|Abort";
    rigerr_State.sCaption = "Payroll";
    priReport(rigerr::SHOW_ERR, "modA", "P1", 6, "Overflow", [](QDialog& w) {
      QCOMPARE(w.windowTitle(), QString("Payroll"));
      QCOMPARE(priButton(w, 1)->text(), QString("Ignore"));
      QVERIFY(!priButton(w, 1)->isEnabled());
      QVERIFY(!priButton(w, 2)->isDefault());
      QTest::keyClick(&w, Qt::Key_Escape);
      QVERIFY(w.isVisible());
      priButton(w, 2)->setFocus();
      QTest::keyClick(priButton(w, 2), Qt::Key_Return);
      QVERIFY(!w.isVisible());
    });
    QCOMPARE(rigerr_State.nButton, std::int16_t(2));
  }

  // Registered explanations replace the description; an empty one keeps it; an empty
  // description reads "<none>".
  void explanationsInTheWindow() {
    ExplainError(53, "The file is not there.");
    ExplainError(6, "");
    struct Case {
      std::int32_t nErr;
      const char* sDescription;
      const char* sShown;
    };
    for (const Case& c : std::vector<Case>{{53, "File not found", "The file is not there."},
                                           {6, "Overflow", "Overflow"},
                                           {7, "", "<none>"}}) {
      QString shown;
      priReport(rigerr::SHOW_ERR, "modA", "P1", c.nErr, c.sDescription,
                [&](QDialog& w) { shown = priFind<QLabel>(w, "lblErrMsg")->text(); });
      QCOMPARE(shown, QString(c.sShown));
    }
  }

  // Origin (top) and trap (reporter) marked, bottom first, marks appended; exactly those
  // two lines selected, whatever the user clicks.
  void stackListMarksOriginAndTrap() {
    priPush("modA", "P1");
    priPush("modB", "P2");
    MarkProc("step2");
    priPush("modC", "P3");
    priReport(rigerr::SHOW_ERR, "modB", "P2", 5, "x", [](QDialog& w) {
      auto* stack = priFind<QListWidget>(w, "lstStack");
      QCOMPARE(priLines(*stack),
               QStringList({" \t \tmodA(P1)", " \t>>\tmodB(P2).step2", ">>\t \tmodC(P3)"}));
      QCOMPARE(stack->item(0)->data(Qt::UserRole).toInt(), 0);
      QCOMPARE(stack->item(1)->data(Qt::UserRole).toInt(), -1);
      QCOMPARE(priSelectedRows(*stack), QList<int>({1, 2}));
      QCOMPARE(priHeaderText(w, "txtStack"), QString("Origin\tTrap\tProcedure"));
      const QPoint first = stack->visualItemRect(stack->item(0)).center();
      QTest::mouseClick(stack->viewport(), Qt::LeftButton, {}, first);
      QTest::mouseClick(stack->viewport(), Qt::LeftButton, {},
                        stack->visualItemRect(stack->item(2)).center());
      QCOMPARE(priSelectedRows(*stack), QList<int>({1, 2}));
      QVERIFY(!stack->currentIndex().isValid());
    });
    // The re-sync after the report dropped the abandoned callee.
    std::string d, m, p;
    rigerr_Dispatch(rigerr::GET_STACK, 0, d, m, p);
    QCOMPARE(QString::fromStdString(d), QString("modA(P1),modB(P2)"));
  }

  void stackListEdgeCases() {
    // Origin and trap on one line.
    priPush("modA", "P1");
    QStringList lines;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 5, "x",
              [&](QDialog& w) { lines = priLines(*priFind<QListWidget>(w, "lstStack")); });
    QCOMPARE(lines, QStringList({">>\t>>\tmodA(P1)"}));
    // A reporter that is not on the stack marks only the origin; an empty stack gives
    // an empty list.
    priReport(rigerr::SHOW_ERR, "modZ", "Q", 5, "x",
              [&](QDialog& w) { lines = priLines(*priFind<QListWidget>(w, "lstStack")); });
    QCOMPARE(lines, QStringList({">>\t \tmodA(P1)"}));
    rigerr_ResetForTesting();
    priReport(rigerr::SHOW_ERR, "modZ", "Q", 5, "x",
              [&](QDialog& w) { lines = priLines(*priFind<QListWidget>(w, "lstStack")); });
    QVERIFY(lines.isEmpty());
  }

  // A deep stack scrolls so that the trap's line is the first one visible.
  void stackListScrollsToTheTrap() {
    for (int i = 1; i <= 30; ++i) priPush("modDeep", "P" + std::to_string(i));
    int nFirstVisible = -1;
    priReport(rigerr::SHOW_ERR, "modDeep", "P12", 5, "x", [&](QDialog& w) {
      auto* stack = priFind<QListWidget>(w, "lstStack");
      // Clicking must not move the list either.
      QTest::mouseClick(stack->viewport(), Qt::LeftButton, {},
                        stack->visualItemRect(stack->item(12)).center());
      nFirstVisible = stack->indexAt(QPoint(1, 1)).row();
    });
    QCOMPARE(nFirstVisible, 11);
  }

  // The first cascaded error grows the window once, later ones only add lines; the
  // labels keep the first error while the state record holds the last.
  void cascadeGrowsTheWindowOnce() {
    priPush("modA", "P1");
    QList<int> heights;
    QStringList cascade;
    QString shownNumber;
    int nCut = 0;
    int nGrown = 0;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 53, "File not found", [&](QDialog& w) {
      nCut = prinCascadeTop(w);
      // The cascade list gets the margin below it that the stack list has above the
      // cascade area.
      nGrown = priFind<QWidget>(w, "lstCascade")->geometry().bottom() + 1 + prinCascadeTop(w) -
               priFind<QWidget>(w, "lstStack")->geometry().bottom() - 1;
      heights << w.height();
      priDispatch(rigerr::SHOW_ERR, "modTimer", "tmr_Timer", 11, "Division by zero");
      heights << w.height();
      priDispatch(rigerr::SHOW_ERR, "modPaint", "Form_Paint", 13, "Type mismatch");
      heights << w.height();
      auto* list = priFind<QListWidget>(w, "lstCascade");
      cascade = priLines(*list);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(list->item(0)).center());
      QVERIFY(list->selectedItems().isEmpty());
      QCOMPARE(priHeaderText(w, "txtCascade"), QString("Error\tProcedure"));
      shownNumber = priFind<QLabel>(w, "lblErr")->text();
    });
    QCOMPARE(heights, QList<int>({nCut, nGrown, nGrown}));
    QCOMPARE(cascade, QStringList({"11\tmodTimer(tmr_Timer)", "13\tmodPaint(Form_Paint)"}));
    QCOMPARE(shownNumber, QString("53"));
    QCOMPARE(rigerr_State.nErrNumber, 13);
    // The showing flag is cleared and the next window starts from its design state.
    int nCascadeLines = -1;
    int nHeight = 0;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 5, "x", [&](QDialog& w) {
      nCascadeLines = priFind<QListWidget>(w, "lstCascade")->count();
      nHeight = w.height();
    });
    QCOMPARE(nCascadeLines, 0);
    QCOMPARE(nHeight, nCut);
  }

  void hideStackKeepsTheWindowCut() {
    rigerr_State.tfHideStack = true;
    QList<int> heights;
    int nStackTop = 0;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 5, "x", [&](QDialog& w) {
      nStackTop = priFind<QWidget>(w, "txtStack")->y();
      heights << w.height();
      priDispatch(rigerr::SHOW_ERR, "modB", "P2", 6, "y");
      heights << w.height();
    });
    QCOMPARE(heights, QList<int>({nStackTop, nStackTop}));
  }

  // Annotating lays the text box over the explanation, keeps Enter and Esc in it, and a
  // button press stores the trimmed text, which is what the error log receives.
  void annotationReachesTheErrorLog() {
    testutil::TempDir dir;
    rigerr_State.sLogFileSpec = dir.file("errors.log");
    rigerr_State.tfAnnotate = true;
    priPush("modA", "P1");
    priReport(rigerr::SHOWLOG_ERR, "modA", "P1", 70, "Permission denied", [](QDialog& w) {
      auto* annotate = priFind<QPushButton>(w, "cmdAnnotate");
      auto* text = priFind<QPlainTextEdit>(w, "txtAnnotate");
      QVERIFY(annotate->isVisible());
      annotate->click();
      QVERIFY(text->isVisible());
      QVERIFY(priFind<QLabel>(w, "lblErrMsg")->isHidden());
      QCOMPARE(text->geometry(), priFind<QLabel>(w, "lblErrMsg")->geometry());
      QCOMPARE(text->toPlainText(), QString("Permission denied"));
      QCOMPARE(text->textCursor().position(), text->toPlainText().size());
      QCOMPARE(annotate->text(), QString("Done"));
      QVERIFY(!priButton(w, 0)->isDefault());
      QTest::keyClick(&w, Qt::Key_Escape);
      QVERIFY(w.isVisible());
      text->setPlainText("  Permission denied: share locked by the nightly backup  ");
      priButton(w, 0)->click();
      QVERIFY(!w.isVisible());
    });
    QCOMPARE(QString::fromStdString(rigerr_State.sErrText),
             QString("Permission denied: share locked by the nightly backup"));
    const std::string sLog = priReadFile(dir.file("errors.log"));
    QVERIFY2(
        sLog.find("\"Permission denied: share locked by the nightly backup\"") != std::string::npos,
        sLog.c_str());
  }

  // Done puts the label back with the new text and gives back Default and Cancel.
  void annotateDoneRestoresTheButtons() {
    rigerr_State.tfAnnotate = true;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 5, "old", [](QDialog& w) {
      auto* annotate = priFind<QPushButton>(w, "cmdAnnotate");
      annotate->click();
      priFind<QPlainTextEdit>(w, "txtAnnotate")->setPlainText("new ");
      annotate->click();
      QCOMPARE(annotate->text(), QString("Annotate"));
      QCOMPARE(priFind<QLabel>(w, "lblErrMsg")->text(), QString("new"));
      QVERIFY(priFind<QLabel>(w, "lblErrMsg")->isVisible());
      QVERIFY(priButton(w, 0)->isDefault());
      QTest::keyClick(&w, Qt::Key_Escape);
      QVERIFY(!w.isVisible());
    });
    QCOMPARE(QString::fromStdString(rigerr_State.sErrText), QString("new"));
  }

  void listsPassTheFocusToTheFirstButton() {
    priPush("modA", "P1");
    priReport(rigerr::SHOW_ERR, "modA", "P1", 5, "x", [](QDialog& w) {
      w.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      priFind<QListWidget>(w, "lstStack")->setFocus();
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(priButton(w, 0)));
    });
  }

  // Batch mode never opens the window: two beeps instead.
  void batchModeBeeps() {
    rigerr_State.tfBatchMode = true;
    bool tfWindow = false;
    priReport(rigerr::SHOW_ERR, "modA", "P1", 5, "x", [&](QDialog&) { tfWindow = true; });
    QCoreApplication::processEvents();
    QVERIFY(!tfWindow);
    QCOMPARE(m_nBeeps, 2);
  }
};

ZINTH_WIZARD_TEST(RigErrWindowTest);

#include "rigerr_frmRigErr.moc"
