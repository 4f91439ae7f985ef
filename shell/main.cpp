#include "platform/Process.h"
#include "shell/modMain.h"

int main(int argc, char** argv) {
  platform::setCommandLine(argc, argv);
  return Main();
}
