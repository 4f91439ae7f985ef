/*
 * Shows runtime errors in a modal window with the error text, a choice of buttons, the procedure
 * stack and a list of errors that follow while it is open. priShowError is the entry, installed by
 * rigerr_InstallErrorWindow: the first error opens the window through priShowFirst, later ones
 * become cascade lines in it. What to show comes from rigerr_State, and the pressed button and the
 * annotated text go back there. The pub methods run in a set order, since the height depends on
 * the texts and buttons, and the position on the height.
 */
#include "wizard/frmRigErr.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Text.h"
#include "platform/Ui.h"
#include "platform/VbError.h"
#include "rigerr/modRigErr.h"
#include "wizard/DesignUnits.h"
#include "wizard/WinAnsi.h"

namespace {

// The layout in twips. The lists and buttons keep as much room from the right edge as
// the buttons have from the top.
constexpr int kClientWidth = 7395;
constexpr int kStackHeaderTop = 1800;
constexpr int kCascadeHeaderTop = 3840;
constexpr int kListLeft = 1380;
// 1380 + 5835 = 7215 leaves 180 of the 7395 at the right; the buttons also end at 5880 + 1335 =
// 7215, and the first starts 180 from the top.
constexpr int kListWidth = 5835;
// Room between the error, its buttons and the stack area below them.
constexpr int kAreaGap = 285;
// Pixels between a list header's titles and its edges.
constexpr int kHeaderMargin = 4;
constexpr int kListItemData = Qt::UserRole;
// Stored with the origin and trap lines of the stack, so that priFixSelection knows which ones to
// keep selected.
constexpr int kMarked = -1;

// True from before the window is created until after it is deleted. An error raised in between
// must not open a second window.
bool tfShowing = false;
// Becomes null by itself when the window is destroyed, so priShowError can test it before adding a
// cascade line.
QPointer<frmRigErr> errorWindow;

// List lines with tab stops at fixed pixel positions, each as wide as its text, so the
// list scrolls sideways only when a line is longer than the list is wide.
class TabbedDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void pubSet(const QList<qreal>& tabs) { m_tabs = tabs; }

  // The style draws the background and the selection with an empty text, then the text is drawn on
  // top with the tab stops. Leaving opt.text in place would draw it twice, the first time without
  // the stops.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const bool tfSelected = (opt.state & QStyle::State_Selected) != 0;
    painter->setPen(opt.palette.color(tfSelected ? QPalette::HighlightedText : QPalette::Text));
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTabArray(m_tabs);
    painter->drawText(QRectF(opt.rect.adjusted(2, 0, -2, 0)), text, textOption);
  }

  // The width is that of the last stop used plus the text behind it. With stops at 38 and 75, a
  // line with two tabs and a last column of 40 pixels gives 75 + 40 + 6 = 121. Text before the
  // last tab is not measured, so the stops must be wide enough for it; without stops the whole
  // line is measured.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const qsizetype nTabs = std::min<qsizetype>(text.count('\t'), m_tabs.size());
    const qreal start = nTabs > 0 ? m_tabs[nTabs - 1] : 0;
    const QString last = text.section('\t', static_cast<int>(nTabs));
    // The 6 covers the 2 pixels that paint() leaves free on each side, and 2 to spare.
    const int nWidth = qCeil(start + option.fontMetrics.horizontalAdvance(last)) + 6;
    return {nWidth, size.height()};
  }

 private:
  QList<qreal> m_tabs;
};

// Dialog units across, in pixels of the widget's font.
qreal prinDialogUnitsX(const QWidget& widget, int nUnits) {
  const QFontMetricsF metrics(widget.font());
  const qreal base =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
  return nUnits * base / 4;
}

// Texts carry CR LF while Qt's widgets break lines at LF alone; priAnnotate turns them back when
// it stores an edited text.
QString priShown(const std::string& sText) {
  return winansi_ToQString(sText).replace("\r\n", "\n");
}

QFont priFont(bool tfBold) {
  QFont font;
  font.setPointSizeF(8.25);
  font.setBold(tfBold);
  return font;
}

