// The real printer behind the card: printing to a PDF file and the printer setup dialog.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "CardTests.h"

namespace {

QImage priCardImage() {
  QImage image(600, 450, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  // QImage keeps its resolution in dots per metre: 96 dots per inch / 0.0254 gives 3779.5, rounded
  // to 3780, so 600 by 450 pixels stand for about 6.25 by 4.69 inches.
  const int nDotsPerMetre = qRound(96 / 0.0254);
  image.setDotsPerMeterX(nDotsPerMetre);
  image.setDotsPerMeterY(nDotsPerMetre);
  return image;
}

void priPrintToFile(QtCardPrinter& printer, const QString& fileName) {
  printer.pubPrinter().setOutputFormat(QPrinter::PdfFormat);
  printer.pubPrinter().setOutputFileName(fileName);
}

// Answers the next modal dialog as the user would, once it is up.
void priAnswerDialog(bool tfAccept) {
  // The zero timer fires only once an event loop runs, so this must be called before tfPrintSetup
  // blocks; the dialog's own loop then delivers the answer. With no modal dialog up, nothing is
  // answered.
  QTimer::singleShot(0, [tfAccept] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    if (tfAccept) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
}

// A file that cannot be opened counts as no PDF, so one expected value serves both the return
// value and the file on disk.
bool pritfIsPdf(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

}  // namespace

class TestCardPrinter : public QObject {
  Q_OBJECT

 private slots:
  void printsImageOrReportsFailure_data();
  void printsImageOrReportsFailure();
  void cancelledSetupKeepsPrinter();
  void acceptedSetupIsWherePrintGoes();
};

void TestCardPrinter::printsImageOrReportsFailure_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<bool>("tfPrinted");
  QTest::newRow("writable folder") << "" << true;
  // The test never creates this folder inside its temporary directory, so the output file cannot
  // be opened.
  QTest::newRow("missing folder") << "missing/" << false;
}

void TestCardPrinter::printsImageOrReportsFailure() {
  QFETCH(QString, folder);
  QFETCH(bool, tfPrinted);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString fileName = dir.filePath(folder + "card.pdf");
  QtCardPrinter printer;
  priPrintToFile(printer, fileName);

  QCOMPARE(printer.tfPrintImage(priCardImage()), tfPrinted);
  QCOMPARE(pritfIsPdf(fileName), tfPrinted);
}

void TestCardPrinter::cancelledSetupKeepsPrinter() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QtCardPrinter printer;
  priPrintToFile(printer, dir.filePath("card.pdf"));
  // The address is kept because a cancelled setup must leave the same printer object in place, not
  // an equal replacement.
  QPrinter* before = &printer.pubPrinter();

  priAnswerDialog(false);
  QVERIFY(!printer.tfPrintSetup(nullptr));

  QCOMPARE(&printer.pubPrinter(), before);
  QCOMPARE(printer.pubPrinter().outputFormat(), QPrinter::PdfFormat);
  QCOMPARE(printer.pubPrinter().outputFileName(), dir.filePath("card.pdf"));
}

void TestCardPrinter::acceptedSetupIsWherePrintGoes() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QtCardPrinter printer;
  priPrintToFile(printer, dir.filePath("card.pdf"));
  // Landscape differs from the portrait default, so finding it after the dialog shows that
  // accepting did not reset the page layout.
  printer.pubPrinter().setPageOrientation(QPageLayout::Landscape);

  priAnswerDialog(true);
  QVERIFY(printer.tfPrintSetup(nullptr));

  QCOMPARE(printer.pubPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  QVERIFY(printer.tfPrintImage(priCardImage()));
  QVERIFY(pritfIsPdf(dir.filePath("card.pdf")));
}

int runCardPrinterTests(int argc, char** argv) {
  TestCardPrinter test;
  // Nonzero when a test failed; main.cpp ORs the results of the test classes into its exit status.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_CardPrinter.moc"
