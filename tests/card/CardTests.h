#pragma once
// The card's test classes, run one after another by main.cpp in one application.

#include <QImage>
#include <functional>
#include <stdexcept>

#include "card/CardPrinter.h"

int runFrmCardTests(int argc, char** argv);
int runCardPrinterTests(int argc, char** argv);
int runCardLayoutTests(int argc, char** argv);

// Records what the card hands to the printer; onCall runs inside either call, while the
// card is in the state it prints or opens the setup in.
class FakeCardPrinter final : public CardPrinter {
 public:
  enum class Outcome { Printed, Failed, Threw };

  bool tfPrintImage(const QImage& image) override {
    ++nPrints;
    printed = image;
    if (onCall) onCall();
    if (outcome == Outcome::Threw) throw std::runtime_error("printer gone");
    return outcome == Outcome::Printed;
  }
  bool tfPrintSetup(QWidget*) override {
    ++nSetups;
    if (onCall) onCall();
    return false;
  }

  Outcome outcome = Outcome::Printed;
  std::function<void()> onCall;
  QImage printed;
  int nPrints = 0;
  int nSetups = 0;
};
