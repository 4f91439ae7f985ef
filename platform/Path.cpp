#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/Text.h"
#include "platform/VbError.h"

namespace platform {
namespace {

using Components = std::vector<std::string>;

// Splits at either separator, dropping empty and "." parts and folding ".." lexically;
// ".." at the root stays at the root.
Components priNormalise(std::string_view spec) {
  Components parts;
  std::size_t start = 0;
  while (start <= spec.size()) {
    std::size_t end = start;
    while (end < spec.size() && !isSeparator(spec[end])) ++end;
    const auto part = spec.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

bool priEntryExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of dir whose name matches name case-insensitively; otherwise (none, or
// more than one) the name as the caller spelled it.
std::string priMatchEntry(const std::string& dir, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
  std::string found;
  int count = 0;
  if (handle) {
    while (const dirent* entry = ::readdir(handle.get())) {
      if (equalsNoCase(entry->d_name, name)) {
        found = entry->d_name;
        ++count;
      }
    }
  }
  return count == 1 ? found : name;
}

std::string priJoin(std::string_view prefix, const Components& parts) {
  std::string path(prefix);
  for (const auto& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

// Makes spec absolute and walks it from the root, keeping the real name of each entry.
std::string priResolve(std::string_view spec) {
  std::string absolute(spec);
  if (!isSeparator(spec.front())) absolute = currentDirectory() + "/" + absolute;
  std::string path;
  for (const auto& part : priNormalise(absolute)) {
    const std::string candidate = path + "/" + part;
    if (priEntryExists(candidate)) {
      path = candidate;
    } else {
      path += "/" + priMatchEntry(path.empty() ? "/" : path, part);
    }
  }
  return path.empty() ? "/" : path;
}

}  // namespace

bool isDriveSpec(std::string_view spec) noexcept {
  if (spec.size() < 2 || spec[1] != ':') return false;
  const char c = spec[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string fullPathName(std::string_view spec) {
  if (spec.empty()) vb::raise(vb::kErrBadFileNameOrNumber);
  if (isDriveSpec(spec)) {
    const auto parts = priNormalise(spec.substr(2));
    return std::string(spec.substr(0, 2)) + priJoin("", parts);
  }
  return priResolve(spec);
}

std::string nativePath(std::string_view spec) {
  if (spec.empty()) vb::raise(vb::kErrBadFileNameOrNumber);
  if (isDriveSpec(spec)) vb::raise(vb::kErrPathNotFound);
  return priResolve(spec);
}

std::string currentDirectory() {
  std::vector<char> buffer(1024);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) throw vb::fromErrno(errno);
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

void changeDirectory(std::string_view path) {
  if (::chdir(nativePath(path).c_str()) == 0) return;
  const int err = errno;
  if (err == ENOENT || err == ENOTDIR) vb::raise(vb::kErrPathNotFound);
  throw vb::fromErrno(err);
}

}  // namespace platform
