#pragma once
// Where the card goes when the user prints it: the printer chosen in Print Setup in the
// program, a recording stand-in in tests.

#include <QImage>
#include <memory>

class QPrinter;
class QWidget;

class CardPrinter {
 public:
  virtual ~CardPrinter() = default;
  // Prints the image as one page at its own physical size; false when printing failed.
  virtual bool tfPrintImage(const QImage& image) = 0;
  // Lets the user choose the printer that tfPrintImage uses; false when cancelled, and
  // then the printer in use stays as it was.
  virtual bool tfPrintSetup(QWidget* parent) = 0;
};

// The system's printers through Qt's print support.
class QtCardPrinter final : public CardPrinter {
 public:
  QtCardPrinter();
  ~QtCardPrinter() override;
  bool tfPrintImage(const QImage& image) override;
  bool tfPrintSetup(QWidget* parent) override;
  // The printer in use, for callers that direct the output elsewhere (a PDF file).
  [[nodiscard]] QPrinter& pubPrinter();

 private:
  std::unique_ptr<QPrinter> m_printer;
};
