#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "platform/DeferredSync.h"
#include "platform/DryRun.h"
#include "platform/FileDetail.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/VbError.h"

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string priDirName(const std::string& path) {
  const auto pos = path.rfind('/');
  return pos == 0 || pos == std::string::npos ? "/" : path.substr(0, pos);
}

// The final target of a chain of symbolic links, which need not exist yet; st is that target's
// lstat (a target that is no link: its stat) and tfFound whether it exists. tfWasLink: path
// itself is a link.
std::string priFollowLinks(std::string path, struct stat& st, bool& tfFound, bool& tfWasLink) {
  tfWasLink = false;
  for (int hops = 0; hops < 40; ++hops) {
    tfFound = ::lstat(path.c_str(), &st) == 0;
    if (!tfFound || !S_ISLNK(st.st_mode)) return path;
    if (hops == 0) tfWasLink = true;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) throw vb::fromErrno(errno);
    link.resize(static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : priDirName(path) + "/" + link;
  }
  throw vb::fromErrno(ELOOP);
}

mode_t priNewFileMode() noexcept {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself durable; a failure here loses nothing already renamed.
void priSyncDirectory(const std::string& dir) noexcept {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

bool pritfIsLink(const std::string& path) noexcept {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void priClose(int& fd) noexcept {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Six letters or digits for a temporary file's name; O_EXCL makes a name taken by anyone
// else fail, and the next one is tried.
void priFillRandom(char* p) noexcept {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::uint64_t state = 0;
  if (state == 0) {
    state = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
            static_cast<std::uint64_t>(::time(nullptr)) ^ reinterpret_cast<std::uintptr_t>(&state);
  }
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  std::uint64_t bits = state;
  for (int i = 0; i < 6; ++i, bits /= 62) p[i] = kChars[bits % 62];
}

// Creates "<dir>/~TMPxxxxxx" with the permission bits the file will have (the umask
// permitting), so that most commits need no chmod; returns the descriptor.
int priCreateTemp(const std::string& dir, mode_t bits, std::string& temp) {
  temp = dir + (dir == "/" ? "" : "/") + "~TMPXXXXXX";
  char* const name = temp.data() + temp.size() - 6;
  for (int tries = 0; tries < 1000; ++tries) {
    priFillRandom(name);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, bits);
    if (fd >= 0) return fd;
    if (errno != EEXIST && errno != EINTR) break;
  }
  const int err = errno;
  temp.clear();
  throw vb::fromErrno(err);
}

uid_t priEffectiveUser() noexcept {
  static const uid_t euid = ::geteuid();
  return euid;
}

}  // namespace

struct AtomicFile::State {
  std::string target;
  std::string temp;
  int fd = -1;          // the temporary file; -1 once committed or abandoned
  int originalFd = -1;  // the present content, read alongside the writes
  bool same = false;    // the bytes so far equal the start of the present content
  bool exists = false;
  struct stat targetStat {};
  std::optional<mode_t> mode;               // the mode a copy takes from its source
  std::optional<std::string_view> present;  // the present content as the caller read it
  std::size_t nCompared = 0;                // bytes of present matched so far
  std::size_t nWritten = 0;
  std::string buffer;
  std::string uncompared;  // written bytes not yet compared with the present content
  bool dry = false;  // a dry run: the whole new content stays in buffer, nothing touches the disk
  bool finished = false;  // the temporary file is complete and closed; only the rename is left

  void requireOpen() const {
    if (fd < 0 && !dry) vb::raise(vb::kErrBadFileNameOrNumber);
  }
  void flush() {
    detail::writeAll(fd, buffer);
    buffer.clear();
  }
  void compare(std::string_view bytes) noexcept {
    if (!same) return;
    if (present) {
      same = present->substr(nCompared, bytes.size()) == bytes;
      nCompared += bytes.size();
      return;
    }
    try {
      same = detail::readUpTo(originalFd, bytes.size()) == bytes;
    } catch (...) {
      same = false;
    }
    if (!same) priClose(originalFd);
  }
  void compareUncompared() noexcept {
    compare(uncompared);
    uncompared.clear();
  }
  [[nodiscard]] mode_t bits() const {
    return mode ? *mode : exists ? (targetStat.st_mode & 07777) : priNewFileMode();
  }
  // Flushed now, or left to the scope's sync with its data already on its way.
  void finishTemp(bool tfFlushNow) {
    flush();
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw vb::fromErrno(errno);
    if (tfFlushNow) {
      detail::flushFile(fd);
    } else {
      detail::startWriteback(fd);
      detail::noteWritten(fd, st.st_dev);
    }
    // Created with the wanted bits; only a umask that took some away needs a chmod.
    const mode_t wanted = bits();
    if ((st.st_mode & 07777) != wanted && ::fchmod(fd, wanted) != 0) throw vb::fromErrno(errno);
    if (exists && priEffectiveUser() == 0 &&
        (st.st_uid != targetStat.st_uid || st.st_gid != targetStat.st_gid) &&
        ::fchown(fd, targetStat.st_uid, targetStat.st_gid) != 0) {
      throw vb::fromErrno(errno);
    }
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) throw vb::fromErrno(errno);
  }
  // Names the target, refuses what may not be replaced, and creates the temporary file.
  // A copy (tfCopy) never goes through a link in the file's place, nor, with
  // tfRefuseLinkedFolder, through a link as the folder holding it.
  void open(std::string_view spec, bool tfCopy, bool tfRefuseLinkedFolder = false) {
    bool tfWasLink = false;
    std::string path = nativePath(spec);
    if (tfRefuseLinkedFolder && pritfIsLink(priDirName(path))) vb::raise(vb::kErrPathFileAccess);
    target = priFollowLinks(std::move(path), targetStat, exists, tfWasLink);
    if (tfCopy && tfWasLink) vb::raise(vb::kErrPathFileAccess);
    if (exists && S_ISDIR(targetStat.st_mode)) vb::raise(vb::kErrPathFileAccess);
    if (exists && (targetStat.st_mode & S_IWUSR) == 0) vb::raise(vb::kErrPermissionDenied);
    if (dryrun::active()) {
      dry = true;
      return;
    }
    fd = priCreateTemp(priDirName(target), bits(), temp);
    if (present) {
      same = exists;
    } else {
      if (exists) originalFd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
      same = originalFd >= 0;
    }
  }
};

AtomicFile::AtomicFile(std::string_view spec) : state_(std::make_unique<State>()) {
  state_->open(spec, false);
}

AtomicFile::AtomicFile(std::string_view spec, std::string_view present)
    : state_(std::make_unique<State>()) {
  state_->present = present;
  state_->open(spec, false);
}

AtomicFile::~AtomicFile() {
  abandon();
}

void AtomicFile::write(std::string_view bytes) {
  State& s = *state_;
  s.requireOpen();
  s.nWritten += bytes.size();
  if (s.dry) {
    s.buffer.append(bytes);
    return;
  }
  try {
    if (detail::writeShallFail()) {
      s.flush();
      detail::writeAll(s.fd, bytes.substr(0, bytes.size() / 2));
      vb::raise(vb::kErrDiskFull);
    }
    // Compared in large pieces: one read of the present content per piece, not per write.
    if (s.same && s.present) {
      s.compare(bytes);
    } else if (s.same) {
      s.uncompared.append(bytes);
      if (s.uncompared.size() >= kBufferSize) s.compareUncompared();
    }
    s.buffer.append(bytes);
    if (s.buffer.size() >= kBufferSize) s.flush();
  } catch (...) {
    abandon();
    throw;
  }
}

bool AtomicFile::unchanged() noexcept {
  State& s = *state_;
  if (s.dry) {
    try {
      return fileExists(s.target) && readFile(s.target) == s.buffer;
    } catch (...) {
      return false;
    }
  }
  if (s.fd < 0 || !s.same) return false;
  if (s.present) return s.nCompared == s.present->size();
  s.compareUncompared();
  if (!s.same) return false;
  // The present content must end where the new one does.
  try {
    s.same = detail::readUpTo(s.originalFd, 1).empty();
  } catch (...) {
    s.same = false;
  }
  if (!s.same) priClose(s.originalFd);
  return s.same;
}

void AtomicFile::finish() {
  State& s = *state_;
  if (s.finished) return;
  s.requireOpen();
  if (s.dry) return;
  try {
    s.finishTemp(detail::flushNow());
  } catch (...) {
    abandon();
    throw;
  }
  s.finished = true;
}

void AtomicFile::commit() {
  State& s = *state_;
  if (!s.finished) s.requireOpen();
  if (s.dry) {
    dryrun::replace(s.target, std::move(s.buffer));
    s.dry = false;  // as a committed file: later calls fail
    return;
  }
  finish();
  if (::rename(s.temp.c_str(), s.target.c_str()) != 0) {
    const int err = errno;
    abandon();
    throw vb::fromErrno(err);
  }
  s.finished = false;
  detail::noteEntryRemoved(s.temp);
  detail::noteEntryAdded(s.target);
  s.temp.clear();
  priClose(s.originalFd);
  if (detail::flushNow()) priSyncDirectory(priDirName(s.target));
}

void AtomicFile::abandon() noexcept {
  State& s = *state_;
  s.dry = false;
  s.finished = false;
  s.buffer.clear();
  priClose(s.originalFd);
  priClose(s.fd);
  if (!s.temp.empty() && ::unlink(s.temp.c_str()) == 0) detail::noteEntryRemoved(s.temp);
  s.temp.clear();
}

namespace {

// A link planted in the copy's place, or as its folder, would lead the copy out of it.
void priRefuseLinks(std::string_view to, bool tfRefuseLinkedFolder) {
  std::string target = nativePath(to);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (pritfIsLink(target) || (tfRefuseLinkedFolder && pritfIsLink(priDirName(target)))) {
    vb::raise(vb::kErrPathFileAccess);
  }
}

}  // namespace

void copyFileAtomically(std::string_view from, std::string_view to, bool tfRefuseLinkedFolder) {
  priRefuseLinks(to, tfRefuseLinkedFolder);
  if (dryrun::active()) {
    AtomicFile copy;
    copy.state_->open(to, true);
    copy.write(readFile(from));
    copy.commit();
    return;
  }
  const int source = ::open(nativePath(from).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source < 0) throw vb::fromErrno(errno);
  int sourceFd = source;
  try {
    struct stat st {};
    if (::fstat(sourceFd, &st) != 0) throw vb::fromErrno(errno);
    // A device would copy without end.
    if (!S_ISREG(st.st_mode)) vb::raise(vb::kErrPathFileAccess);
    AtomicFile copy;
    copy.state_->mode = st.st_mode & 07777;
    copy.state_->open(to, true);
    for (std::string piece; !(piece = detail::readUpTo(sourceFd, kBufferSize)).empty();) {
      copy.write(piece);
    }
    copy.commit();
  } catch (...) {
    priClose(sourceFd);
    throw;
  }
  priClose(sourceFd);
}

void copyBytesAtomically(std::string_view bytes, unsigned mode, std::string_view to) {
  AtomicFile copy;
  copy.state_->mode = mode & 07777;
  copy.state_->open(to, true, true);
  for (std::size_t at = 0; at < bytes.size(); at += kBufferSize) {
    copy.write(bytes.substr(at, kBufferSize));
  }
  copy.commit();
}

namespace {
bool gtfRefuseLinks = false;
}  // namespace

namespace testing {
void refuseLinks(bool tfRefuse) noexcept {
  gtfRefuseLinks = tfRefuse;
}
}  // namespace testing

bool linkFile(std::string_view from, std::string_view to) {
  if (dryrun::active() || gtfRefuseLinks) return false;
  const std::string target = nativePath(to);
  if (pritfIsLink(priDirName(target))) vb::raise(vb::kErrPathFileAccess);
  if (::linkat(AT_FDCWD, nativePath(from).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) !=
      0) {
    return false;
  }
  detail::noteEntryAdded(target);
  if (detail::flushNow()) {
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
      try {
        detail::flushFile(fd);
      } catch (...) {
        ::close(fd);
        throw;
      }
      ::close(fd);
    }
    priSyncDirectory(priDirName(target));
  }
  return true;
}

std::size_t AtomicFile::size() const noexcept {
  return state_->nWritten;
}

bool AtomicFile::tfSoleName() const noexcept {
  return state_->exists && state_->targetStat.st_nlink == 1;
}

unsigned AtomicFile::presentMode() const noexcept {
  return state_->targetStat.st_mode & 07777;
}

AtomicFile::AtomicFile() : state_(std::make_unique<State>()) {}

}  // namespace platform
