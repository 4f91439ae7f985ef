// The registration card window: welcome window, texts, Print, Print Setup, carets, Close.

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "CardTests.h"
#include "card/CardMaker.h"
#include "card/frmCard.h"

namespace {

// The order counts: priVisibleButtons reports in this order and its result is compared with the
// whole list.
const QStringList kButtonNames{"cmdPrint", "cmdPrintSetup", "cmdClose"};

// A string_view need not end in a null character, so the length is passed along.
QString priQ(std::string_view sText) {
  return QString::fromUtf8(sText.data(), static_cast<qsizetype>(sText.size()));
}

QString priFieldName(int nIndex) {
  return QString("txtReg_%1").arg(nIndex);
}

// Fields whose caret is off their first character, that show a selection, or that are
// scrolled away from their first line.
QStringList priFieldsOffStart(const QWidget& card) {
  // An empty result means all nine fields, 0 to 8, stand at their start. A field that is not found
  // is listed too, so a renamed control cannot pass unnoticed.
  QStringList off;
  for (int i = 0; i < 9; ++i) {
    auto* field = card.findChild<QWidget*>(priFieldName(i));
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
      if (line->cursorPosition() != 0 || line->hasSelectedText()) off << priFieldName(i);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
      const QTextCursor caret = text->textCursor();
      // The scroll position is checked on its own, since a text can be scrolled down while its
      // caret is at position 0.
      if (caret.position() != 0 || caret.hasSelection() || text->verticalScrollBar()->value() != 0)
        off << priFieldName(i);
    } else {
      off << priFieldName(i) + " missing";
    }
  }
  return off;
}

// isVisible() is also false while the card itself is hidden, so the card must be shown before this
// says anything about the buttons.
QStringList priVisibleButtons(const QWidget& card) {
  QStringList visible;
  for (const QString& name : kButtonNames) {
    if (card.findChild<QPushButton*>(name)->isVisible()) visible << name;
  }
  return visible;
}

// Texts come in field order, so two calls can be compared to see whether an action changed an
// entry.
QStringList priTexts(const QWidget& card) {
  QStringList texts;
  for (int i = 0; i < 9; ++i) {
    auto* field = card.findChild<QWidget*>(priFieldName(i));
    if (auto* line = qobject_cast<QLineEdit*>(field)) texts << line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) texts << text->toPlainText();
  }
  return texts;
}

// Long entries with the caret near the end and the last characters selected; the
// multi-line fields scroll down to their last line.
void priFillToTheEnd(QWidget& card) {
  for (int i = 0; i < 9; ++i) {
    auto* field = card.findChild<QWidget*>(priFieldName(i));
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
      // Twenty copies of "entry 3 " make 160 characters; the caret goes to the end and then back 5
      // with the selection on, which leaves it at 155 with the last five characters selected.
      line->setText(QString("entry %1 ").arg(i).repeated(20));
      line->end(false);
      line->cursorBackward(true, 5);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
      // Forty lines that each end in a line break leave an empty last line. The caret goes there,
      // then up one line with the anchor kept, so the selection spans the fortieth line and is
      // never empty.
      text->setPlainText(QString("line %1\n").arg(i).repeated(40));
      text->moveCursor(QTextCursor::End);
      text->moveCursor(QTextCursor::Up, QTextCursor::KeepAnchor);
    }
  }
}

// The part of the window the three buttons cover, in the pixels of an image of it.
QRect priButtonArea(const QWidget& card, const QImage& image) {
  QRect area;
  for (const QString& name : kButtonNames) area |= card.findChild<QPushButton*>(name)->geometry();
  // Widget geometry is in logical pixels, the image in device pixels. At a ratio of 2 a button at
  // (10, 20) sized 80 by 24 covers 160 by 48 image pixels from (20, 40).
  const qreal ratio = image.devicePixelRatio();
  return QRect((area.topLeft() * ratio), area.size() * ratio);
}

