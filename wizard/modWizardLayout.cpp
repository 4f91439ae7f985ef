#include "wizard/modWizardLayout.h"

#include <QFile>
#include <QLabel>
#include <QWidget>

#include "wizard/DesignUnits.h"

void wizlayout_Place(QWidget* widget, int nLeft, int nTop, int nWidth, int nHeight) {
  widget->setGeometry(designunits_Rect(nLeft, nTop, nWidth, nHeight));
}

QFont wizlayout_Font(double points) {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                    "DejaVu Sans Condensed", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points * designunits_nFontScale());
  return font;
}

void wizlayout_FitText(QLabel* label, double points) {
  QFont font = label->font();
  const double scale = designunits_nFontScale();
  for (double size = points * scale; size >= 6.0 * scale; size -= 0.25) {
    font.setPointSizeF(size);
    label->setFont(font);
    if (label->heightForWidth(label->width()) <= label->height()) return;
  }
}

void wizlayout_CentreOnScreen(QWidget* window) {
  // A window's position is that of its frame, so the frame is what gets centred.
  QRect placed(QPoint(), window->frameGeometry().size());
  placed.moveCenter(designunits_ScreenRect().center());
  window->move(placed.topLeft());
}

// File names are the file system's bytes: they must come back from the window unchanged.
QString wizlayout_qsFileSpec(const std::string& sFileSpec) {
  return QFile::decodeName(QByteArray::fromStdString(sFileSpec));
}

std::string wizlayout_sFileSpec(const QString& qsFileSpec) {
  return QFile::encodeName(qsFileSpec).toStdString();
}