QLabel* priLabel(QWidget* parent, const char* sName, const QString& text, QRect where,
                 bool tfBoldRight) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(sName);
  label->setGeometry(where);
  label->setFont(priFont(tfBoldRight));
  label->setAlignment(tfBoldRight ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// The column titles of a list: a list header standing on the list's top edge, its
// sections as wide as the list's tab stops.
QHeaderView* priHeader(QWidget* parent, const char* sName, const QListWidget& list) {
  auto* header = new QHeaderView(Qt::Horizontal, parent);
  header->setObjectName(sName);
  // The model starts without columns; priSetHeaderText adds them and relies on this type for its
  // cast. The header as parent frees it.
  header->setModel(new QStandardItemModel(0, 0, header));
  header->setFont(priFont(false));
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  // The last column has no tab stop of its own, so its section takes whatever width is left.
  header->setStretchLastSection(true);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const int nHeight = QFontMetrics(header->font()).height() + 2 * kHeaderMargin;
  // The header ends where the list begins, so a taller font moves its top up. The list must have
  // its final geometry before this call.
  header->setGeometry(list.x(), list.y() - nHeight, list.width(), nHeight);
  return header;
}

// The tab stops, each moved right where needed so that every column is at least as wide
// as its title.
QList<qreal> priFitTabs(const QHeaderView& header, const QStringList& titles,
                        const QList<qreal>& tabs) {
  const QFontMetricsF metrics(header.font());
  QList<qreal> fitted;
  qreal left = 0;
  for (int i = 0; i < tabs.size(); ++i) {
    const qreal title = i < titles.size() ? metrics.horizontalAdvance(titles[i]) : 0;
    // With stops 33 and 75 and titles 30 and 22 pixels wide, the first becomes max(33, 0 + 30 + 8)
    // = 38 and the second max(75, 38 + 22 + 8) = 75. A stop pushed right also pushes the ones
    // after it when they get too close.
    left = std::max(tabs[i], left + title + 2 * kHeaderMargin);
    fitted << left;
  }
  return fitted;
}

// "Origin", TAB, "Trap", ... : one section a column, the tab stops as section edges.
void priSetHeaderText(QHeaderView* header, const QString& text, const QList<qreal>& tabs) {
  auto* model = static_cast<QStandardItemModel*>(header->model());
  const QStringList titles = text.split('\t');
  model->setColumnCount(static_cast<int>(titles.size()));
  for (int i = 0; i < titles.size(); ++i) model->setHeaderData(i, Qt::Horizontal, titles[i]);
  qreal left = 0;
  for (int i = 0; i < tabs.size() && i + 1 < titles.size(); ++i) {
    // Stops are positions but sections want widths: stops 38 and 75 give sections of 38 and 75 -
    // 38 = 37. The last title is left to the stretched section.
    header->resizeSection(i, qRound(tabs[i] - left));
    left = tabs[i];
  }
}

// A failing step is told as an internal error; the showing goes on with the next step.
void priStep(const std::string& sModule, const std::string& sProc,
             const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    const vb::VbError err = vb::fromCurrentException();
    // Passes on both the failure of the step and the error that was being shown, so that the
    // original one is not lost.
    ShowInternalError(err.number(), err.description(), "ShowError", rigerr_State.nErrNumber,
                      rigerr_State.sErrText, sModule, sProc);
  }
}

void priShowFirst(const std::string& sModule, const std::string& sProc) {
  // Set before anything else, so that an error raised while the window is being built does not
  // start another showing.
  tfShowing = true;
  auto step = [&](const std::function<void()>& fn) { priStep(sModule, sProc, fn); };
  step([] {
    platform::beep();
    errorWindow = new frmRigErr;
  });
  // Null when creating the window failed; the steps are then skipped, and only the flag is reset.
  frmRigErr* window = errorWindow;
  if (window != nullptr) {
    // The height follows the error's text and buttons, so they are set first.
    step([&] { window->pubSetCaption(); });
    step([&] { window->pubSetError(); });
    step([&] { window->pubSetButtons(); });
    step([&] { window->pubCutHeight(); });
    step([&] { window->pubCentre(); });
    // Comes before the header step, whose priSetTabs lays the list's lines out again with the
    // fitted stops.
    step([&] { window->pubFillStack(sModule, sProc); });
    step([&] { window->pubSetStackHeader(); });
    // A wait cursor set by the running job would otherwise stay over the window. The restore below
    // is always reached, because priStep catches what exec() throws.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    step([&] { (void)window->exec(); });
    QApplication::restoreOverrideCursor();
    delete errorWindow.data();
  }
  tfShowing = false;
}

