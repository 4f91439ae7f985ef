#pragma once
// Paths as the program reads them (Windows-style, "\" or "/") mapped onto POSIX.

#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] inline bool isSeparator(char c) noexcept {
  return c == '\\' || c == '/';
}

// "C:..." : a drive-letter spec; absolute, and names no existing file on POSIX.
[[nodiscard]] bool isDriveSpec(std::string_view spec) noexcept;

// The spec made absolute against the current directory, "." and ".." resolved
// lexically, "/" separators; each component keeps the real letter case of an existing
// entry, takes the one entry matching it case-insensitively, or keeps the caller's
// spelling (lower-cased, it would name another file here). A drive-letter spec is
// normalised (separators, dots) and never resolved against the current directory.
// Throws VbError when the current directory cannot be had, and 52 "Bad file name or
// number" for an empty spec.
[[nodiscard]] std::string fullPathName(std::string_view spec);

// The spec as this system names it, for file operations: made absolute and resolved
// like fullPathName. A drive-letter spec names nothing here: throws VbError 76
// "Path not found".
[[nodiscard]] std::string nativePath(std::string_view spec);

// While one lives, each directory that resolution walks through is listed once and its
// listing kept: a run resolves many specs in the same few directories. Entries the
// program itself makes or removes meanwhile are kept up to date; others made by someone
// else are still found by name, but not by letter case, until the scope ends.
class DirectoryCache {
 public:
  DirectoryCache() noexcept;
  ~DirectoryCache();
  DirectoryCache(const DirectoryCache&) = delete;
  DirectoryCache& operator=(const DirectoryCache&) = delete;
};

namespace testing {
// Directory listings read for letter-case resolution since the start, kept or not.
[[nodiscard]] int directoryListingCount() noexcept;
}  // namespace testing

// The current directory, absolute, without a trailing "/" (except the root).
[[nodiscard]] std::string currentDirectory();
// Changes the current directory; throws VbError (76 "Path not found", ...).
void changeDirectory(std::string_view path);

}  // namespace platform
