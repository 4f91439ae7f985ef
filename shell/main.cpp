#include "platform/Process.h"
#include "shell/modMain.h"
#ifdef ZINTH_HAS_WIZARD
#include "wizard/WizardInstall.h"
#endif

int main(int argc, char** argv) {
  platform::setCommandLine(argc, argv);
#ifdef ZINTH_HAS_WIZARD
  // The window program takes over whenever there is a display; without one the console
  // front end runs batch jobs.
  if (platform::hasDisplay()) wizard_Install();
#endif
  return Main();
}
