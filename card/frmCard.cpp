#include "card/frmCard.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <exception>
#include <string>
#include <string_view>

#include "card/CardMaker.h"
#include "card/CardPrinter.h"
#include "card/frmInstruct.h"
#include "card/modCardLayout.h"

namespace {

struct FieldDesign {
  const char* sLabel;
  int nLabelLeft, nLabelTop;
  int nLeft, nTop, nWidth, nHeight;
  bool tfMultiLine;
};

// Positions inside the frame, in twips.
constexpr std::array<FieldDesign, 9> kFields{{
    {"Name:", 180, 660, 180, 900, 3375, 360, false},
    {"Company:", 180, 1320, 180, 1560, 4335, 360, false},
    {"Address:", 180, 1980, 180, 2220, 4335, 1395, true},
    {"Country:", 180, 3660, 180, 3900, 4335, 360, false},
    {"Phone:", 3660, 660, 3660, 900, 2355, 360, false},
    {"Fax:", 6120, 660, 6120, 900, 2355, 360, false},
    {"Purchased From:", 4620, 1320, 4620, 1560, 3855, 360, false},
    {"Comments / Wish Lists:", 4620, 1980, 4620, 2220, 3855, 2715, true},
    {"Email:", 180, 4320, 180, 4560, 4335, 360, false},
}};

struct ButtonDesign {
  const char* sName;
  const char* sText;
  int nTop;
};

constexpr std::array<ButtonDesign, 3> kButtons{{
    {"cmdPrint", "&Print", 120},
    {"cmdPrintSetup", "P&rint Setup...", 540},
    {"cmdClose", "&Close", 960},
}};

std::string priS(std::string_view sText) {
  return std::string(sText);
}
QString priQ(const std::string& sText) {
  return QString::fromStdString(sText);
}

std::string prisCaption() {
  using namespace cardmaker;
  return priS(sProductName) + " " + priS(sVersion) + ", " + priS(sEdition) + " - " +
         priS(sAppTitle);
}

std::string prisAddress() {
  using namespace cardmaker;
  return "Mail to:\n\n" + priS(sCompanyName) + "\n" + priS(sStreet) + "\n" + priS(sCityPostal) +
         "\n" + priS(sCountry);
}

std::string prisFax() {
  return "Fax to:\n\n" + priS(cardmaker::sFaxNumber);
}

// The user's own short date, with the year in full so the card cannot be misread.
std::string prisDate(QDate today) {
  const QLocale locale;
  QString format = locale.dateFormat(QLocale::ShortFormat);
  if (!format.contains("yyyy")) format.replace("yy", "yyyy");
  return "Date: " + locale.toString(today, format).toStdString();
}

std::string prisWelcome() {
  const std::string sCompany = priS(cardmaker::sCompanyName);
  return "Please take a few moments to fill-out the following Registration Card.  "
         "Registering your software establishes you as a customer of " +
         sCompany +
         ", and entitles you to technical support, news about upcoming products, and "
         "other privileges.\n\n"
         "After completing the form, you can send it to us in one of two ways: print the "
         "card on paper and mail it to us, or print to your fax software's \"printer\" and "
         "send the card to us directly.\n\n"
         "Thank you for choosing " +
         sCompany + ".  We look forward to serving you.";
}

QLabel* priAddLabel(QWidget* parent, const QString& name, const std::string& sText, double points) {
  auto* label = new QLabel(priQ(sText), parent);
  label->setObjectName(name);
  label->setFont(cardlayout_Font(points));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QWidget* priNewField(QWidget* parent, bool tfMultiLine) {
  if (!tfMultiLine) return new QLineEdit(parent);
  auto* text = new QPlainTextEdit(parent);
  // Tab moves on to the next field, as in the one-line fields.
  text->setTabChangesFocus(true);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return text;
}

// Label1(i) and txtReg(i) inside the frame.
QWidget* priAddField(QWidget* frame, std::size_t i) {
  const FieldDesign& design = kFields[i];
  QLabel* label = priAddLabel(frame, QString("Label1_%1").arg(i), design.sLabel, 9.75);
  label->move(cardlayout_nPixels(design.nLabelLeft), cardlayout_nPixels(design.nLabelTop));
  label->adjustSize();
  QWidget* field = priNewField(frame, design.tfMultiLine);
  field->setObjectName(QString("txtReg_%1").arg(i));
  // What the user types is plain text; only the card's own labels are bold.
  QFont font = cardlayout_Font(9.75);
  font.setBold(false);
  field->setFont(font);
  cardlayout_Place(field, design.nLeft, design.nTop, design.nWidth, design.nHeight);
  return field;
}

// The product icon and where to send the card.
void priAddHeader(QWidget* card) {
  auto* image = new QLabel(card);
  image->setObjectName("Image1");
  image->setPixmap(cardlayout_ProductIcon(cardlayout_nPixels(480)));
  cardlayout_Place(image, 600, 540, 480, 480);
  cardlayout_Place(priAddLabel(card, "lblAddress", prisAddress(), 8.25), 1740, 120, 2295, 1215);
  cardlayout_Place(priAddLabel(card, "lblFax", prisFax(), 8.25), 4380, 120, 2295, 1215);
}

// Drops any selection and scrolls the field back to its first character.
void priCaretToStart(QWidget* field) {
  if (auto* line = qobject_cast<QLineEdit*>(field)) {
    line->deselect();
    line->setCursorPosition(0);
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
    // Moving the caret scrolls it into view, so the field shows its first line again.
    text->moveCursor(QTextCursor::Start);
  }
}

// The window's image at its physical size on screen, so that it prints at that size.
QImage priWindowImage(QWidget* window) {
  QImage image = window->grab().toImage();
  // A card grown with a larger font still prints at the design's size.
  const int nDotsPerMetre =
      qRound(cardlayout_nDpi() * image.devicePixelRatio() * cardlayout_nFontScale() / 0.0254);
  image.setDotsPerMeterX(nDotsPerMetre);
  image.setDotsPerMeterY(nDotsPerMetre);
  return image;
}

}  // namespace

frmCard::frmCard(CardPrinter& printer, QDate today, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_printer(printer) {
  setObjectName("frmCard");
  QFont font = cardlayout_Font(8.25);
  font.setBold(true);
  setFont(font);
  setWindowIcon(QIcon(cardlayout_ProductIcon(32)));
  setWindowTitle(priQ(prisCaption()));
  cardlayout_FixClientSize(this, 8895, 6675);
  // The fields come first so that they also come first in the tab order.
  priBuildFrame(today);
  priAddHeader(this);
  priBuildButtons();
}

void frmCard::priBuildFrame(QDate today) {
  auto* frame = new QGroupBox(priQ(prisCaption()), this);
  frame->setObjectName("fraReg");
  frame->setFont(cardlayout_Font(13.5));
  cardlayout_Place(frame, 120, 1440, 8655, 5115);
  QLabel* date = priAddLabel(frame, "lblDate", prisDate(today), 9.75);
  date->setAlignment(Qt::AlignRight | Qt::AlignTop);
  cardlayout_Place(date, 3660, 360, 4815, 315);
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    m_fields[i] = priAddField(frame, i);
    m_fields[i]->installEventFilter(this);
  }
}

void frmCard::priBuildButtons() {
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = new QPushButton(kButtons[i].sText, this);
    button->setObjectName(kButtons[i].sName);
    cardlayout_Place(button, 7080, kButtons[i].nTop, 1695, 375);
    m_buttons[i] = button;
  }
  connect(m_buttons[0], &QPushButton::clicked, this, &frmCard::priPrint);
  connect(m_buttons[1], &QPushButton::clicked, this, &frmCard::priPrintSetup);
  connect(m_buttons[2], &QPushButton::clicked, this, &QWidget::close);
}

