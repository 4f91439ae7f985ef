#pragma once
// File facts and whole-file operations. Failures throw vb::VbError mapped from errno,
// as the VB runtime statements they stand in for would raise.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

[[nodiscard]] bool fileExists(std::string_view spec) noexcept;  // a file or directory
[[nodiscard]] bool directoryExists(std::string_view spec) noexcept;
// A regular file, links followed: not a directory, device, FIFO or socket.
[[nodiscard]] bool isRegularFile(std::string_view spec) noexcept;
// The spec itself is a symbolic link (not followed).
[[nodiscard]] bool isSymbolicLink(std::string_view spec) noexcept;
// Both specs name the same existing file (links followed, any spelling).
[[nodiscard]] bool sameFile(std::string_view a, std::string_view b) noexcept;
[[nodiscard]] std::int64_t fileSize(std::string_view spec);  // throws

// What one look at a file tells, links followed: whether it is on disk, and what
// isRegularFile, fileSize, isReadOnly and sameFile would answer one by one. A file a dry run
// holds is regular and sized as held; one it deleted is not regular. Never throws.
struct FileFacts {
  bool tfExists = false;    // on disk
  bool tfRegular = false;   // a regular file, or one a dry run holds
  bool tfReadOnly = false;  // owner-write bit clear (on disk)
  std::int64_t nSize = 0;
  std::uint64_t nDevice = 0;
  std::uint64_t nInode = 0;

  [[nodiscard]] bool tfSameFile(const FileFacts& other) const noexcept {
    return tfExists && other.tfExists && nDevice == other.nDevice && nInode == other.nInode;
  }
};
[[nodiscard]] FileFacts fileFacts(std::string_view spec) noexcept;
[[nodiscard]] std::time_t fileModifiedTime(std::string_view spec);  // throws
// Read-only: the owner-write permission bit is clear (root bypasses access checks).
[[nodiscard]] bool isReadOnly(std::string_view spec);  // throws

// Directory search: names (not paths) of the entries of the spec's directory whose
// names match its last component, wildcards "*" and "?", letter case ignored; in
// directory order. withDirectories adds matching directories. Never throws.
[[nodiscard]] std::vector<std::string> findFiles(std::string_view spec, bool withDirectories);

void copyFile(std::string_view from, std::string_view to);  // throws; overwrites, keeps mode
// Deletes a regular file only: a directory, device, FIFO or symbolic link named in its
// place is refused with 75 "Path/File access error" and left as it is. Throws.
void deleteFile(std::string_view spec);
void makeDirectory(std::string_view spec);  // throws

// The whole file as bytes. Only a regular file is read (a FIFO or device would block or
// never end): anything else is refused with 75 "Path/File access error", and a file of
// more than maxBytes with 6 "Overflow", before it is read. Throws.
[[nodiscard]] std::string readFile(std::string_view spec, std::size_t maxBytes = std::string::npos);
// At most count bytes from the start of a regular file, refused as readFile refuses; throws.
[[nodiscard]] std::string readFileHead(std::string_view spec, std::size_t count);
// Appends bytes, creating the file when missing; the bytes are written and the file closed
// when it returns (no fsync: logs append line by line). A symbolic link in the file's place
// is refused with 75 "Path/File access error", never written through. Throws.
void appendFile(std::string_view spec, std::string_view bytes);

// A file appended to again and again, kept open from the first append until close: each
// append is one write, complete in the file (not forced to disk) when it returns.
class AppendingFile {
 public:
  AppendingFile() = default;
  ~AppendingFile();
  AppendingFile(AppendingFile&& other) noexcept;
  AppendingFile& operator=(AppendingFile&& other) noexcept;

  // Appends bytes to spec as appendFile does; opens spec unless it is the file open now.
  // Counts as one write for testing::failNthWrite. Throws.
  void append(std::string_view spec, std::string_view bytes);
  void close() noexcept;

 private:
  int fd_ = -1;
  std::string spec_;
};

// Replaces the file's whole content atomically: a temporary file beside it, flushed (or
// left to DeferredSync), then renamed over it; permission bits (and owner, as root) kept; a
// symbolic link is followed and its target replaced. A read-only file (owner-write bit clear) is
// refused with 70 "Permission denied". On failure the original is untouched, no temporary file
// remains, and the error is thrown.
void replaceFileAtomically(std::string_view spec, std::string_view bytes);

// $TMPDIR, else "/tmp"; ends in "/".
[[nodiscard]] std::string tempDirectory();
// Creates a new, empty, uniquely named file "<prefix>XXXXXX" in dir (atomically, mkstemp)
// and returns its full spec. Throws.
[[nodiscard]] std::string makeTempFile(std::string_view dir, std::string_view prefix);

// True when the shared library can be loaded (and it is unloaded again).
[[nodiscard]] bool libraryLoads(std::string_view name) noexcept;

namespace testing {
// Makes the nth write (1-based, counted from this call) of replaceFileAtomically,
// appendFile and AtomicFile (AtomicFile.h) fail with 61 "Disk full"; 0 switches it off.
void failNthWrite(int n) noexcept;
// Makes the nth read of at most 64 KiB (1-based, counted from this call, every file) fail
// with 57 "Device I/O error"; 0 switches it off.
void failNthRead(int n) noexcept;
}  // namespace testing

}  // namespace platform
