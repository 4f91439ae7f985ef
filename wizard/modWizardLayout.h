#pragma once
// Placing the wizard's controls by their design measures (twips, see DesignUnits.h), its
// fonts, and file specs between the engine (the file system's bytes) and the window.

#include <QFont>
#include <QString>
#include <string>

class QLabel;
class QWidget;

void wizlayout_Place(QWidget* widget, int nLeft, int nTop, int nWidth, int nHeight);
// The classic dialog face at the given design size, with the nearest faces this system has,
// grown with the user's font (see DesignUnits.h).
[[nodiscard]] QFont wizlayout_Font(double points);
// Shrinks a word-wrapped label's font, a quarter point at a time, until its text fits its
// height: the faces here are wider than the one the window was designed with.
void wizlayout_FitText(QLabel* label, double points);
// Centres the window's frame on the screen.
void wizlayout_CentreOnScreen(QWidget* window);

[[nodiscard]] QString wizlayout_qsFileSpec(const std::string& sFileSpec);
[[nodiscard]] std::string wizlayout_sFileSpec(const QString& qsFileSpec);