// Without a QApplication no widget can exist, so a beep is all there is. If a showing is under way
// but its window does not exist, nothing is shown.
void priShowError(const std::string& sModule, const std::string& sProc) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    platform::beep();
  } else if (!tfShowing) {
    priShowFirst(sModule, sProc);
  } else if (!errorWindow.isNull()) {
    priStep(sModule, sProc, [&] {
      errorWindow->pubAddCascade(rigerr_State.nErrNumber, StackEntry(sModule, sProc));
    });
  }
}

}  // namespace

// Splits up to three captions at the bars; a leading # disables a button. "&Retry|#&Skip|&Quit"
// gives three visible buttons with the second one disabled. An empty spec means a single "&Close".
RigErrButtons rigerr_ParseButtons(const std::string& sSpec) {
  RigErrButtons buttons;
  const std::string sCaptions = sSpec.empty() ? std::string("&Close") : sSpec;
  const auto nBar1 = sCaptions.find('|');
  if (nBar1 == std::string::npos) {
    buttons.captions[0] = sCaptions;
  } else {
    // With a choice of buttons, none of them is preset for Enter and Esc.
    buttons.tfDefaultCancel = false;
    buttons.captions[0] = sCaptions.substr(0, nBar1);
    buttons.visible[1] = true;
    const auto nBar2 = sCaptions.find('|', nBar1 + 1);
    // Without a second bar nBar2 is npos, the length becomes huge and substr stops at the end of
    // the string.
    buttons.captions[1] = sCaptions.substr(nBar1 + 1, nBar2 - (nBar1 + 1));
    if (nBar2 != std::string::npos) {
      buttons.visible[2] = true;
      // The third caption takes the whole rest, further bars included.
      buttons.captions[2] = sCaptions.substr(nBar2 + 1);
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (!buttons.captions[i].empty() && buttons.captions[i][0] == '#') {
      buttons.captions[i].erase(0, 1);
      buttons.enabled[i] = false;
    }
  }
  // A window whose every button is disabled could never be closed.
  const bool tfAnyEnabled = buttons.enabled[0] || (buttons.visible[1] && buttons.enabled[1]) ||
                            (buttons.visible[2] && buttons.enabled[2]);
  if (!tfAnyEnabled) buttons.enabled[0] = true;
  return buttons;
}

void rigerr_InstallErrorWindow() {
  (void)rigerr_SetShowError(&priShowError);
}

// Builds the full layout with both list areas; pubCutHeight later shortens the window. The title
// bar has no close button, so the window is left through its buttons or Esc.
frmRigErr::frmRigErr(QWidget* parent) : QDialog(parent) {
  setObjectName("frmRigErr");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(priFont(true));
  setFixedSize(designunits_nPixelsX(kClientWidth), designunits_nPixelsY(5295));
  priBuildError();
  priBuildButtons();
  m_stack = priBuildList("lstStack", kStackHeaderTop, 1425, "Procedure", "Stack");
  // priBuildList returns only the list, so its header is fetched by the object name formed there:
  // "txt" plus the list's name without its prefix.
  m_stackHeader = findChild<QHeaderView*>("txtStack");
  // Origin and trap are two lines that can both be selected at once, which single selection would
  // not allow.
  m_stack->setSelectionMode(QAbstractItemView::MultiSelection);
  connect(m_stack, &QListWidget::itemSelectionChanged, this,
          [this] { priFixSelection(m_stack, m_tfInStackClick, true); });
  m_cascade = priBuildList("lstCascade", kCascadeHeaderTop, 840, "Cascaded", "Errors");
  m_cascadeHeader = findChild<QHeaderView*>("txtCascade");
  connect(m_cascade, &QListWidget::itemSelectionChanged, this,
          [this] { priFixSelection(m_cascade, m_tfInCascadeClick, false); });
}

void frmRigErr::priBuildError() {
  (void)priLabel(this, "lblError", "Error:", designunits_Rect(60, 180, 1260, 195), true);
  m_err = priLabel(this, "lblErr", QString(), designunits_Rect(1380, 180, 1035, 195), false);
  (void)priLabel(this, "lblExplanation", "Explanation:", designunits_Rect(60, 480, 1260, 195),
                 true);
  m_errMsg = priLabel(this, "lblErrMsg", QString(), designunits_Rect(1380, 480, 4335, 1035), false);
  m_errMsg->setWordWrap(true);
  m_annotate = new QPushButton("Annotate", this);
  m_annotate->setObjectName("cmdAnnotate");
  m_annotate->setGeometry(designunits_Rect(330, 1200, 855, 315));
  m_annotate->setFont(priFont(false));
  m_annotate->setAutoDefault(false);
  connect(m_annotate, &QPushButton::clicked, this, &frmRigErr::priAnnotate);
  m_annotateText = new QPlainTextEdit(this);
  m_annotateText->setObjectName("txtAnnotate");
  m_annotateText->setGeometry(designunits_Rect(330, 1560, 855, 285));
  m_annotateText->setFont(priFont(false));
  m_annotateText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The box only appears while annotating; priAnnotate then lays it over the error text.
  m_annotateText->hide();
}

void frmRigErr::priBuildButtons() {
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString("cmdButton_%1").arg(i));
    // The tops are 180, 660 and 1140, so the third button ends at 1515, above the stack area at
    // 1800.
    button->setGeometry(designunits_Rect(5880, 180 + 480 * i, 1335, 375));
    button->setFont(priFont(false));
    connect(button, &QPushButton::clicked, this, [this, i] { priButtonPressed(i); });
    m_buttons[static_cast<std::size_t>(i)] = button;
  }
}

