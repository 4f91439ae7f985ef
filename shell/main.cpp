#include "platform/Process.h"
#include "shell/modMain.h"
#ifdef ZINTH_HAS_WIZARD
#include "wizard/WizardInstall.h"
#endif

int main(int argc, char** argv) {
  platform::setCommandLine(argc, argv);
#ifdef ZINTH_HAS_WIZARD
  // The window program takes over whenever there is a display it can open; the window
  // toolkit would abort on one that does not answer, so that is asked first. Without one
  // the console front end runs batch jobs.
  if (platform::hasDisplay()) {
    if (const std::string sProblem = platform::probeDisplay(); sProblem.empty()) {
      wizard_Install();
    }
  }
#endif
  return Main();
}