// Compares each pixel with the top left one and stops at the first difference. The area must lie
// inside the image; bottom() and right() are the last row and column within it, hence the "<=".
bool pritfIsPlain(const QImage& image, const QRect& area) {
  const QRgb first = image.pixel(area.topLeft());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != first) return false;
    }
  }
  return true;
}

// Wrapped at its width, the label's text is no taller than the label.
bool pritfFits(const QLabel& label) {
  return label.heightForWidth(label.width()) <= label.height();
}

// Clicks a button the way the window system delivers a click, so modality applies.
void priClickThroughWindow(QWidget& card, const QString& name) {
  auto* button = card.findChild<QPushButton*>(name);
  // The click goes to the native window, where Qt drops input for a window blocked by a modal
  // dialog; a click sent to the button widget itself would skip that check. It needs window
  // coordinates, hence mapTo, and a card whose native window exists, because windowHandle() is
  // null before that.
  QTest::mouseClick(card.windowHandle(), Qt::LeftButton, {},
                    button->mapTo(&card, button->rect().center()));
}

}  // namespace

// Each test, and each row of a test with a "_data" function, gets its own card and fake printer
// from init. Tests that look into a running dialog or print call do so in a callback that stores
// what it saw in local variables, and check those once the card has returned.
class TestFrmCard : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void welcomeIsModalAndExplainsTheCard_data();
  void welcomeIsModalAndExplainsTheCard();
  void captionAndMakerLabels();
  void dateLabel_data();
  void dateLabel();
  void fieldsArePlainLabelsBold();
  void printSendsCardWithoutButtonsFromFieldStarts();
  void buttonsReturnWhenPrintingFails_data();
  void buttonsReturnWhenPrintingFails();
  void cancelledPrintSetupChangesNothing();
  void leavingFieldPutsCaretAtStart_data();
  void leavingFieldPutsCaretAtStart();
  void closeEndsProgram_data();
  void closeEndsProgram();

 private:
  [[nodiscard]] bool pritfShowActive();
  [[nodiscard]] QPushButton* button(const QString& name) const;

  std::unique_ptr<FakeCardPrinter> m_printer;
  std::unique_ptr<frmCard> m_card;
};

void TestFrmCard::init() {
  // The printer comes first because the card is built on it; cleanup takes them down in the
  // opposite order.
  m_printer = std::make_unique<FakeCardPrinter>();
  m_card = std::make_unique<frmCard>(*m_printer, QDate(2024, 3, 7));
}

void TestFrmCard::cleanup() {
  m_card.reset();
  m_printer.reset();
}

bool TestFrmCard::pritfShowActive() {
  m_card->show();
  m_card->activateWindow();
  // Keyboard focus is only real in an active window, so the tests that depend on it stop here when
  // activation times out and this returns false.
  return QTest::qWaitForWindowActive(m_card.get());
}

QPushButton* TestFrmCard::button(const QString& name) const {
  return m_card->findChild<QPushButton*>(name);
}

void TestFrmCard::welcomeIsModalAndExplainsTheCard_data() {
  QTest::addColumn<QString>("closeBy");
  QTest::newRow("OK button") << "OK";
  QTest::newRow("Enter") << "Return";
  QTest::newRow("Esc") << "Escape";
}

