#include "platform/Process.h"

#include <dlfcn.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/VbError.h"

namespace platform {
namespace {

std::string gsAppTitle;
std::vector<std::string> gArgs;
std::string gsAppDirOverride;
// Why the named display cannot be opened; empty while none was found unreachable.
std::string gsDisplayProblem;

bool priEnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The client libraries are loaded only to ask whether the display answers, so the
// program itself needs none of them to run without a display.
template <class Fn>
Fn priSymbol(void* library, const char* name) {
  return reinterpret_cast<Fn>(::dlsym(library, name));
}

bool pritfXDisplayOpens() {
  void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (xcb == nullptr) return false;
  using ConnectFn = void* (*)(const char*, int*);
  using HasErrorFn = int (*)(void*);
  using DisconnectFn = void (*)(void*);
  const auto connect = priSymbol<ConnectFn>(xcb, "xcb_connect");
  const auto hasError = priSymbol<HasErrorFn>(xcb, "xcb_connection_has_error");
  const auto disconnect = priSymbol<DisconnectFn>(xcb, "xcb_disconnect");
  bool tfOpens = false;
  if (connect && hasError && disconnect) {
    // A failed connection is an error object that still has to be released.
    void* connection = connect(nullptr, nullptr);
    tfOpens = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr) disconnect(connection);
  }
  ::dlclose(xcb);
  return tfOpens;
}

bool pritfWaylandDisplayOpens() {
  void* wayland = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
  if (wayland == nullptr) return false;
  using ConnectFn = void* (*)(const char*);
  using DisconnectFn = void (*)(void*);
  const auto connect = priSymbol<ConnectFn>(wayland, "wl_display_connect");
  const auto disconnect = priSymbol<DisconnectFn>(wayland, "wl_display_disconnect");
  bool tfOpens = false;
  if (connect && disconnect) {
    if (void* display = connect(nullptr)) {
      tfOpens = true;
      disconnect(display);
    }
  }
  ::dlclose(wayland);
  return tfOpens;
}

// The window toolkit's platform: the first of QT_QPA_PLATFORM, else X unless only a
// Wayland display is named.
std::string prisWindowPlatform() {
  if (priEnvSet("QT_QPA_PLATFORM")) {
    const std::string platforms = std::getenv("QT_QPA_PLATFORM");
    return platforms.substr(0, platforms.find_first_of(";:"));
  }
  return priEnvSet("DISPLAY") ? "xcb" : "wayland";
}

std::string priDisplayProblem() {
  const std::string platform = prisWindowPlatform();
  if (platform == "xcb") {
    if (!priEnvSet("DISPLAY")) return "DISPLAY is not set";
    if (!pritfXDisplayOpens()) return std::string("cannot open display ") + std::getenv("DISPLAY");
  } else if (platform == "wayland") {
    if (!priEnvSet("WAYLAND_DISPLAY")) return "WAYLAND_DISPLAY is not set";
    if (!pritfWaylandDisplayOpens()) {
      return std::string("cannot open display ") + std::getenv("WAYLAND_DISPLAY");
    }
  }
  // Other platforms (offscreen, vnc, ...) need no display server.
  return {};
}

}  // namespace

void setAppTitle(std::string_view title) {
  gsAppTitle = title;
}

const std::string& appTitle() {
  return gsAppTitle;
}

std::string applicationDirectory() {
  if (!gsAppDirOverride.empty()) return gsAppDirOverride;
  std::unique_ptr<char, void (*)(void*)> exe(::realpath("/proc/self/exe", nullptr), std::free);
  if (!exe) throw vb::fromErrno(errno);
  std::string dir(exe.get());
  return dir.substr(0, dir.rfind('/') + 1);
}

void setApplicationDirectoryForTesting(std::string_view dir) {
  gsAppDirOverride = dir;
  if (!gsAppDirOverride.empty() && gsAppDirOverride.back() != '/') gsAppDirOverride += '/';
}

void setCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  gArgs = std::move(args);
}

void setCommandLine(std::vector<std::string> args) {
  gArgs = std::move(args);
}

void setCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::size_t start = 0;
  while ((start = line.find_first_not_of(' ', start)) != std::string_view::npos) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    args.emplace_back(line.substr(start, end - start));
    start = end;
  }
  gArgs = std::move(args);
}

const std::vector<std::string>& commandLineArgs() {
  return gArgs;
}

bool hasDisplay() {
  return (priEnvSet("DISPLAY") || priEnvSet("WAYLAND_DISPLAY")) && gsDisplayProblem.empty();
}

std::string probeDisplay() {
  gsDisplayProblem.clear();
  if (!priEnvSet("DISPLAY") && !priEnvSet("WAYLAND_DISPLAY")) return {};
  gsDisplayProblem = priDisplayProblem();
  return gsDisplayProblem;
}

const std::string& displayProblem() {
  return gsDisplayProblem;
}

void keepFreedMemory() noexcept {
#if defined(__GLIBC__)
  // Below these sizes memory stays with the process: no trim of the heap's top and no
  // separate mapping per large buffer, each of which costs a system call and a TLB flush.
  constexpr int kKeep = 32 << 20;
  (void)::mallopt(M_TRIM_THRESHOLD, kKeep);
  (void)::mallopt(M_MMAP_THRESHOLD, kKeep);
#endif
}

}  // namespace platform
