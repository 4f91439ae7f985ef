// Runs the card's window tests without a display unless one is asked for.

#include <QApplication>

#include "CardTests.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Closing a card under test must not end the test run.
  QApplication::setQuitOnLastWindowClosed(false);
  int status = runFrmCardTests(argc, argv);
  status |= runCardPrinterTests(argc, argv);
  status |= runCardLayoutTests(argc, argv);
  return status;
}
