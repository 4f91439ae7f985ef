#include "platform/Process.h"
#include "shell/modMain.h"
#ifdef ZINTH_HAS_WIZARD
#include <dlfcn.h>

#include <iostream>
#include <string>

namespace {

// The windows lie in a module beside the program; loading it brings in Qt, which a batch
// run never needs. Without it the console front end runs, and says why.
void priLoadWindows() {
  std::string sModule = platform::applicationDirectory();
  if (sModule.empty() || sModule.back() != '/') sModule += '/';
  sModule += "zinthwiz-windows.so";
  void* handle = ::dlopen(sModule.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto install = handle != nullptr
                     ? reinterpret_cast<void (*)()>(::dlsym(handle, "zinth_InstallWindows"))
                     : nullptr;
  if (install == nullptr) {
    const char* sWhy = ::dlerror();
    std::cerr << "zinthwiz: the windows cannot be loaded: " << (sWhy != nullptr ? sWhy : sModule)
              << '\n';
    return;
  }
  install();
}

}  // namespace
#endif

int main(int argc, char** argv) {
  platform::setCommandLine(argc, argv);
#ifdef ZINTH_HAS_WIZARD
  // The window program takes over whenever there is a display it can open; the window
  // toolkit would abort on one that does not answer, so that is asked first. Without one
  // the console front end runs batch jobs.
  if (platform::hasDisplay()) {
    if (const std::string sProblem = platform::probeDisplay(); sProblem.empty()) {
      priLoadWindows();
    }
  }
#endif
  return Main();
}
