/*
 * Tracks which file systems have been written inside DeferredSync scopes and forces them to disk
 * together. A replacement asks flushNow(); when that is false it starts writeback and calls
 * noteWritten(), which fills the map that priSyncAll() later empties. The flag, the scope count
 * and the map are shared by the whole process.
 */
#include "platform/DeferredSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/VbError.h"

namespace platform {
namespace {

bool gtfFlushEachFile = false;
int gnScopes = 0;
int gnFileFlushes = 0;
int gnFileSystemSyncs = 0;

// One open descriptor on each file system written in the scope, by device.
std::map<dev_t, int>& priWritten() {
  static std::map<dev_t, int> written;
  return written;
}

// Forces the whole file system that fd lies on to disk; 0 or an errno.
int priSyncFileSystem(int fd) noexcept {
  ++gnFileSystemSyncs;
#ifdef __linux__
  return ::syncfs(fd) == 0 ? 0 : errno;
#else
  (void)fd;
  ::sync();
  return 0;
#endif
}

int priSyncAll() noexcept {
  int firstError = 0;
  for (const auto& [dev, fd] : priWritten()) {
    const int err = priSyncFileSystem(fd);
    // Only the first error is kept and the loop goes on, so a failing file system does not stop
    // the others from being synced or their descriptors from being closed.
    if (firstError == 0) firstError = err;
    ::close(fd);
  }
  priWritten().clear();
  return firstError;
}

}  // namespace

void setFlushEachFile(bool tfOn) noexcept {
  gtfFlushEachFile = tfOn;
}

bool flushEachFile() noexcept {
  return gtfFlushEachFile;
}

DeferredSync::DeferredSync() noexcept {
  ++gnScopes;
}

DeferredSync::~DeferredSync() {
  // Scopes nest: with two open, the inner one takes the count from 2 to 1 and syncs nothing.
  if (--gnScopes == 0) (void)priSyncAll();
}

void DeferredSync::sync() {
  if (const int err = priSyncAll(); err != 0) throw vb::fromErrno(err);
}

namespace detail {

bool flushNow() noexcept {
  return gtfFlushEachFile || gnScopes == 0;
}

void noteWritten(int fd, dev_t dev) noexcept {
  if (priWritten().count(dev) != 0) return;
  // The caller closes its own descriptor soon after, so a duplicate is kept to reach the file
  // system later.
  const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (kept >= 0) priWritten().emplace(dev, kept);
}

void startWriteback(int fd) noexcept {
#ifdef __linux__
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

void flushFile(int fd) {
  ++gnFileFlushes;
  if (::fsync(fd) != 0) throw vb::fromErrno(errno);
}

}  // namespace detail

namespace testing {
int fileFlushCount() noexcept {
  return gnFileFlushes;
}
int fileSystemSyncCount() noexcept {
  return gnFileSystemSyncs;
}
}  // namespace testing

}  // namespace platform
