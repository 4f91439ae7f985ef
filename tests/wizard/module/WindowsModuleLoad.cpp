// The windows module takes the engine from the program that loads it: every name it needs
// must be there. Loaded here the way zinthwiz loads it, by a program linked the same way,
// without a display (its entry is found, not called).

#include <dlfcn.h>

#include <cstdio>

int main() {
  void* handle = ::dlopen(ZINTH_WINDOWS_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
    return 1;
  }
  if (::dlsym(handle, "zinth_InstallWindows") == nullptr) {
    std::fprintf(stderr, "dlsym: %s\n", ::dlerror());
    return 1;
  }
  std::puts("windows module loads");
  return 0;
}
