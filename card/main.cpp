// zinthcard: shows the registration card with its welcome window; the program ends when
// the card is closed.

#include <QApplication>
#include <QDate>

#include "card/CardPrinter.h"
#include "card/frmCard.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QtCardPrinter printer;
  frmCard card(printer, QDate::currentDate());
  card.pubStart();
  return QApplication::exec();
}
