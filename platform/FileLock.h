#pragma once
// An exclusive lock that two processes cannot both hold: a run of the program takes it on its
// project's directory, so two runs on the same project never interleave. Advisory (flock):
// released when the holder ends, however it ends, so a killed run leaves no stale lock.

#include <chrono>
#include <string_view>

namespace platform {

class DirectoryLock {
 public:
  // Opens the directory; throws vb::VbError when it cannot.
  explicit DirectoryLock(std::string_view directory);
  // Takes the lock, waiting up to the given time while another process holds it. False when it
  // stays taken. Throws vb::VbError on any other failure.
  [[nodiscard]] bool tfLock(std::chrono::milliseconds wait);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace platform
