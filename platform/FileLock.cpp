/*
 * Takes an flock on an open directory by polling, and gives it up when the descriptor closes.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/Path.h"
#include "platform/VbError.h"

namespace platform {

DirectoryLock::DirectoryLock(std::string_view directory) {
  fd_ = ::open(nativePath(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw vb::fromErrno(errno);
}

bool DirectoryLock::tfLock(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // The deadline is checked after a failed try, so a wait of 0 still tries once. A wait of 120 ms
  // tries at about 0, 50, 100 and 150 ms.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) throw vb::fromErrno(errno);
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

DirectoryLock::~DirectoryLock() {
  // Closing the last descriptor releases the lock.
  ::close(fd_);
}

}  // namespace platform
