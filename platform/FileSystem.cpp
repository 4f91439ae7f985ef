/*
 * Carries out the file queries, reads, copies, appends and deletions of the layers above, on paths
 * translated by nativePath(). During a dry run, content reads, appends and deletions work on the
 * memory store, while times, permission bits and searches still come from the disk. Operations
 * that add or remove a directory entry report it, so that kept listings stay current. A failing
 * system call becomes a VbError, except in the noexcept queries, which answer false or leave
 * defaults. The test seams count reads and writes in shared counters.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/DryRun.h"
#include "platform/FileDetail.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/VbError.h"

namespace platform {
namespace {

int gnFailWriteAt = 0;  // 0: the write seam is off
int gnWritesSeen = 0;
int gnFailReadAt = 0;  // 0: the read seam is off
int gnReadsSeen = 0;

// Counts one read for the seam; true when it is the one asked to fail.
bool pritfReadShallFail() noexcept {
  if (gnFailReadAt == 0) return false;
  // The seam fires once and turns itself off: set to 3, it lets two reads pass, fails the third
  // and lets the fourth pass.
  if (++gnReadsSeen != gnFailReadAt) return false;
  gnFailReadAt = 0;
  return true;
}

// Closes the descriptor on every way out of a scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  // Closes now, so that a failing close (delayed write error) is reported.
  void close() {
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the same number again when
    // this throws.
    fd_ = -1;
    if (::close(fd) != 0) throw vb::fromErrno(errno);
  }

 private:
  int fd_;
};

// An exception on the way counts as a failed stat, which lets the noexcept queries call this
// directly.
bool priStat(std::string_view spec, struct stat& st) noexcept {
  try {
    return ::stat(nativePath(spec).c_str(), &st) == 0;
  } catch (...) {
    return false;
  }
}

struct stat priStatOrThrow(std::string_view spec) {
  struct stat st {};
  if (::stat(nativePath(spec).c_str(), &st) != 0) throw vb::fromErrno(errno);
  return st;
}

int priOpen(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw vb::fromErrno(errno);
  return fd;
}

// Never through a link; and a FIFO without a reader fails at once instead of blocking.
int priOpenForAppend(std::string_view spec) {
  const std::string path = nativePath(spec);
  const int fd = priOpen(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
  // Reported even when the file was there before, because O_CREAT does not tell the two cases
  // apart.
  detail::noteEntryAdded(path);
  return fd;
}

// Matches without recursion by remembering only the last star and how much of the name it has
// swallowed. Letter case is ignored. For "a*b" and "axbyb", the star first takes "x" and b
// matches, but "yb" is left over; the star then grows to "xby", and the final b matches.
bool priWildcardMatch(std::string_view pattern, std::string_view name) noexcept {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || toLower(pattern[p]) == toLower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // Mismatch after a star: the star takes one more character and the rest of the pattern
      // starts again behind it.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over means no match: "abc" against "ab" stops at 2 of 3.
  return p == pattern.size();
}

bool priKeepMatch(const std::string& dir, const std::string& name, bool withDirectories) {
  struct stat st {};
  // stat follows links, so a dangling link is dropped and a link to a directory counts as a
  // directory.
  if (::stat((dir + "/" + name).c_str(), &st) != 0) return false;
  return withDirectories || !S_ISDIR(st.st_mode);
}

std::vector<std::string> priListMatches(const std::string& dir, std::string_view pattern,
                                        bool withDirectories) {
  std::vector<std::string> names;
  // A plain name is looked up in the kept listing, not searched for entry by entry.
  if (pattern.find_first_of("*?") == std::string_view::npos &&
      detail::cachedCaseVariants(dir, pattern, names)) {
    // The kept listing supplies names only, so each one is still checked on disk for existence and
    // kind.
    std::erase_if(
        names, [&](const std::string& name) { return !priKeepMatch(dir, name, withDirectories); });
    return names;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
  // A directory that cannot be opened gives an empty result, the same as one without matches.
  if (!handle) return names;
  while (const dirent* entry = ::readdir(handle.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || !priWildcardMatch(pattern, name)) continue;
    if (priKeepMatch(dir, name, withDirectories)) names.push_back(name);
  }
  return names;
}

}  // namespace

namespace detail {

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw vb::fromErrno(errno);
    // The kernel may take fewer bytes than offered; the next turn goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string readUpTo(int fd, std::size_t limit) {
  std::string data;
  char buffer[65536];
  while (data.size() < limit) {
    // Each turn counts as one read for the seam. Reading a 100-byte file to its end takes two: one
    // for the data and one that finds the end.
    if (pritfReadShallFail()) vb::raise(vb::kErrDeviceIO);
    // Never asks for more than the limit leaves, so the descriptor stands right after the returned
    // bytes and a copy loop can call again for the next piece.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw vb::fromErrno(errno);
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

bool writeShallFail() noexcept {
  if (gnFailWriteAt == 0) return false;
  if (++gnWritesSeen != gnFailWriteAt) return false;
  gnFailWriteAt = 0;
  return true;
}

}  // namespace detail

namespace {

// At most count bytes of a regular file. Opened without blocking, so that a FIFO returns at once
// and is refused with the rest that is not a regular file.
std::string priReadRegular(std::string_view spec, std::size_t count, std::size_t maxBytes) {
  bool tfDeleted = false;
  if (const std::string* held = dryrun::find(spec, tfDeleted)) {
    // The size limit applies to the whole file, not to the count bytes asked for.
    if (held->size() > maxBytes) vb::raise(vb::kErrOverflow);
    return held->substr(0, count);
  }
  // The disk may still have the file, but for this run it is gone.
  if (tfDeleted) vb::raise(vb::kErrFileNotFound);
  Fd fd(priOpen(nativePath(spec), O_RDONLY | O_NONBLOCK));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw vb::fromErrno(errno);
  if (!S_ISREG(st.st_mode)) vb::raise(vb::kErrPathFileAccess);
  // Checked before reading, so an oversized file is refused without being loaded.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) vb::raise(vb::kErrOverflow);
  return detail::readUpTo(fd.get(), count);
}

}  // namespace

namespace {

// What a dry run holds for the file: 1 there, 0 deleted, -1 not held (the disk knows).
int prinHeld(std::string_view spec) noexcept {
  try {
    bool tfDeleted = false;
    if (dryrun::find(spec, tfDeleted) != nullptr) return 1;
    return tfDeleted ? 0 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace

// True for a directory too, and false for a dangling link, since stat follows links. What the dry
// run holds goes before the disk.
bool fileExists(std::string_view spec) noexcept {
  if (const int nHeld = prinHeld(spec); nHeld >= 0) return nHeld == 1;
  struct stat st {};
  return priStat(spec, st);
}

bool directoryExists(std::string_view spec) noexcept {
  struct stat st {};
  return priStat(spec, st) && S_ISDIR(st.st_mode);
}

bool isRegularFile(std::string_view spec) noexcept {
  if (const int nHeld = prinHeld(spec); nHeld >= 0) return nHeld == 1;
  struct stat st {};
  return priStat(spec, st) && S_ISREG(st.st_mode);
}

bool isSymbolicLink(std::string_view spec) noexcept {
  try {
    struct stat st {};
    // With a trailing slash, lstat would follow the link and describe its target, so slashes are
    // stripped first; the root keeps its own.
    std::string path = nativePath(spec);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  } catch (...) {
    return false;
  }
}

bool sameFile(std::string_view a, std::string_view b) noexcept {
  struct stat stA {};
  struct stat stB {};
  // Inode numbers repeat across file systems, so the device must match as well. A file that cannot
  // be found equals nothing, not even itself.
  return priStat(a, stA) && priStat(b, stB) && stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

std::int64_t fileSize(std::string_view spec) {
  bool tfDeleted = false;
  if (const std::string* held = dryrun::find(spec, tfDeleted)) {
    return static_cast<std::int64_t>(held->size());
  }
  return priStatOrThrow(spec).st_size;
}

FileFacts fileFacts(std::string_view spec) noexcept {
  FileFacts facts;
  struct stat st {};
  // One stat serves all these facts, so they describe the same moment; if it fails, the defaults
  // stay.
  if (priStat(spec, st)) {
    facts.tfExists = true;
    facts.tfRegular = S_ISREG(st.st_mode);
    facts.tfReadOnly = (st.st_mode & S_IWUSR) == 0;
    facts.nSize = st.st_size;
    facts.nDevice = st.st_dev;
    facts.nInode = st.st_ino;
  }
  try {
    bool tfDeleted = false;
    if (const std::string* held = dryrun::find(spec, tfDeleted)) {
      facts.tfRegular = true;
      facts.nSize = static_cast<std::int64_t>(held->size());
    } else if (tfDeleted) {
      facts.tfRegular = false;
    }
  } catch (...) {
  }
  return facts;
}

std::time_t fileModifiedTime(std::string_view spec) {
  return priStatOrThrow(spec).st_mtime;
}

bool isReadOnly(std::string_view spec) {
  // Looks at the owner's write bit alone, the same test AtomicFile uses to refuse a file, and not
  // at whether this process could write.
  return (priStatOrThrow(spec).st_mode & S_IWUSR) == 0;
}

std::vector<std::string> findFiles(std::string_view spec, bool withDirectories) {
  try {
    if (spec.empty() || isDriveSpec(spec)) return {};
    std::size_t pos = spec.size();
    while (pos > 0 && !isSeparator(spec[pos - 1])) --pos;
    std::string_view pattern = spec.substr(pos);
    // A bare directory, or "*.*", lists everything, as the Windows search does.
    if (pattern.empty() || pattern == "*.*") pattern = "*";
    const std::string_view dirPart = pos == 0 ? "." : spec.substr(0, pos - 1);
    const std::string dir = nativePath(dirPart.empty() ? "/" : dirPart);
    return priListMatches(dir, pattern, withDirectories);
  } catch (...) {
    return {};
  }
}

void copyFile(std::string_view from, std::string_view to) {
  Fd source(priOpen(nativePath(from), O_RDONLY));
  struct stat st {};
  if (::fstat(source.get(), &st) != 0) throw vb::fromErrno(errno);
  const std::string target = nativePath(to);
  struct stat existing {};
  // Truncating the target first would destroy a file copied onto itself.
  if (::stat(target.c_str(), &existing) == 0 && existing.st_dev == st.st_dev &&
      existing.st_ino == st.st_ino) {
    vb::raise(vb::kErrPermissionDenied);
  }
  // A new target is accessible to its owner alone until the copy is complete.
  Fd dest(priOpen(target, O_WRONLY | O_CREAT | O_TRUNC, 0600));
  detail::noteEntryAdded(target);
  // Pieces of 1 MiB bound the memory used: a file of 2.5 MiB takes three, and the empty fourth
  // ends the loop.
  for (std::string chunk; !(chunk = detail::readUpTo(source.get(), 1 << 20)).empty();) {
    detail::writeAll(dest.get(), chunk);
  }
  // Set explicitly, because the mode given to open is cut by the umask and ignored for a file that
  // already exists.
  if (::fchmod(dest.get(), st.st_mode & 07777) != 0) throw vb::fromErrno(errno);
  dest.close();
}

void deleteFile(std::string_view spec) {
  const std::string path = nativePath(spec);
  struct stat st {};
  const int nHeld = prinHeld(spec);
  // A second deletion in a dry run fails as it would on disk.
  if (nHeld == 0) vb::raise(vb::kErrFileNotFound);
  // The disk is asked only when the store does not hold the file, which may exist in memory alone.
  // lstat looks at a link itself, so a link is refused below as not regular.
  if (nHeld < 0 && ::lstat(path.c_str(), &st) != 0) throw vb::fromErrno(errno);
  if (nHeld < 0 && !S_ISREG(st.st_mode)) vb::raise(vb::kErrPathFileAccess);
  if (dryrun::active()) {
    dryrun::remove(spec);
    return;
  }
  if (::unlink(path.c_str()) != 0) throw vb::fromErrno(errno);
  detail::noteEntryRemoved(path);
}

void makeDirectory(std::string_view spec) {
  if (dryrun::active()) return;
  const std::string path = nativePath(spec);
  if (::mkdir(path.c_str(), 0777) == 0) {
    detail::noteDirectoryMade(path);
    return;
  }
  // The runtime's MkDir reports an existing directory as an access error.
  if (errno == EEXIST) vb::raise(vb::kErrPathFileAccess);
  throw vb::fromErrno(errno);
}

std::string readFile(std::string_view spec, std::size_t maxBytes) {
  return priReadRegular(spec, std::string::npos, maxBytes);
}

std::string readFileHead(std::string_view spec, std::size_t count) {
  return priReadRegular(spec, count, std::string::npos);
}

void appendFile(std::string_view spec, std::string_view bytes) {
  // Counted before the dry-run branch, so the seam works the same in both modes.
  if (detail::writeShallFail()) vb::raise(vb::kErrDiskFull);
  if (dryrun::active()) {
    dryrun::append(spec, bytes);
    return;
  }
  Fd fd(priOpenForAppend(spec));
  detail::writeAll(fd.get(), bytes);
  fd.close();
}

AppendingFile::~AppendingFile() {
  close();
}

AppendingFile::AppendingFile(AppendingFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), spec_(std::move(other.spec_)) {}

AppendingFile& AppendingFile::operator=(AppendingFile&& other) noexcept {
  // Without this check, moving an object onto itself would close its own file and lose its spec.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    spec_ = std::move(other.spec_);
  }
  return *this;
}

void AppendingFile::append(std::string_view spec, std::string_view bytes) {
  if (detail::writeShallFail()) vb::raise(vb::kErrDiskFull);
  if (dryrun::active()) {
    // Nothing stays open during a dry run; the first append after it opens the file anew.
    close();
    dryrun::append(spec, bytes);
    return;
  }
  // The descriptor is reused while the spec stays the same text; another spelling of the same path
  // opens the file again.
  if (fd_ < 0 || spec != spec_) {
    // Closing first also clears the spec, so if the open below throws, the object is simply closed
    // and the next append tries again.
    close();
    fd_ = priOpenForAppend(spec);
    spec_ = spec;
  }
  detail::writeAll(fd_, bytes);
}

void AppendingFile::close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  spec_.clear();
}

void replaceFileAtomically(std::string_view spec, std::string_view bytes) {
  // If the write or the commit throws, the temporary file is removed and the old content stays.
  AtomicFile file(spec);
  file.write(bytes);
  file.commit();
}

std::string tempDirectory() {
  const char* env = std::getenv("TMPDIR");
  // An unset and an empty TMPDIR both fall back to /tmp; the result ends in a slash either way.
  std::string dir = env && *env ? env : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string makeTempFile(std::string_view dir, std::string_view prefix) {
  std::string path = dir.empty() ? tempDirectory() : nativePath(dir);
  if (path.back() != '/') path += '/';
  path.append(prefix).append("XXXXXX");
  // Creates the file and writes the chosen name over the six X's in path, so path is the real name
  // from here on. The file stays behind, empty and closed, for the caller to use and delete.
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) throw vb::fromErrno(errno);
  ::close(fd);
  detail::noteEntryAdded(path);
  return path;
}

bool libraryLoads(std::string_view name) noexcept {
  try {
    // This really loads the library, so one whose own dependencies are missing answers false as
    // well.
    void* handle = ::dlopen(std::string(name).c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return false;
    ::dlclose(handle);
    return true;
  } catch (...) {
    return false;
  }
}

namespace testing {
void failNthWrite(int n) noexcept {
  // Zero or a negative number turns the seam off. The count restarts here, so n is counted from
  // this call.
  gnFailWriteAt = n < 0 ? 0 : n;
  gnWritesSeen = 0;
}
void failNthRead(int n) noexcept {
  gnFailReadAt = n < 0 ? 0 : n;
  gnReadsSeen = 0;
}
}  // namespace testing

}  // namespace platform
