// The windows as a module of their own: the program loads it, and Qt with it, only when
// it finds a display, so that batch runs start without the window libraries.

#include "wizard/WizardInstall.h"

extern "C" __attribute__((visibility("default"))) void zinth_InstallWindows() {
  wizard_Install();
}
