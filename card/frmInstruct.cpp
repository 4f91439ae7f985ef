#include "card/frmInstruct.h"

#include <QLabel>
#include <QPushButton>

#include "card/modCardLayout.h"

namespace {

void priAddLabel(QDialog* window) {
  auto* label = new QLabel(window);
  label->setObjectName("lblInstruct");
  label->setFont(cardlayout_Font(9.75));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label->setWordWrap(true);
  cardlayout_Place(label, 300, 300, 4875, 3255);
}

// OK is both the default and the cancel button: Enter and Esc close the window too,
// Esc through the dialog's own reject.
void priAddOkButton(QDialog* window) {
  auto* button = new QPushButton("OK", window);
  button->setObjectName("cmdOK");
  button->setDefault(true);
  cardlayout_Place(button, 1920, 3840, 1395, 375);
  QObject::connect(button, &QPushButton::clicked, window, &QDialog::accept);
}

// A face other than MS Sans Serif may run wider; the text then gets a smaller size
// rather than losing its last lines.
void priFitText(QLabel* label) {
  QFont font = label->font();
  while (label->heightForWidth(label->width()) > label->height() && font.pointSizeF() > 6.0) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
  }
}

}  // namespace

frmInstruct::frmInstruct(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmInstruct");
  setFont(cardlayout_Font(8.25));
  cardlayout_FixClientSize(this, 5475, 4470);
  priAddLabel(this);
  priAddOkButton(this);
}

void frmInstruct::pubSetText(const std::string& sCaption, const std::string& sText) {
  setWindowTitle(QString::fromStdString(sCaption));
  auto* label = findChild<QLabel*>("lblInstruct");
  label->setText(QString::fromStdString(sText));
  priFitText(label);
}