void TestFrmCard::welcomeIsModalAndExplainsTheCard() {
  QFETCH(QString, closeBy);
  bool tfModal = false;
  QString caption;
  QString text;
  bool tfTextFits = false;
  // -1 tells a callback that never ran apart from a click that printed nothing, which gives 0.
  int nPrintsWhileWelcome = -1;
  // Queued before pubStart, which does not return until the welcome window closes; that window's
  // event loop runs this. Results go to locals because a failed QVERIFY in here would leave only
  // the lambda and not the test.
  QTimer::singleShot(0, this, [&] {
    auto* welcome = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (welcome == nullptr) return;
    tfModal =
        welcome->objectName() == "frmInstruct" && welcome->windowModality() == Qt::ApplicationModal;
    caption = welcome->windowTitle();
    auto* label = welcome->findChild<QLabel*>("lblInstruct");
    text = label->text();
    tfTextFits = pritfFits(*label);
    // Must come before the window is closed below: the card has to ignore this click only while
    // the welcome window blocks it.
    priClickThroughWindow(*m_card, "cmdPrint");
    nPrintsWhileWelcome = m_printer->nPrints;
    if (closeBy == "OK") {
      QTest::mouseClick(welcome->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    } else {
      QTest::keyClick(welcome, closeBy == "Return" ? Qt::Key_Return : Qt::Key_Escape);
    }
  });
  // Whatever fails above, the welcome window must not wait for a user forever.
  QTimer rescue;
  rescue.setSingleShot(true);
  connect(&rescue, &QTimer::timeout, [] {
    if (auto* welcome = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      welcome->reject();
  });
  // Ten seconds. The timer is local, so it is gone when the test ends and cannot reject a dialog
  // of a later test.
  rescue.start(10000);

  m_card->pubStart();

  QVERIFY(tfModal);
  QCOMPARE(nPrintsWhileWelcome, 0);
  const QString company = priQ(cardmaker::sCompanyName);
  QCOMPARE(caption, "Welcome to " + company);
  QCOMPARE(text, QString("Please take a few moments to fill-out the following "
                         "Registration Card.  Registering your software "
                         "establishes you as a customer of %1, "
                         "and entitles you to technical support, news about "
                         "upcoming products, and other privileges.\n\n"
                         "After completing the form, you can send it to us "
                         "in one of two ways: print the card on paper and "
                         "mail it to us, or print to your fax software's "
                         "\"printer\" and send the card to us directly.\n\n"
                         "Thank you for choosing %1.  We look "
                         "forward to serving you.")
                     .arg(company));
  QVERIFY2(tfTextFits, "the welcome text is cut off at the bottom of its label");
  QVERIFY(m_card->isVisible());
  // The welcome window must be destroyed, not just hidden, once pubStart has returned.
  QVERIFY(m_card->findChild<QDialog*>("frmInstruct") == nullptr);
  QCOMPARE(QCoreApplication::applicationName(), QString("Registration Card"));
  // The same click reaches the card once the welcome window is gone.
  priClickThroughWindow(*m_card, "cmdPrint");
  // Exactly one print also shows that the click hits the button, so the earlier count of 0 came
  // from the modal window and not from a missed target.
  QCOMPARE(m_printer->nPrints, 1);
}

void TestFrmCard::captionAndMakerLabels() {
  using namespace cardmaker;
  const QString caption =
      QString("Zinth %1, %2 - Registration Card").arg(priQ(sVersion), priQ(sEdition));
  QCOMPARE(m_card->windowTitle(), caption);
  QCOMPARE(m_card->findChild<QGroupBox*>("fraReg")->title(), caption);
  QCOMPARE(m_card->findChild<QLabel*>("lblAddress")->text(),
           "Mail to:\n\n" + priQ(sCompanyName) + "\n" + priQ(sStreet) + "\n" + priQ(sCityPostal) +
               "\n" + priQ(sCountry));
  QCOMPARE(m_card->findChild<QLabel*>("lblFax")->text(), "Fax to:\n\n" + priQ(sFaxNumber));
  QVERIFY(pritfFits(*m_card->findChild<QLabel*>("lblAddress")));
}

// The user's short date, the year always in full.
void TestFrmCard::dateLabel_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QDate>("today");
  QTest::addColumn<QString>("expected");
  // The dates are chosen to tell formats apart: 3/7 shows month first without padding, 07.03 day
  // first with zeros, and day 31 cannot be read as a month.
  QTest::newRow("United States") << "en_US" << QDate(2024, 3, 7) << "Date: 3/7/2024";
  QTest::newRow("Germany") << "de_DE" << QDate(2024, 3, 7) << "Date: 07.03.2024";
  QTest::newRow("Britain") << "en_GB" << QDate(1999, 12, 31) << "Date: 31/12/1999";
  QTest::newRow("Japan") << "ja_JP" << QDate(2000, 10, 1) << "Date: 2000/10/01";
}

void TestFrmCard::dateLabel() {
  QFETCH(QString, locale);
  QFETCH(QDate, today);
  QFETCH(QString, expected);
  // A default QLocale holds the current default, so it must be taken before the next line changes
  // it. The guard puts it back even when the comparison below leaves the test early.
  const QLocale previous;
  QLocale::setDefault(QLocale(locale));
  const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
  // A separate card is needed, since init built m_card before the locale was changed.
  frmCard card(*m_printer, today);
  QCOMPARE(card.findChild<QLabel*>("lblDate")->text(), expected);
}

// The user's entries are plain; the card's own labels keep the window's bold.
void TestFrmCard::fieldsArePlainLabelsBold() {
  for (int i = 0; i < 9; ++i) {
    QVERIFY2(!m_card->findChild<QWidget*>(priFieldName(i))->font().bold(),
             qPrintable(priFieldName(i)));
    QVERIFY(m_card->findChild<QLabel*>(QString("Label1_%1").arg(i))->font().bold());
  }
}

void TestFrmCard::printSendsCardWithoutButtonsFromFieldStarts() {
  QVERIFY(pritfShowActive());
  priFillToTheEnd(*m_card);
  // All nine fields must be off their start before printing, or the empty list expected later
  // would prove nothing. The check is retried while events are processed.
  QTRY_COMPARE(priFieldsOffStart(*m_card).size(), 9);
  QPushButton* print = button("cmdPrint");
  print->setFocus();
  // The placeholder differs from the empty list expected below, so the test fails if the printer
  // is never called.
  QStringList visibleWhilePrinting{"not called"};
  QStringList offStartWhilePrinting{"not called"};
  // Runs inside tfPrintImage, the only moment at which the card's state during printing can be
  // seen.
  m_printer->onCall = [&] {
    visibleWhilePrinting = priVisibleButtons(*m_card);
    offStartWhilePrinting = priFieldsOffStart(*m_card);
  };

  QTest::mouseClick(print, Qt::LeftButton);

  QCOMPARE(m_printer->nPrints, 1);
  QCOMPARE(visibleWhilePrinting, QStringList());
  QCOMPARE(offStartWhilePrinting, QStringList());
  QCOMPARE(priVisibleButtons(*m_card), kButtonNames);
  const QImage printed = m_printer->printed;
  const QImage shown = m_card->grab().toImage();
  // The window grabbed afterwards has the same size as the printed image, so hiding the buttons
  // must not shrink the card.
  QCOMPARE(printed.size(), shown.size());
  QVERIFY(pritfIsPlain(printed, priButtonArea(*m_card, printed)));
  // The same area with the buttons on it is not plain, so the check above can fail.
  QVERIFY(!pritfIsPlain(shown, priButtonArea(*m_card, shown)));
}

void TestFrmCard::buttonsReturnWhenPrintingFails_data() {
  QTest::addColumn<int>("outcome");
  // The enum travels as an int, a type the test table already knows, and is cast back in the test.
  QTest::newRow("printer refuses") << static_cast<int>(FakeCardPrinter::Outcome::Failed);
  QTest::newRow("printer throws") << static_cast<int>(FakeCardPrinter::Outcome::Threw);
}

void TestFrmCard::buttonsReturnWhenPrintingFails() {
  QFETCH(int, outcome);
  m_printer->outcome = static_cast<FakeCardPrinter::Outcome>(outcome);
  m_card->show();
  priFillToTheEnd(*m_card);
  const QStringList texts = priTexts(*m_card);

  // click() runs the card's handler before it returns, so the results can be checked at once. In
  // the throwing row the card has to catch the exception for the test to get past this line.
  button("cmdPrint")->click();

  QCOMPARE(m_printer->nPrints, 1);
  QCOMPARE(priVisibleButtons(*m_card), kButtonNames);
  QCOMPARE(priTexts(*m_card), texts);
}

void TestFrmCard::cancelledPrintSetupChangesNothing() {
  m_card->show();
  priFillToTheEnd(*m_card);
  const QStringList texts = priTexts(*m_card);
  QStringList offStartInSetup{"not called"};
  m_printer->onCall = [&] { offStartInSetup = priFieldsOffStart(*m_card); };

  // The fake's tfPrintSetup returns false, which is what a cancelled dialog gives, after onCall
  // has recorded the fields.
  button("cmdPrintSetup")->click();

  QCOMPARE(m_printer->nSetups, 1);
  QCOMPARE(offStartInSetup, QStringList());
  QCOMPARE(priTexts(*m_card), texts);
  QCOMPARE(priVisibleButtons(*m_card), kButtonNames);
  QCOMPARE(m_printer->nPrints, 0);
}

void TestFrmCard::leavingFieldPutsCaretAtStart_data() {
  QTest::addColumn<int>("index");
  QTest::newRow("one-line field") << 0;
  QTest::newRow("multi-line field") << 7;
}

void TestFrmCard::leavingFieldPutsCaretAtStart() {
  QFETCH(int, index);
  QVERIFY(pritfShowActive());
  auto* field = m_card->findChild<QWidget*>(priFieldName(index));
  field->setFocus();
  // The field must really own the focus first; otherwise moving it elsewhere below would send this
  // field no focus-out event.
  QTRY_VERIFY(field->hasFocus());
  priFillToTheEnd(*m_card);
  QTRY_VERIFY(priFieldsOffStart(*m_card).contains(priFieldName(index)));

  // A context menu takes the focus for a moment; the selection it acts on must stay.
  QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
  // Sent directly, the event reaches the field without moving the real focus, so the field still
  // has it to lose in the last step.
  QApplication::sendEvent(field, &toMenu);
  QVERIFY(priFieldsOffStart(*m_card).contains(priFieldName(index)));

  // The focus goes to another field: from 0 to 1, from 7 to 0.
  m_card->findChild<QWidget*>(priFieldName(index == 0 ? 1 : 0))->setFocus();
  QTRY_VERIFY(!priFieldsOffStart(*m_card).contains(priFieldName(index)));
}

void TestFrmCard::closeEndsProgram_data() {
  QTest::addColumn<bool>("tfByCloseButton");
  QTest::newRow("Close button") << true;
  QTest::newRow("close box") << false;
}

void TestFrmCard::closeEndsProgram() {
  QFETCH(bool, tfByCloseButton);
  m_card->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
  // main.cpp turns this off for the whole run; here closing the card has to end exec(). The guard
  // turns it off again for the tests that follow.
  QApplication::setQuitOnLastWindowClosed(true);
  const auto restore = qScopeGuard([] { QApplication::setQuitOnLastWindowClosed(false); });
  QTimer::singleShot(0, this, [&] {
    if (tfByCloseButton) {
      button("cmdClose")->click();
    } else {
      // Closes through the native window, as the title bar's close box does, without using the
      // card's button.
      m_card->windowHandle()->close();
    }
  });
  QTimer rescue;
  rescue.setSingleShot(true);
  // If the card does not end the program within ten seconds, exec() returns 99 and the comparison
  // with 0 fails instead of the run hanging.
  connect(&rescue, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  rescue.start(10000);

  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!m_card->isVisible());
}

int runFrmCardTests(int argc, char** argv) {
  TestFrmCard test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_frmCard.moc"
