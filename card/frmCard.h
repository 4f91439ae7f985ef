#pragma once
// The registration card: nine fields the user fills in, printed as the window's image
// on the printer chosen in Print Setup. What is typed is kept nowhere else.

#include <QDate>
#include <QWidget>
#include <array>

class CardPrinter;
class QPushButton;

class frmCard : public QWidget {
  Q_OBJECT

 public:
  // today is the date the card carries.
  frmCard(CardPrinter& printer, QDate today, QWidget* parent = nullptr);
  // Centres and shows the card, then the welcome window modally over it; returns once
  // the user has closed the welcome window.
  void pubStart();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void priBuildFrame(QDate today);
  void priBuildButtons();
  void priCaretsToStart();
  void priShowButtons(bool tfVisible);
  void priPrint();
  void priPrintSetup();

  CardPrinter& m_printer;
  std::array<QWidget*, 9> m_fields{};
  std::array<QPushButton*, 3> m_buttons{};
};
