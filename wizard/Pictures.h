#pragma once
// Our own pictures, drawn in code: the wizard's page pictures, the four headings of the
// progress ship, the program icon and the About mark.

#include <QIcon>
#include <QPixmap>

// page 0 (Welcome) or 1 (Ready To Rig), at the given size in pixels.
[[nodiscard]] QPixmap pictures_WizardPage(int page, QSize size);
// The progress ship, 32 x 32, numbered as the wizard's meter moves it: heading 0 right,
// 1 left, 2 up, 3 down. Heading 0 is also the program icon.
[[nodiscard]] QPixmap pictures_Ship(int heading);
[[nodiscard]] QIcon pictures_AppIcon();
// The trademark sign beside the program's name in the About box.
[[nodiscard]] QPixmap pictures_AboutMark(QSize size);
