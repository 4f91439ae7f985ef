#include "wizard/frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "support/Version.h"
#include "wizard/DesignUnits.h"
#include "wizard/Pictures.h"
#include "wizard/WinAnsi.h"
#include "wizard/WizardShell.h"
#include "wizard/modHelpUtil.h"
#include "wizard/modWizardLayout.h"

namespace {

// What the box tells about this release and its maker.
constexpr const char* kEdition = "Standard Edition";
constexpr const char* kReleaseDate = "December 16, 2026";
constexpr const char* kCompany = "Zinth Software";
constexpr const char* kStreet = "418 Tamarack Row";
constexpr const char* kCity = "Alderbrook, OR 97999";
constexpr const char* kCountry = "USA";
constexpr const char* kSupportPhone = "+1 (555) 010-4470";
constexpr const char* kSupportEmail = "support@zinth.example";
constexpr const char* kWebAddress = "www.zinth.example";
constexpr const char* kAuthor = "the Zinth team";
constexpr const char* kRights = "Copyright \u00A9 2026 Zinth Software";

// Client width in twips: the design's outer width less a fixed dialog's frame. The height
// follows the labels: the footer sits below the last one.
constexpr int kClientWidth = 4605;
constexpr int kMargin = 120;

struct LabelDesign {
  const char* sName;
  int nLeft, nTop, nWidth, nHeight;
  bool tfBig;
};

// Centred on the box, in the design's order; a line added at the end moves the footer down.
constexpr std::array<LabelDesign, 8> kLabels{{
    {"lblEdition", 780, 420, 3045, 255, false},
    {"lblVersion", 780, 660, 3045, 255, false},
    {"lblCompany", kMargin, 1080, kClientWidth - 2 * kMargin, 255, true},
    {"lblAddr", kMargin, 1320, kClientWidth - 2 * kMargin, 255, false},
    {"lblCity", kMargin, 1560, kClientWidth - 2 * kMargin, 255, false},
    {"lblCountry", kMargin, 1800, kClientWidth - 2 * kMargin, 255, false},
    {"lblPhone", kMargin, 2220, kClientWidth - 2 * kMargin, 255, false},
    {"lblAuthorEmail", kMargin, 2460, kClientWidth - 2 * kMargin, 495, false},
}};

// The footer, below the last label: the etched line, then author and rights notice on the
// left and Close on the right, clear of each other.
constexpr int kLineGap = 180;
constexpr int kCloseWidth = 1395;
constexpr int kCloseHeight = 375;
constexpr int kCloseLeft = kClientWidth - kMargin - kCloseWidth;
constexpr int kFooterTextWidth = kCloseLeft - kMargin - 60;

QString priLabelText(int nIndex) {
  const std::array<QString, kLabels.size()> texts{
      kEdition,
      QString("Version %1 - %2").arg(kZinthVersion, kReleaseDate),
      kCompany,
      kStreet,
      kCity,
      kCountry,
      QString("Customer support: ") + kSupportPhone,
      QString(kSupportEmail) + "\nInternet: " + kWebAddress,
  };
  return texts[static_cast<std::size_t>(nIndex)];
}

QFont priFont(double points, bool tfBold) {
  QFont font = wizlayout_Font(points);
  font.setBold(tfBold);
  return font;
}

QLabel* priLabel(QWidget* parent, const char* name, const QString& text, QRect where) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(where);
  return label;
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAbout");
  setWindowTitle("About Zinth");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowIcon(pictures_AppIcon());
  setFont(priFont(8.25, true));
  priBuildName();
  priBuildLabels();
  priBuildFooter();
  priBuildSettingsNote();
  const QRect screen = designunits_ScreenRect();
  move(screen.center() - rect().center());
}

// The name is centred on the box; the trademark sign hangs off its top right corner.
void frmAbout::priBuildName() {
  const QRect iconRect = designunits_Rect(180, 240, 495, 495);
  auto* icon = priLabel(this, "imgZinthIcon", QString(), iconRect);
  icon->setPixmap(pictures_AppIcon().pixmap(iconRect.size()));
  auto* name = priLabel(this, "lblName", "Zinth", designunits_Rect(0, 180, 0, 0));
  name->setFont(priFont(9.75, true));
  name->setAlignment(Qt::AlignCenter);
  name->adjustSize();
  name->move((designunits_nPixelsX(kClientWidth) - name->width()) / 2, name->y());
  const QSize markSize(designunits_nPixelsX(180), designunits_nPixelsY(120));
  auto* mark = priLabel(this, "imgTM", QString(),
                        QRect(name->geometry().topRight() + QPoint(1, 0), markSize));
  mark->setPixmap(pictures_AboutMark(markSize));
}

void frmAbout::priBuildLabels() {
  for (int i = 0; i < static_cast<int>(kLabels.size()); ++i) {
    const LabelDesign& d = kLabels[static_cast<std::size_t>(i)];
    auto* label = priLabel(this, d.sName, priLabelText(i),
                           designunits_Rect(d.nLeft, d.nTop, d.nWidth, d.nHeight));
    if (d.tfBig) label->setFont(priFont(9.75, true));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
}

void frmAbout::priBuildFooter() {
  int nTop = 0;
  for (const LabelDesign& d : kLabels) nTop = std::max(nTop, d.nTop + d.nHeight);
  nTop += kLineGap;
  // An etched line: a grey line over a white one.
  for (int i = 0; i < 2; ++i) {
    auto* line = new QFrame(this);
    line->setObjectName(QString("linSep1_%1").arg(i));
    line->setGeometry(designunits_Rect(60, nTop + 15 * i, kClientWidth - 120, 15));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setStyleSheet(i == 0 ? "background: #808080" : "background: #ffffff");
  }
  nTop += kLineGap;
  (void)priLabel(this, "lblAuthor", QString("Author: ") + kAuthor,
                 designunits_Rect(kMargin, nTop, kFooterTextWidth, 255));
  (void)priLabel(this, "lblCopyright", kRights,
                 designunits_Rect(kMargin, nTop + 240, kFooterTextWidth, 255));
  auto* close = new QPushButton("Close", this);
  close->setObjectName("cmdClose");
  close->setGeometry(designunits_Rect(kCloseLeft, nTop, kCloseWidth, kCloseHeight));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  const int nBottom = std::max(nTop + 240 + 255, nTop + kCloseHeight) + kLineGap;
  setFixedSize(designunits_nPixelsX(kClientWidth), designunits_nPixelsY(nBottom));
}

// Which settings file is in use: beside the program, the user's own copy of a
// system-wide install, or one named with /INI.
void frmAbout::priBuildSettingsNote() {
  auto* note =
      priLabel(this, "lblSettings", "Settings: " + winansi_ToQString(wizard_sIniFileSpec()),
               designunits_Rect(120, 3120, 4455, 735));
  note->setFont(priFont(8.25, false));
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  note->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void about_Show(QWidget* parent) {
  frmAbout box(parent);
  (void)box.exec();
}
