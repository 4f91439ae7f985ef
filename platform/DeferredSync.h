#pragma once
// When atomic replacements reach the disk. Inside a DeferredSync scope a replacement is
// not flushed on its own: its data is handed to the disk before the rename that
// publishes it (so a copy made first is on its way no later than a file replaced after
// it), and sync() forces every file system written in the scope to disk at once. Outside
// a scope, or with per-file flushing on, each replacement is flushed (file and
// directory) before it returns.

#include <sys/types.h>

namespace platform {

// Per-file flushing for every later replacement, scope or not; off by default.
void setFlushEachFile(bool tfOn) noexcept;
[[nodiscard]] bool flushEachFile() noexcept;

class DeferredSync {
 public:
  DeferredSync() noexcept;
  // Syncs what is still pending; a failure then goes unreported (call sync() first).
  ~DeferredSync();
  DeferredSync(const DeferredSync&) = delete;
  DeferredSync& operator=(const DeferredSync&) = delete;

  // Forces every file system written since the scope began (or the last sync) to disk.
  // Throws VbError for the first one that fails, after trying them all.
  void sync();
};

namespace detail {
// True when a replacement is flushed on its own, now.
[[nodiscard]] bool flushNow() noexcept;
// Remembers the file system of fd (device dev), an open file written in the current scope.
void noteWritten(int fd, dev_t dev) noexcept;
// Hands the file's written data to the disk without waiting for it.
void startWriteback(int fd) noexcept;
// Forces one file to disk; throws VbError.
void flushFile(int fd);
}  // namespace detail

namespace testing {
// Flushes of single files and syncs of whole file systems since the start.
[[nodiscard]] int fileFlushCount() noexcept;
[[nodiscard]] int fileSystemSyncCount() noexcept;
}  // namespace testing

}  // namespace platform
