#pragma once
// A real, private temporary directory for one test, removed with everything in it when
// the object goes; plus a guard that restores the current directory.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testutil {

class TempDir {
 public:
  TempDir() {
    const char* env = std::getenv("TMPDIR");
    std::string pattern = (env && *env ? std::string(env) : std::string("/tmp")) + "/zinth-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // Read-only directories left by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
      }
    }
    std::filesystem::remove_all(path_, ec);
  }

  // The directory's absolute path, without a trailing "/".
  [[nodiscard]] const std::string& path() const { return path_; }
  // The path of name (which may hold "/") inside the directory; nothing is created.
  [[nodiscard]] std::string file(std::string_view name) const {
    return path_ + "/" + std::string(name);
  }
  // Writes bytes exactly as given, creating parent directories; returns the path.
  std::string write(std::string_view name, std::string_view bytes) const {
    const std::string spec = file(name);
    std::filesystem::create_directories(std::filesystem::path(spec).parent_path());
    std::ofstream out(spec, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + spec);
    return spec;
  }
  // The file's bytes; empty when it cannot be read.
  [[nodiscard]] std::string read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Creates a directory (and its parents); returns the path.
  std::string makeDir(std::string_view name) const {
    const std::string spec = file(name);
    std::filesystem::create_directories(spec);
    return spec;
  }
  // Names of the entries of a directory inside this one ("" for this one), sorted.
  [[nodiscard]] std::vector<std::string> names(std::string_view dir = {}) const {
    std::vector<std::string> result;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(dir.empty() ? path_ : file(dir), ec)) {
      result.push_back(entry.path().filename().string());
    }
    std::sort(result.begin(), result.end());
    return result;
  }

 private:
  std::string path_;
};

// Changes the current directory for a scope and restores it after.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
  ~ScopedCurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }

 private:
  std::filesystem::path saved_;
};

// Sets (or, with nullptr, unsets) an environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) saved_ = old;
    hadValue_ = old != nullptr;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    hadValue_ ? ::setenv(name_.c_str(), saved_.c_str(), 1) : ::unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::string saved_;
  bool hadValue_ = false;
};

}  // namespace testutil

// Short names for tests that do not qualify them.
using testutil::ScopedCurrentDir;
using testutil::ScopedEnv;
using testutil::TempDir;