QListWidget* frmRigErr::priBuildList(const char* sName, int nTop, int nHeight, const char* sLabel1,
                                     const char* sLabel2) {
  const int nListTop = nTop + 240;
  // Relies on a prefix of exactly three characters; the rest names the two labels and the header.
  const QString name(sName + 3);  // "lstStack" -> "Stack"
  (void)priLabel(this, ("lbl" + name + "1").toLatin1().constData(), sLabel1,
                 designunits_Rect(60, nListTop, 1260, 195), true);
  (void)priLabel(this, ("lbl" + name + "2").toLatin1().constData(), sLabel2,
                 designunits_Rect(60, nListTop + 180, 1260, 195), true);
  auto* list = new QListWidget(this);
  list->setObjectName(sName);
  list->setGeometry(designunits_Rect(kListLeft, nListTop, kListWidth, nHeight));
  list->setFont(priFont(false));
  list->setItemDelegate(new TabbedDelegate(list));
  // Lets eventFilter see when the list gets the focus.
  list->installEventFilter(this);
  const QString sHeaderName = "txt" + name;
  (void)priHeader(this, sHeaderName.toLatin1().constData(), *list);
  return list;
}

// The window ends where the first hidden area begins: at the stack header when the stack is
// hidden, otherwise at the cascade header. Call it after the areas have moved.
int frmRigErr::prinClientHeightCut() const {
  return (rigerr_State.tfHideStack ? m_stackHeader : m_cascadeHeader)->y();
}

// The stack and cascade areas move up to just below the error's text and buttons, so a
// short error leaves no empty band; then the window ends at the area that stays hidden.
void frmRigErr::pubCutHeight() {
  // A long error keeps at most the room it has in the full layout.
  const int nGap = designunits_nPixelsY(kAreaGap);
  int nBottom = std::min(m_errMsg->y() + m_errMsg->heightForWidth(m_errMsg->width()),
                         m_stackHeader->y() - nGap);
  for (QPushButton* button : m_buttons) {
    // isHidden() is asked and not isVisible(), which is false for each child as long as the window
    // itself is not shown. The + 1 is there because QRect::bottom() is the last pixel inside.
    if (!button->isHidden()) nBottom = std::max(nBottom, button->geometry().bottom() + 1);
  }
  if (!m_annotate->isHidden()) nBottom = std::max(nBottom, m_annotate->geometry().bottom() + 1);
  m_errMsg->setFixedHeight(nBottom - m_errMsg->y());
  const int nLift = m_stackHeader->y() - (nBottom + nGap);
  if (nLift > 0) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The header is one of the children, so the limit drops once it has moved. That works
      // because the widgets above it were created earlier and are passed first; keep that order
      // when adding widgets.
      if (child->y() >= m_stackHeader->y()) child->move(child->x(), child->y() - nLift);
    }
  }
  setFixedHeight(prinClientHeightCut());
}

void frmRigErr::pubCentre() {
  const QRect screen = designunits_ScreenRect();
  // The size with the frame around it, so that the whole window is centred and not just its
  // contents.
  const QSize frame = frameGeometry().size() - geometry().size() + size();
  move(screen.x() + (screen.width() - frame.width()) / 2,
       screen.y() + (screen.height() - frame.height()) / 2);
}

