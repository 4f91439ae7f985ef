/*
 * Builds and runs the modal dialog for a preview result: an outcome line on top, then either the
 * changed files beside the selected one's diff, or a statement that nothing would change.
 * preview_tfShow creates the window and turns the way it closes into a bool. The constructor
 * builds the widgets first and fills them afterwards, because selecting the first row already runs
 * priFileSelected, which needs the model, table and label. Each selection works out that file's
 * diff anew, refills the model and refits the columns. Rows of the file list and entries of the
 * result's changes share one index.
 */
#include "wizard/frmPreview.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "rigerr/ProcScope.h"
#include "wizard/DesignUnits.h"
#include "wizard/Pictures.h"
#include "wizard/PreviewDiffModel.h"
#include "wizard/WinAnsi.h"
#include "wizard/modWizardLayout.h"

namespace {

constexpr const char* kModule = "frmPreview";
constexpr const char* kCaption = "Zinth Preview";

// Sizes in twips: the window as it opens and at its smallest, the margins, the file list's
// share of the width, and the buttons as on the wizard.
constexpr int kWidth = 11400;
constexpr int kHeight = 7200;
constexpr int kMinWidth = 6600;
constexpr int kMinHeight = 4200;
constexpr int kMargin = 240;
constexpr int kGap = 120;
constexpr int kFilesWidth = 2250;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 330;
// Pixels of room around a cell's text.
constexpr int kCellPadding = 12;

const QColor kTroubleText(0xa0, 0x10, 0x10);

// Only a count of 1 takes the singular: 0 gives "0 errors", 1 gives "1 error".
std::string prisCount(std::size_t nCount, const char* sOne, const char* sMany) {
  return std::to_string(nCount) + " " + (nCount == 1 ? sOne : sMany);
}

std::string prisFiles(std::size_t nFiles) {
  if (nFiles == 0) return "no file would change";
  return prisCount(nFiles, "file", "files") + " would change";
}

// The families are tried in this order, with the system's own fixed font as the last resort. Equal
// letter widths matter beyond looks: priFitTextColumn multiplies the width of one letter by the
// length of the longest line.
QFont priFixedFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies({"DejaVu Sans Mono", "Liberation Mono", "Courier New", font.family()});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(9.0 * designunits_nFontScale());
  return font;
}

QLabel* priLabel(const char* sName, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(sName);
  return label;
}

QPushButton* priButton(const char* sName, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(sName);
  button->setFixedSize(designunits_nPixelsX(kButtonWidth), designunits_nPixelsY(kButtonHeight));
  return button;
}

// A label above a control, as one column.
QWidget* priColumn(QLabel* label, QWidget* control) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(designunits_nPixelsY(45));
  layout->addWidget(label);
  // The control takes the spare height, so the label stays at its own.
  layout->addWidget(control, 1);
  return column;
}

}  // namespace

// Two errors and one changed file give "Completed with errors: 2 errors; 1 file would change." The
// file part carries the full stop, so it has to come last in each case.
std::string preview_sOutcome(const PreviewResult& result) {
  const std::string sFiles = prisFiles(result.changes.size()) + ".";
  switch (result.outcome) {
    case RigOutcome::Completed:
      return "Completed: " + sFiles;
    case RigOutcome::CompletedWithErrors:
      return "Completed with errors: " +
             prisCount(static_cast<std::size_t>(result.nErrors), "error", "errors") + "; " + sFiles;
    case RigOutcome::Halted:
      return "Halted: " + sFiles;
    case RigOutcome::Cancelled:
      return "Cancelled: " + sFiles;
    // An outcome without a case above also reads as an early stop.
    default:
      return "Error: the run stopped early; " + sFiles;
  }
}

frmPreview::frmPreview(const PreviewResult& result, QWidget* parent)
    : QDialog(parent), m_result(result) {
  setObjectName("frmPreview");
  rigerr::guard(kModule, "Form_Load", [this] {
    priBuildWindow();
    priFillFiles();
  });
}

