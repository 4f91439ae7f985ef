#pragma once
// Our own pictures, drawn in code: the wizard's page pictures, the four headings of the
// progress ship, the program icon and the About mark.

#include <QIcon>
#include <QPixmap>

// page 0 (Welcome) or 1 (Ready To Rig), at the given size in pixels.
[[nodiscard]] QPixmap pictures_WizardPage(int page, QSize size);
// heading 0 north, 1 east, 2 south, 3 west; 32 x 32.
[[nodiscard]] QPixmap pictures_Ship(int heading);
[[nodiscard]] QIcon pictures_AppIcon();
[[nodiscard]] QPixmap pictures_AboutMark(QSize size);
