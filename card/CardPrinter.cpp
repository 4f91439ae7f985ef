#include "card/CardPrinter.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

constexpr double nMetresPerInch = 0.0254;

// The image's size on paper: its physical size, shrunk to the printable area if larger.
QRect priTargetRect(const QImage& image, QPrinter& printer) {
  const double imageDpi = image.dotsPerMeterX() * nMetresPerInch;
  const double scale = imageDpi > 0 ? printer.resolution() / imageDpi : 1.0;
  QSizeF size = QSizeF(image.size()) * scale;
  const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
  if (size.width() > page.width() || size.height() > page.height()) {
    size.scale(page, Qt::KeepAspectRatio);
  }
  return QRect(QPoint(0, 0), size.toSize());
}

// The dialog works on a copy, so a cancelled setup cannot touch the printer in use.
void priCopySettings(const QPrinter& from, QPrinter& to) {
  if (!from.printerName().isEmpty()) to.setPrinterName(from.printerName());
  if (!from.outputFileName().isEmpty()) to.setOutputFileName(from.outputFileName());
  to.setOutputFormat(from.outputFormat());
  to.setPageLayout(from.pageLayout());
  to.setColorMode(from.colorMode());
  to.setDuplex(from.duplex());
  to.setCopyCount(from.copyCount());
  to.setDocName(from.docName());
}

// The dialog only chooses the printer, so its accept button must not promise to print.
void priLabelAsSetup(QPrintDialog& dialog) {
  dialog.setWindowTitle("Print Setup");
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  QPushButton* ok = buttons == nullptr ? nullptr : buttons->button(QDialogButtonBox::Ok);
  if (ok != nullptr) ok->setText("OK");
}

}  // namespace

QtCardPrinter::QtCardPrinter() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  m_printer->setDocName("Registration Card");
}

QtCardPrinter::~QtCardPrinter() = default;

bool QtCardPrinter::tfPrintImage(const QImage& image) {
  QPainter painter;
  if (!painter.begin(m_printer.get())) return false;
  painter.drawImage(priTargetRect(image, *m_printer), image);
  return painter.end();
}

bool QtCardPrinter::tfPrintSetup(QWidget* parent) {
  auto candidate = std::make_unique<QPrinter>(QPrinter::HighResolution);
  priCopySettings(*m_printer, *candidate);
  QPrintDialog dialog(candidate.get(), parent);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  priLabelAsSetup(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  m_printer = std::move(candidate);
  return true;
}

QPrinter& QtCardPrinter::pubPrinter() {
  return *m_printer;
}
