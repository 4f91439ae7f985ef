/*
 * Works out the per-user configuration and state directories, creates directories and tests
 * whether one can be written. Both directory functions go through one helper that picks the base
 * and adds the program's own subdirectory. They return text only, so a caller runs makeDirectories
 * on the result before putting files there. That function reports failure by throwing, while the
 * writability test answers false.
 */
#include "platform/UserFiles.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/VbError.h"

namespace platform {
namespace {

std::string prisHome() {
  // An absolute HOME wins over the password database, so a user can redirect it; a relative one
  // would depend on the working directory.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "/";
}

// A base directory from its variable; a relative value is not valid and is ignored.
std::string prisBaseDirectory(const char* variable, const char* fallbackBelowHome) {
  std::string base;
  if (const char* value = std::getenv(variable); value != nullptr && *value == '/') {
    base = value;
  } else {
    base = prisHome();
    // The separator is added only when missing: home "/" gives "/.config", not "//.config".
    if (base.back() != '/') base += '/';
    base += fallbackBelowHome;
  }
  if (base.back() != '/') base += '/';
  return base + "zinth/";
}

}  // namespace

bool isDirectoryWritable(std::string_view dir) noexcept {
  // An empty name means the working directory.
  const std::string path(dir.empty() ? "." : dir);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string userConfigDirectory() {
  return prisBaseDirectory("XDG_CONFIG_HOME", ".config");
}

std::string userStateDirectory() {
  return prisBaseDirectory("XDG_STATE_HOME", ".local/state");
}

void makeDirectories(std::string_view dir) {
  std::string path;
  std::size_t start = 0;
  while (start < dir.size()) {
    // Searching from start + 1 steps over the slash that begins the piece: "/a/b" yields "/a",
    // then "/a/b".
    const std::size_t end = std::min(dir.find('/', start + 1), dir.size());
    path.append(dir.substr(start, end - start));
    start = end;
    if (path.empty() || path == "/") continue;
    // EEXIST is accepted for parents already there, but it also comes back for a plain file, hence
    // the final stat.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) throw vb::fromErrno(errno);
  }
  struct stat st {};
  if (::stat(std::string(dir).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    vb::raise(vb::kErrPathNotFound);
  }
}

}  // namespace platform