void frmRigErr::pubSetCaption() {
  const std::string& sCaption = rigerr_State.sCaption;
  setWindowTitle(winansi_ToQString(sCaption.empty() ? std::string("- Zinth -") : sCaption));
}

void frmRigErr::pubSetError() {
  m_err->setText(QString::number(rigerr_State.nErrNumber));
  m_errMsg->setText(priShown(rigerr_State.sErrText));
  m_annotate->setVisible(rigerr_State.tfAnnotate);
}

void frmRigErr::pubSetButtons() {
  const RigErrButtons spec = rigerr_ParseButtons(rigerr_State.sButtons);
  for (std::size_t i = 0; i < 3; ++i) {
    m_buttons[i]->setText(winansi_ToQString(spec.captions[i]));
    m_buttons[i]->setVisible(spec.visible[i]);
    m_buttons[i]->setEnabled(spec.enabled[i]);
    // A lone button answers Enter through the default. With several, autoDefault makes Enter press
    // the one that has the focus.
    m_buttons[i]->setDefault(i == 0 && spec.tfDefaultCancel);
    m_buttons[i]->setAutoDefault(!spec.tfDefaultCancel);
  }
  // Kept for reject(), since Qt's buttons have no cancel property.
  m_tfCancel0 = spec.tfDefaultCancel;
  if (m_buttons[0]->isEnabled()) m_buttons[0]->setFocus();
}

void frmRigErr::pubFillStack(const std::string& sModule, const std::string& sProc) {
  std::vector<std::string> entries;
  std::vector<std::string> marks;
  std::string sJoined;
  ProcStack(rigerr::GET_STACK, sModule, sJoined, entries);
  ProcStack(rigerr::GET_MARKS, sModule, sJoined, marks);
  int nTop = 0;
  int nTrap = 0;
  FindStackEntry(sModule, sProc, entries, nTop, nTrap);
  m_stack->clear();
  // Entries count from 1 and list rows from 0, so entry i is row i - 1. With nTop 3 and nTrap 1,
  // the third line gets the origin mark and the first the trap mark.
  for (int i = 1; i <= nTop; ++i) {
    // The marks can be fewer than the entries; a line beyond them gets none.
    const std::string sMark = i < static_cast<int>(marks.size()) ? marks[i] : std::string();
    const QString line = QString(i == nTop ? ">>" : " ") + '\t' + (i == nTrap ? ">>" : " ") + '\t' +
                         winansi_ToQString(entries[i] + sMark);
    auto* item = new QListWidgetItem(line, m_stack);
    item->setData(kListItemData, i == nTop || i == nTrap ? kMarked : 0);
  }
  if (nTrap > 0) m_stack->scrollToItem(m_stack->item(nTrap - 1), QAbstractItemView::PositionAtTop);
  // Selecting any line sends itemSelectionChanged, and priFixSelection then replaces this
  // selection with the origin and trap lines.
  if (m_stack->count() > 0) m_stack->item(0)->setSelected(true);
}

void frmRigErr::pubSetStackHeader() {
  priSetTabs(m_stackHeader, m_stack, "Origin\tTrap\tProcedure",
             {prinDialogUnitsX(*m_stack, 22), prinDialogUnitsX(*m_stack, 50)});
}

void frmRigErr::priSetTabs(QHeaderView* header, QListWidget* list, const QString& titles,
                           const QList<qreal>& tabs) {
  // Header and lines get the same fitted stops, which keeps the titles above their columns.
  const QList<qreal> fitted = priFitTabs(*header, titles.split('\t'), tabs);
  priSetHeaderText(header, titles, fitted);
  static_cast<TabbedDelegate*>(list->itemDelegate())->pubSet(fitted);
  // The line widths come from sizeHint(), which depends on the stops, so the list has to measure
  // again.
  list->doItemsLayout();
}

