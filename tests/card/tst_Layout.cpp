// The card, its welcome window and the card as it is printed, at the usual font size and
// at 1.5 times it: texts fit, buttons stay apart, nothing sticks out.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "CardTests.h"
#include "card/frmCard.h"
#include "common/LayoutCheck.h"

namespace {

bool pritfSound(QWidget& window, double scale) {
  const QStringList found = layoutcheck::faults(&window);
  if (found.isEmpty()) return true;
  qWarning("%s at font x%.1f:\n  %s", qPrintable(window.objectName()), scale,
           qPrintable(found.join("\n  ")));
  return false;
}

}  // namespace

class TestCardLayout : public QObject {
  Q_OBJECT

 private slots:
  void cardWelcomeAndPrintedCard();
};

void TestCardLayout::cardWelcomeAndPrintedCard() {
  layoutcheck::atFontScales([](double scale) {
    FakeCardPrinter printer;
    frmCard card(printer, QDate(2026, 12, 16));
    bool tfWelcomeSound = false;
    QTimer::singleShot(0, [&] {
      auto* welcome = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (welcome == nullptr) return;
      tfWelcomeSound = pritfSound(*welcome, scale);
      welcome->accept();
    });
    card.pubStart();
    QVERIFY(tfWelcomeSound);
    QVERIFY(pritfSound(card, scale));
    bool tfPrintedSound = false;
    printer.onCall = [&] { tfPrintedSound = pritfSound(card, scale); };
    card.findChild<QPushButton*>("cmdPrint")->click();
    QVERIFY(tfPrintedSound);
  });
}

int runCardLayoutTests(int argc, char** argv) {
  TestCardLayout test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_Layout.moc"