void frmPreview::priBuildWindow() {
  setWindowTitle(kCaption);
  setWindowIcon(pictures_AppIcon());
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(wizlayout_Font(8.25));
  setMinimumSize(designunits_nPixelsX(kMinWidth), designunits_nPixelsY(kMinHeight));
  resize(designunits_nPixelsX(kWidth), designunits_nPixelsY(kHeight));
  // Given the dialog as parent, the layout becomes the dialog's own; priBuildButtons gets it back
  // through layout().
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(designunits_nPixelsX(kMargin), designunits_nPixelsY(kMargin),
                             designunits_nPixelsX(kMargin), designunits_nPixelsY(kMargin));
  layout->setSpacing(designunits_nPixelsY(kGap));
  lblOutcome = priLabel("lblOutcome", {});
  lblOutcome->setWordWrap(true);
  layout->addWidget(lblOutcome);
  splFiles = new QSplitter(Qt::Horizontal);
  splFiles->setObjectName("splFiles");
  splFiles->setChildrenCollapsible(false);
  splFiles->addWidget(priBuildFiles());
  splFiles->addWidget(priBuildDiff());
  // Only the diff pane stretches, so extra width goes to the diff and not to the file list.
  splFiles->setStretchFactor(1, 1);
  splFiles->setSizes({designunits_nPixelsX(kFilesWidth), designunits_nPixelsX(kWidth)});
  layout->addWidget(splFiles, 1);
  // Takes the same place as the splitter: priFillFiles shows exactly one of the two, and a hidden
  // widget gets no room in the layout.
  lblNoChange = priLabel("lblNoChange", "No file would change.");
  lblNoChange->setAlignment(Qt::AlignCenter);
  lblNoChange->setFont(wizlayout_Font(9.75));
  layout->addWidget(lblNoChange, 1);
  auto* line = new QFrame;
  line->setObjectName("linSep");
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  priBuildButtons();
}

QWidget* frmPreview::priBuildFiles() {
  lstFiles = new QListWidget;
  lstFiles->setObjectName("lstFiles");
  // Items of one height keep a list of thousands of files quick.
  lstFiles->setUniformItemSizes(true);
  lstFiles->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(lstFiles, &QListWidget::currentRowChanged, this, &frmPreview::priFileSelected);
  QLabel* label = priLabel("lblFiles", "&Files that would change:");
  // The buddy gives the label's Alt+F shortcut a target: the focus goes to the list.
  label->setBuddy(lstFiles);
  return priColumn(label, lstFiles);
}

QWidget* frmPreview::priBuildDiff() {
  // A view does not own its model, so the window is made the parent and frees it.
  m_model = new PreviewDiffModel(this);
  grdDiff = new QTableView;
  grdDiff->setObjectName("grdDiff");
  grdDiff->setModel(m_model);
  grdDiff->setFont(priFixedFont());
  grdDiff->setShowGrid(false);
  grdDiff->setWordWrap(false);
  grdDiff->setTextElideMode(Qt::ElideNone);
  grdDiff->setSelectionMode(QAbstractItemView::NoSelection);
  grdDiff->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDiff->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  grdDiff->horizontalHeader()->hide();
  grdDiff->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows of one fixed height: no row is measured, however long the diff.
  QHeaderView* rows = grdDiff->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // The style's minimum section height could exceed the compact rows wanted here, so the minimum
  // is lowered before the default size is set.
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(QFontMetrics(grdDiff->font()).height() + 2);
  // The viewport is watched and not the table, because its width is what priFitTextColumn fills,
  // and it also changes when a vertical scroll bar comes or goes.
  grdDiff->viewport()->installEventFilter(this);
  lblDiff = priLabel("lblDiff", {});
  // The label shows a file name; plain text keeps Qt from reading characters such as < in it as
  // markup.
  lblDiff->setTextFormat(Qt::PlainText);
  return priColumn(lblDiff, grdDiff);
}

