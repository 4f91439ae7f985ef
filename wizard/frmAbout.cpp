#include "wizard/frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "support/Version.h"
#include "wizard/DesignUnits.h"
#include "wizard/Pictures.h"
#include "wizard/WinAnsi.h"
#include "wizard/WizardShell.h"
#include "wizard/modHelpUtil.h"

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

// Client area in twips: the design's outer size less a fixed dialog's frame.
constexpr int kClientWidth = 4605;
constexpr int kClientHeight = 5235;

struct LabelDesign {
  const char* sName;
  int nLeft, nTop, nWidth, nHeight;
  bool tfBig;
};

constexpr std::array<LabelDesign, 9> kLabels{{
    {"lblEdition", 780, 420, 3135, 255, false},
    {"lblVersion", 780, 660, 3135, 255, false},
    {"lblCompany", 120, 1080, 4455, 255, true},
    {"lblAddr", 120, 1320, 4455, 255, false},
    {"lblCity", 120, 1560, 4455, 255, false},
    {"lblCountry", 120, 1800, 4455, 255, false},
    {"lblPhone", 120, 2220, 4455, 255, false},
    {"lblAuthorEmail", 120, 2460, 4455, 495, false},
    {"lblAuthor", 60, 4620, 3135, 255, false},
}};

QString priLabelText(int nIndex) {
  const std::array<QString, 9> texts{
      kEdition,
      QString("Version %1 - %2").arg(kZinthVersion, kReleaseDate),
      kCompany,
      kStreet,
      kCity,
      kCountry,
      QString("Customer support: ") + kSupportPhone,
      QString(kSupportEmail) + "\nInternet: " + kWebAddress,
      QString("Author: ") + kAuthor,
  };
  return texts[static_cast<std::size_t>(nIndex)];
}

QFont priFont(double points, bool tfBold) {
  QFont font;
  font.setPointSizeF(points);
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
  setFixedSize(designunits_nPixelsX(kClientWidth), designunits_nPixelsY(kClientHeight));
  priBuildName();
  priBuildLabels();
  priBuildFooter();
  priBuildSettingsNote();
  const QRect screen = designunits_ScreenRect();
  move(screen.center() - rect().center());
}

void frmAbout::priBuildName() {
  const QRect iconRect = designunits_Rect(180, 240, 495, 495);
  auto* icon = priLabel(this, "imgZinthIcon", QString(), iconRect);
  icon->setPixmap(pictures_AppIcon().pixmap(iconRect.size()));
  auto* name = priLabel(this, "lblName", "Zinth", designunits_Rect(2040, 180, 0, 0));
  name->setFont(priFont(9.75, true));
  name->setAlignment(Qt::AlignCenter);
  name->adjustSize();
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
    if (d.nLeft != 60) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  (void)priLabel(this, "lblCopyright", kRights, designunits_Rect(60, 4860, 3135, 255));
}

void frmAbout::priBuildFooter() {
  // An etched line: a grey line over a white one.
  for (int i = 0; i < 2; ++i) {
    auto* line = new QFrame(this);
    line->setObjectName(QString("linSep_%1").arg(i));
    line->setGeometry(designunits_Rect(60, 4440 + 15 * i, 4560, 15));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setStyleSheet(i == 0 ? "background: #808080" : "background: #ffffff");
  }
  auto* close = new QPushButton("Close", this);
  close->setObjectName("cmdClose");
  close->setGeometry(designunits_Rect(3240, 4620, 1395, 375));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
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