void frmCard::pubStart() {
  QCoreApplication::setApplicationName(priQ(priS(cardmaker::sAppTitle)));
  cardlayout_CentreOnScreen(this);
  show();
  frmInstruct instruct(this);
  instruct.pubSetText("Welcome to " + priS(cardmaker::sCompanyName), prisWelcome());
  cardlayout_CentreOnScreen(&instruct);
  instruct.exec();
}

bool frmCard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a field's context menu does not leave the
    // field; moving the caret then would lose the selection the menu acts on.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      priCaretToStart(static_cast<QWidget*>(watched));
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmCard::priCaretsToStart() {
  for (QWidget* field : m_fields) priCaretToStart(field);
}

void frmCard::priShowButtons(bool tfVisible) {
  for (QPushButton* button : m_buttons) button->setVisible(tfVisible);
}

void frmCard::priPrint() {
  priShowButtons(false);
  const auto showAgain = qScopeGuard([this] { priShowButtons(true); });
  priCaretsToStart();
  try {
    // A failed print leaves the card as it was; there is nothing else to undo.
    m_printer.tfPrintImage(priWindowImage(this));
  } catch (const std::exception&) {
  }
}

void frmCard::priPrintSetup() {
  priCaretsToStart();
  try {
    m_printer.tfPrintSetup(this);
  } catch (const std::exception&) {
  }
}