// Needs the layout that priBuildWindow installed, and the cast relies on its being a QVBoxLayout.
// Enter presses Start as the default button; Esc ends in reject(), as Close does.
void frmPreview::priBuildButtons() {
  cmdStart = priButton("cmdStart", "&Start");
  cmdClose = priButton("cmdClose", "&Close");
  cmdStart->setDefault(true);
  cmdStart->setAutoDefault(true);
  cmdClose->setAutoDefault(true);
  connect(cmdStart, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->setSpacing(designunits_nPixelsX(60));
  row->addStretch(1);
  row->addWidget(cmdStart);
  row->addWidget(cmdClose);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

// The outcome, then the list with the first file selected; or, when nothing would change,
// the window says so.
void frmPreview::priFillFiles() {
  const bool tfTrouble = m_result.outcome != RigOutcome::Completed;
  lblOutcome->setText(winansi_ToQString(preview_sOutcome(m_result)) +
                      (tfTrouble ? "  Nothing has been written; the logs of a real run tell more."
                                 : "  Nothing has been written yet."));
  if (tfTrouble) {
    QPalette palette = lblOutcome->palette();
    palette.setColor(QPalette::WindowText, kTroubleText);
    lblOutcome->setPalette(palette);
  }
  const bool tfChanges = !m_result.changes.empty();
  splFiles->setVisible(tfChanges);
  lblNoChange->setVisible(!tfChanges);
  if (!tfChanges) {
    // Without a list to hold the focus, it goes to Start.
    cmdStart->setFocus();
    return;
  }
  QStringList names;
  names.reserve(static_cast<qsizetype>(m_result.changes.size()));
  for (const PreviewChange& change : m_result.changes) {
    // A change without a "before" is a file that does not exist yet. The names are added in the
    // order of m_result.changes, which lets priFileSelected use the row as an index; sorting the
    // list would break that.
    names << wizlayout_qsFileSpec(change.sShownPath) + (change.before ? "" : " (new)");
  }
  lstFiles->addItems(names);
  // This changes the current row from -1 to 0, and the signal runs priFileSelected, which fills
  // the diff side.
  lstFiles->setCurrentRow(0);
  lstFiles->setFocus();
}

// The diff is worked out only for the file shown, so a long list opens at once.
void frmPreview::priFileSelected(int nRow) {
  rigerr::guard(kModule, "lstFiles_Click", [&] {
    // Qt sends row -1 when the list has no current item.
    if (nRow < 0 || nRow >= static_cast<int>(m_result.changes.size())) return;
    const PreviewChange& change = m_result.changes[static_cast<std::size_t>(nRow)];
    m_model->pubSetRows(preview_DiffRows(change.before, change.after));
    std::size_t nAdded = 0;
    std::size_t nRemoved = 0;
    int nLast = 0;
    for (const DiffRow& row : m_model->rows()) {
      nAdded += row.kind == DiffRowKind::Added ? 1 : 0;
      nRemoved += row.kind == DiffRowKind::Removed ? 1 : 0;
      // The highest line number on either side, as both number columns get the same width.
      nLast = std::max({nLast, row.nOld, row.nNew});
    }
    lblDiff->setText(wizlayout_qsFileSpec(change.sShownPath) + ": " +
                     QString::fromStdString(prisCount(nAdded, "line", "lines") + " added, " +
                                            std::to_string(nRemoved) + " removed"));
    const QFontMetrics metrics(grdDiff->font());
    const int nDigits = std::max(3, static_cast<int>(std::to_string(nLast).size()));
    const int nGutter = metrics.horizontalAdvance(QString(nDigits, '9')) + kCellPadding;
    grdDiff->setColumnWidth(PreviewDiffModel::kOldColumn, nGutter);
    grdDiff->setColumnWidth(PreviewDiffModel::kNewColumn, nGutter);
    // Comes after the two number columns are set, since it subtracts their widths from the room.
    priFitTextColumn();
    grdDiff->scrollToTop();
  });
}

// The line column is as wide as the widest line, and at least fills the view.
void frmPreview::priFitTextColumn() {
  const int nText =
      grdDiff->fontMetrics().horizontalAdvance('M') * m_model->nWidestLine() + kCellPadding;
  const int nRoom = grdDiff->viewport()->width() -
                    grdDiff->columnWidth(PreviewDiffModel::kOldColumn) -
                    grdDiff->columnWidth(PreviewDiffModel::kNewColumn);
  // With a viewport of 600 pixels and two gutters of 40, the room is 520: a widest line needing
  // 362 gets 520, one needing 712 gets 712 and the table scrolls sideways.
  grdDiff->setColumnWidth(PreviewDiffModel::kTextColumn, std::max(nText, nRoom));
}

bool frmPreview::eventFilter(QObject* watched, QEvent* event) {
  // The filter only observes: the event still goes on to the viewport through the base class's
  // answer.
  if (watched == grdDiff->viewport() && event->type() == QEvent::Resize) priFitTextColumn();
  return QDialog::eventFilter(watched, event);
}

// The window lives on the stack for the length of exec(), so the caller's result easily outlives
// it. Closing by Close, Esc or the title bar gives false.
bool preview_tfShow(QWidget* parent, const PreviewResult& result) {
  return rigerr::guard(kModule, "preview_Show", false, [&] {
    frmPreview window(result, parent);
    return window.exec() == QDialog::Accepted;
  });
}
