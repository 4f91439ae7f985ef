// zinthcard_screenshot: writes pictures of the card for review without a display:
//   zinthcard_screenshot card.png [printed.png [welcome.png]]
// card.png is the window with sample entries as the user sees it, printed.png the image
// that Print sends to the printer, welcome.png the welcome window.

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "card/CardPrinter.h"
#include "card/frmCard.h"

namespace {

class ImageFilePrinter final : public CardPrinter {
 public:
  explicit ImageFilePrinter(QString fileName) : m_fileName(std::move(fileName)) {}
  bool tfPrintImage(const QImage& image) override {
    return m_fileName.isEmpty() || image.save(m_fileName, "PNG");
  }
  bool tfPrintSetup(QWidget*) override { return false; }

 private:
  QString m_fileName;
};

void priFillSample(frmCard& card) {
  const char* samples[] = {"Ada Whitfield",
                           "Whitfield Data Systems Ltd.",
                           "12 Orchard Street\nSuite 4\nHollowmere HM3 7QT",
                           "United Kingdom",
                           "+44 20 7946 0958",
                           "+44 20 7946 0959",
                           "Brightline Software Store, Hollowmere",
                           "Please add a command-line switch that lists the procedures "
                           "a template would touch, without changing anything.",
                           "ada.whitfield@example.co.uk"};
  for (int i = 0; i < 9; ++i) {
    QWidget* field = card.findChild<QWidget*>(QString("txtReg_%1").arg(i));
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
      line->setText(samples[i]);
      // As after the user has left the field.
      line->setCursorPosition(0);
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) text->setPlainText(samples[i]);
  }
}

// Saves the welcome window once it is up, then closes it as OK would.
void priCaptureWelcome(const QString& fileName) {
  QTimer::singleShot(0, [fileName] {
    auto* welcome = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (welcome == nullptr) return;
    if (!fileName.isEmpty()) welcome->grab().save(fileName, "PNG");
    welcome->accept();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() < 2) {
    std::fputs("usage: zinthcard_screenshot card.png [printed.png [welcome.png]]\n", stderr);
    return 64;
  }
  ImageFilePrinter printer(args.value(2));
  frmCard card(printer, QDate::currentDate());
  priCaptureWelcome(args.value(3));
  card.pubStart();
  priFillSample(card);
  if (!card.grab().save(args[1], "PNG")) return 1;
  card.findChild<QPushButton*>("cmdPrint")->click();
  return 0;
}
