#include "platform/Process.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/VbError.h"

namespace platform {
namespace {

std::string gsAppTitle;
std::string gsCommandLine;
std::string gsAppDirOverride;

bool priEnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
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
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  gsCommandLine = std::move(line);
}

void setCommandLine(std::string_view line) {
  gsCommandLine = line;
}

const std::string& commandLine() {
  return gsCommandLine;
}

bool hasDisplay() {
  return priEnvSet("DISPLAY") || priEnvSet("WAYLAND_DISPLAY");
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
