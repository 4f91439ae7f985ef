#include "support/modFileUtil.h"

#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

constexpr const char* kTempPrefix = "~TMP";
constexpr const char* kTempFallback = "./~TMP_TMP.$$$";

bool priIsAbsolute(const std::string& spec) {
  return platform::isDriveSpec(spec) || (!spec.empty() && platform::isSeparator(spec[0]));
}

// The directory that changing to dir would make current: dir itself when it can be
// reached, else the current one (a failed change leaves the current directory as it is).
// A drive-letter directory lies on no drive of this system and cannot be reached.
std::string priReachableDirectory(const std::string& dir) {
  if (!dir.empty() && !platform::isDriveSpec(dir)) {
    try {
      std::string full = platform::fullPathName(dir);
      if (platform::directoryExists(full)) return full;
    } catch (...) {
    }
  }
  return platform::currentDirectory();
}

std::string priTempDirectory(const std::string& directory) {
  if (!directory.empty()) return file_sFullPathName(directory);
  try {
    return platform::tempDirectory();
  } catch (...) {
    return "./";
  }
}

}  // namespace

std::string file_sFileName(const std::string& spec) {
  const std::size_t pos = spec.find_last_of(":\\/");
  return pos == std::string::npos ? spec : spec.substr(pos + 1);
}

void file_SplitPath(const std::string& spec, std::string& directory, std::string& name) {
  const std::size_t pos = spec.find_last_of("\\/");
  if (pos == std::string::npos) {
    name = spec;
    directory.clear();
    return;
  }
  std::string dir = spec.substr(0, pos);
  name = spec.substr(pos + 1);
  directory = std::move(dir);
}

bool file_tfFileExists(const std::string& spec) {
  try {
    (void)platform::fileModifiedTime(spec);
    return true;
  } catch (...) {
    return false;
  }
}

bool file_tfFileFound(const std::string& spec) {
  if (spec.empty()) return false;
  try {
    return !platform::findFiles(spec, true).empty();
  } catch (...) {
    return false;
  }
}

std::string file_sFullPathName(const std::string& spec) {
  try {
    return platform::fullPathName(spec);
  } catch (...) {
    return spec;
  }
}

std::string file_sResolvePath(const std::string& baseSpec, const std::string& spec,
                              const std::string& defaultSpec) {
  const std::string& toResolve = spec.empty() ? defaultSpec : spec;
  if (toResolve.empty() || priIsAbsolute(toResolve)) return file_sFullPathName(toResolve);
  std::string baseDir;
  std::string baseName;
  file_SplitPath(baseSpec, baseDir, baseName);
  if (baseDir.empty() && !baseSpec.empty() && platform::isSeparator(baseSpec[0])) baseDir = "/";
  // Resolved against the base's directory without touching the current one, so no
  // failure on the way can leave the process in another directory.
  try {
    std::string dir = priReachableDirectory(baseDir);
    if (dir.empty() || !platform::isSeparator(dir.back())) dir += '/';
    return file_sFullPathName(dir + toResolve);
  } catch (...) {
    return file_sFullPathName(toResolve);
  }
}

void file_ChangeDirectory(const std::string& path) {
  // A drive-letter path names no drive here: like a failed drive change, nothing moves.
  if (path.empty() || platform::isDriveSpec(path)) return;
  try {
    platform::changeDirectory(path);
  } catch (...) {
  }
}

std::string file_sTempFileName(const std::string& directory) {
  try {
    return platform::makeTempFile(priTempDirectory(directory), kTempPrefix);
  } catch (...) {
    return kTempFallback;
  }
}

bool file_tfLibraryLoads(const std::string& libraryName) {
  if (libraryName.empty()) return false;
  return platform::libraryLoads(libraryName);
}