void frmRigErr::pubAddCascade(std::int32_t nErrNumber, const std::string& sEntry) {
  (void)new QListWidgetItem(QString::number(nErrNumber) + '\t' + winansi_ToQString(sEntry),
                            m_cascade);
  // Only the first cascaded error opens the area and sets its titles; later ones just add a line.
  if (m_cascade->count() != 1) return;
  if (!rigerr_State.tfHideStack) {
    // The cascade list gets the margin below it that the stack list has above the
    // cascade area.
    const int nMargin = m_cascadeHeader->y() - (m_stack->geometry().bottom() + 1);
    // If the stack list ends at 181, the cascade header starts at 200 and the cascade list ends at
    // 278, the margin is 19 and the window becomes 297 high.
    setFixedHeight(m_cascade->geometry().bottom() + 1 + nMargin);
    const QRect screen = designunits_ScreenRect();
    const int nFrameHeight = frameGeometry().height() - geometry().height() + height();
    // Only the height changed, so the window is centred vertically again and keeps its horizontal
    // place.
    move(frameGeometry().x(), screen.y() + (screen.height() - nFrameHeight) / 2);
  }
  priSetTabs(m_cascadeHeader, m_cascade, "Error\tProcedure", {prinDialogUnitsX(*m_cascade, 35)});
}

void frmRigErr::priButtonPressed(int nIndex) {
  // An annotation still open is stored first, so pressing a button does not lose the typed text.
  if (m_tfAnnotating) priAnnotate();
  rigerr_State.nButton = static_cast<std::int16_t>(nIndex);
  // Ends exec() with the button's index.
  done(nIndex);
}

void frmRigErr::reject() {
  // Esc (or a close request) presses the Cancel button, when there is one.
  QPushButton* button = m_buttons[0];
  // The base reject() is not called, so without a cancel button, or while annotating, Esc leaves
  // the window open. The click goes through priButtonPressed, which records the button.
  if (m_tfCancel0 && button->isVisible() && button->isEnabled()) button->click();
}

// One button for both directions: the first press opens the text box, the second stores the text.
// In between, the first button is neither default nor cancel, and its former roles are saved to be
// put back.
void frmRigErr::priAnnotate() {
  QPushButton* button = m_buttons[0];
  if (!m_tfAnnotating) {
    // Taken when annotating starts, because pubCutHeight may have changed the height of the text's
    // area.
    m_annotateText->setGeometry(m_errMsg->geometry());
    m_annotateText->setPlainText(priShown(rigerr_State.sErrText));
    m_annotateText->moveCursor(QTextCursor::End);
    m_tfSavedCancel = m_tfCancel0;
    m_tfSavedDefault = button->isDefault();
    m_tfCancel0 = false;
    button->setDefault(false);
    m_savedCaption = m_annotate->text();
    m_annotate->setText("Done");
    m_errMsg->hide();
    m_annotateText->show();
    m_annotateText->setFocus();
    m_tfAnnotating = true;
    return;
  }
  // The text box's line breaks are CR LF, as in every text the program writes.
  const QString text = m_annotateText->toPlainText().replace('\n', "\r\n");
  // The stored text replaces the original error text in rigerr_State, with blanks trimmed; the
  // label then shows the same text.
  rigerr_State.sErrText = std::string(platform::trimBlanks(winansi_FromQString(text)));
  m_errMsg->setText(priShown(rigerr_State.sErrText));
  m_tfCancel0 = m_tfSavedCancel;
  button->setDefault(m_tfSavedDefault);
  m_annotate->setText(m_savedCaption);
  m_annotateText->hide();
  m_errMsg->show();
  if (button->isEnabled()) button->setFocus();
  m_tfAnnotating = false;
}

// The user cannot change a list's selection: the stack keeps its origin and trap lines
// selected, the cascade list none.
void frmRigErr::priFixSelection(QListWidget* list, bool& tfInside, bool tfKeepMarked) {
  // Changing the selection below could lead back here; the flag, one for each list, ends such a
  // nested call.
  if (tfInside) return;
  tfInside = true;
  // The line at the top is remembered so that the list can be scrolled back to it afterwards.
  const QModelIndex top = list->indexAt(QPoint(0, 0));
  const QSignalBlocker block(list);
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    item->setSelected(tfKeepMarked && item->data(kListItemData).toInt() == kMarked);
  }
  // Removes the current line and its focus mark; NoUpdate leaves the selection just made alone.
  list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  if (top.isValid()) list->scrollTo(top, QAbstractItemView::PositionAtTop);
  list->viewport()->update();
  tfInside = false;
}

bool frmRigErr::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == m_stack || watched == m_cascade)) {
    // The lists can be scrolled and clicked but do not keep the focus; it goes back to the first
    // button when that can take it.
    if (m_buttons[0]->isEnabled() && m_buttons[0]->isVisible()) m_buttons[0]->setFocus();
  }
  return QDialog::eventFilter(watched, event);
}
