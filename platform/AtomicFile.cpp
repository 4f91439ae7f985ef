#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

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

// The final target of a chain of symbolic links, which need not exist yet.
std::string priFollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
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

}  // namespace

struct AtomicFile::State {
  std::string target;
  std::string temp;
  int fd = -1;          // the temporary file; -1 once committed or abandoned
  int originalFd = -1;  // the present content, read alongside the writes
  bool same = false;    // the bytes so far equal the start of the present content
  bool exists = false;
  struct stat targetStat {};
  std::optional<mode_t> mode;  // the mode a copy takes from its source
  std::string buffer;
  std::string uncompared;
  bool dry = false;  // a dry run: the whole new content stays in buffer, nothing touches the disk
                     // // written bytes not yet compared with the present content

  void requireOpen() const {
    if (fd < 0 && !dry) vb::raise(vb::kErrBadFileNameOrNumber);
  }
  void flush() {
    detail::writeAll(fd, buffer);
    buffer.clear();
  }
  void compare(std::string_view bytes) noexcept {
    if (!same) return;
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
  // Flushed now, or left to the scope's sync with its data already on its way.
  void finishTemp(bool tfFlushNow) {
    flush();
    if (tfFlushNow) {
      detail::flushFile(fd);
    } else {
      detail::startWriteback(fd);
      detail::noteWritten(fd);
    }
    const mode_t bits = mode ? *mode : exists ? (targetStat.st_mode & 07777) : priNewFileMode();
    if (::fchmod(fd, bits) != 0) throw vb::fromErrno(errno);
    if (exists && ::geteuid() == 0 && ::fchown(fd, targetStat.st_uid, targetStat.st_gid) != 0) {
      throw vb::fromErrno(errno);
    }
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) throw vb::fromErrno(errno);
  }
};

AtomicFile::AtomicFile(std::string_view spec) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.target = priFollowLinks(nativePath(spec));
  s.exists = ::stat(s.target.c_str(), &s.targetStat) == 0;
  if (s.exists && S_ISDIR(s.targetStat.st_mode)) vb::raise(vb::kErrPathFileAccess);
  if (s.exists && (s.targetStat.st_mode & S_IWUSR) == 0) vb::raise(vb::kErrPermissionDenied);
  if (dryrun::active()) {
    s.dry = true;
    return;
  }
  const std::string dir = priDirName(s.target);
  s.temp = dir + (dir == "/" ? "" : "/") + "~TMPXXXXXX";
  s.fd = ::mkostemp(s.temp.data(), O_CLOEXEC);
  if (s.fd < 0) throw vb::fromErrno(errno);
  if (s.exists) s.originalFd = ::open(s.target.c_str(), O_RDONLY | O_CLOEXEC);
  s.same = s.originalFd >= 0;
}

AtomicFile::~AtomicFile() {
  abandon();
}

void AtomicFile::write(std::string_view bytes) {
  State& s = *state_;
  s.requireOpen();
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
    if (s.same) {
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

void AtomicFile::commit() {
  State& s = *state_;
  s.requireOpen();
  if (s.dry) {
    dryrun::replace(s.target, std::move(s.buffer));
    s.dry = false;  // as a committed file: later calls fail
    return;
  }
  const bool tfFlushNow = detail::flushNow();
  try {
    s.finishTemp(tfFlushNow);
    if (::rename(s.temp.c_str(), s.target.c_str()) != 0) throw vb::fromErrno(errno);
  } catch (...) {
    abandon();
    throw;
  }
  detail::noteEntryRemoved(s.temp);
  detail::noteEntryAdded(s.target);
  s.temp.clear();
  priClose(s.originalFd);
  if (tfFlushNow) priSyncDirectory(priDirName(s.target));
}

void AtomicFile::abandon() noexcept {
  State& s = *state_;
  s.dry = false;
  s.buffer.clear();
  priClose(s.originalFd);
  priClose(s.fd);
  if (!s.temp.empty() && ::unlink(s.temp.c_str()) == 0) detail::noteEntryRemoved(s.temp);
  s.temp.clear();
}

void copyFileAtomically(std::string_view from, std::string_view to, bool tfRefuseLinkedFolder) {
  // A link planted in the copy's place would lead the copy out of its folder.
  std::string target = nativePath(to);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (pritfIsLink(target) || (tfRefuseLinkedFolder && pritfIsLink(priDirName(target)))) {
    vb::raise(vb::kErrPathFileAccess);
  }
  if (dryrun::active()) {
    AtomicFile copy(to);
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
    AtomicFile copy(to);
    copy.state_->mode = st.st_mode & 07777;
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

}  // namespace platform
