#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/FileDetail.h"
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

// One directory's entries: the names, and by folded name the entry and how many share it.
struct Listing {
  bool tfListed = false;  // false: the directory could not be read
  std::unordered_set<std::string> names;
  std::unordered_map<std::string, std::pair<std::string, int>> folded;

  void add(const std::string& name) {
    if (!names.insert(name).second) return;
    auto& [entry, count] = folded[sLower(name)];
    entry = name;
    ++count;
  }
  void remove(const std::string& name) {
    if (names.erase(name) == 0) return;
    const auto it = folded.find(sLower(name));
    if (it != folded.end() && --it->second.second == 0) folded.erase(it);
  }
};

struct DirectoryCacheState {
  int nScopes = 0;
  int nListingsRead = 0;
  std::unordered_map<std::string, Listing> listings;  // by directory path
};

DirectoryCacheState& priCache() {
  static DirectoryCacheState cache;
  return cache;
}

Listing priReadListing(const std::string& dir) {
  ++priCache().nListingsRead;
  Listing listing;
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
  if (!handle) return listing;
  listing.tfListed = true;
  while (const dirent* entry = ::readdir(handle.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") listing.add(std::string(name));
  }
  return listing;
}

// The kept listing of dir, read at its first use; nullptr outside a DirectoryCache scope
// and for a directory that cannot be read.
const Listing* priCachedListing(const std::string& dir) {
  DirectoryCacheState& cache = priCache();
  if (cache.nScopes == 0) return nullptr;
  auto it = cache.listings.find(dir);
  if (it == cache.listings.end()) it = cache.listings.emplace(dir, priReadListing(dir)).first;
  return it->second.tfListed ? &it->second : nullptr;
}

// Applies update to the cached listing of path's directory, when there is one.
template <class F>
void priUpdateListing(std::string_view path, F&& update) noexcept {
  DirectoryCacheState& cache = priCache();
  const auto pos = path.rfind('/');
  if (cache.nScopes == 0 || pos == std::string_view::npos) return;
  const std::string dir(pos == 0 ? std::string_view("/") : path.substr(0, pos));
  const auto it = cache.listings.find(dir);
  if (it == cache.listings.end() || !it->second.tfListed) return;
  try {
    update(it->second, std::string(path.substr(pos + 1)));
  } catch (...) {
    cache.listings.erase(it);  // read again at its next use
  }
}

// The one entry of dir whose name matches name case-insensitively; otherwise (none, or
// more than one) the name as the caller spelled it.
std::string priMatchEntry(const std::string& dir, const std::string& name) {
  if (const Listing* listing = priCachedListing(dir)) {
    const auto it = listing->folded.find(sLower(name));
    if (it != listing->folded.end() && it->second.second == 1) return it->second.first;
    return name;
  }
  ++priCache().nListingsRead;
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
    const Listing* listing = priCachedListing(path.empty() ? "/" : path);
    // Kept as spelled when listed so, or when no entry differs from it in letter case alone
    // (whoever made one of that spelling meanwhile); else looked for.
    const bool tfAsSpelled = listing != nullptr && (listing->names.count(part) != 0 ||
                                                    listing->folded.count(sLower(part)) == 0);
    if (tfAsSpelled || priEntryExists(candidate)) {
      path = candidate;
    } else {
      path += "/" + priMatchEntry(path.empty() ? "/" : path, part);
    }
  }
  return path.empty() ? "/" : path;
}

}  // namespace

DirectoryCache::DirectoryCache() noexcept {
  ++priCache().nScopes;
}

DirectoryCache::~DirectoryCache() {
  if (--priCache().nScopes == 0) priCache().listings.clear();
}

namespace detail {

void noteEntryAdded(std::string_view path) noexcept {
  priUpdateListing(path, [](Listing& listing, const std::string& name) { listing.add(name); });
  // A directory looked into before it was there would otherwise stay unlisted to the end.
  DirectoryCacheState& cache = priCache();
  if (cache.nScopes == 0) return;
  try {
    const auto it = cache.listings.find(std::string(path));
    if (it != cache.listings.end() && !it->second.tfListed) cache.listings.erase(it);
  } catch (...) {
  }
}

void noteDirectoryMade(std::string_view path) noexcept {
  noteEntryAdded(path);
  DirectoryCacheState& cache = priCache();
  if (cache.nScopes == 0) return;
  try {
    Listing empty;
    empty.tfListed = true;  // new, so nothing in it but what the program puts there
    cache.listings.insert_or_assign(std::string(path), std::move(empty));
  } catch (...) {
  }
}

void noteEntryRemoved(std::string_view path) noexcept {
  priUpdateListing(path, [](Listing& listing, const std::string& name) { listing.remove(name); });
}

bool cachedCaseVariants(const std::string& dir, std::string_view name,
                        std::vector<std::string>& names) {
  const Listing* listing = priCachedListing(dir);
  if (listing == nullptr) return false;
  names.clear();
  const auto it = listing->folded.find(sLower(name));
  if (it == listing->folded.end()) return true;
  if (it->second.second == 1) {
    names.push_back(it->second.first);
    return true;
  }
  for (const std::string& entry : listing->names) {
    if (equalsNoCase(entry, name)) names.push_back(entry);
  }
  return true;
}

}  // namespace detail

namespace testing {
int directoryListingCount() noexcept {
  return priCache().nListingsRead;
}
}  // namespace testing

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
