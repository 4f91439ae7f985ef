#pragma once
// The welcome window shown over the card at start: it explains what the card is for.

#include <QDialog>
#include <string>

class frmInstruct : public QDialog {
  Q_OBJECT

 public:
  explicit frmInstruct(QWidget* parent = nullptr);
  void pubSetText(const std::string& sCaption, const std::string& sText);
};
