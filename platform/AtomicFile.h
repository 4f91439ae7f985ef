#pragma once
// A file's whole new content, written piece by piece and put in place atomically: the
// pieces go to a temporary file "~TMP..." beside the file, which is renamed over it
// (flushed to disk first, or with the job step's writes: DeferredSync.h). Whatever fails, and even
// if the process is killed, the file holds either its complete old content or its complete new one.

#include <cstddef>
#include <memory>
#include <string_view>

namespace platform {

// Symbolic links are followed: their target is replaced. A commit keeps the file's
// permission bits (and owner, as root); a new file gets the mode the umask allows. Until
// commit the file is untouched; abandon, a failure, or destruction without commit removes
// the temporary file. Failures throw vb::VbError and abandon; every later call then
// raises 52 "Bad file name or number", as a closed file would.
class AtomicFile {
 public:
  // Creates the temporary file. A read-only file (owner-write bit clear) is refused with
  // 70 "Permission denied": rewriting it in place would fail, and a rename must not get
  // round that. Throws.
  explicit AtomicFile(std::string_view spec);
  // The same, given the file's present content as the caller has just read it (it must
  // outlive this object): unchanged() compares with it, and the file is not read again.
  AtomicFile(std::string_view spec, std::string_view present);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Appends bytes to the new content (buffered). Each call is one write for
  // testing::failNthWrite. Throws.
  void write(std::string_view bytes);
  // True when the bytes written so far are exactly the file's present content, so that a
  // commit would change nothing; the caller may abandon instead and keep the file's time.
  // The present content is read alongside the writes, not held in memory.
  [[nodiscard]] bool unchanged() noexcept;
  // Writes out and closes the new content, flushed to disk (or left to DeferredSync):
  // everything of a commit but the rename, which is then all that can still fail (what is
  // kept of the old file beside it is best made between the two). Throws.
  void finish();
  // Finishes the new content, if not done yet, and renames it over the file. Throws.
  void commit();
  // Removes the temporary file; the file stays as it was.
  void abandon() noexcept;
  // Bytes written so far: the size the file has after a commit.
  [[nodiscard]] std::size_t size() const noexcept;
  // The permission bits of the file as it was when this object was made.
  [[nodiscard]] unsigned presentMode() const noexcept;
  // The file had no other name (hard link) than this one when this object was made.
  [[nodiscard]] bool tfSoleName() const noexcept;

 private:
  AtomicFile();
  friend void copyFileAtomically(std::string_view from, std::string_view to,
                                 bool tfRefuseLinkedFolder);
  friend void copyBytesAtomically(std::string_view bytes, unsigned mode, std::string_view to);
  struct State;
  std::unique_ptr<State> state_;
};

// Makes to another name of the file from, links followed (a hard link): its exact bytes,
// permission bits and owner, without writing them again. The name appears at once and
// complete. A link as the folder holding to is refused with 75 "Path/File access error"
// (throws). False, with nothing made, when the link cannot be made (to's name taken, another
// file system, a file system without such links, a dry run): the caller then copies.
[[nodiscard]] bool linkFile(std::string_view from, std::string_view to);

namespace testing {
// Makes linkFile fail as on a file system without hard links (true) or work again (false).
void refuseLinks(bool tfRefuse) noexcept;
}  // namespace testing

// Copies from onto to atomically: to holds either what it held before or a complete copy
// of from, with from's permission bits (as copyFile). Counts like AtomicFile::write, one
// write per 64 KiB piece. Copies never write through a link: a symbolic link as to is
// refused with 75 "Path/File access error", and so is a link as the directory holding it
// unless tfRefuseLinkedFolder is false (a backup folder is ours; a project's own folder may
// well be reached through a link). A from that is not a regular file is refused the same
// way. Throws.
void copyFileAtomically(std::string_view from, std::string_view to,
                        bool tfRefuseLinkedFolder = true);
// The same copy made from bytes already in memory: the source's content as the caller read
// it, and its permission bits. Refused as copyFileAtomically refuses a link. Throws.
void copyBytesAtomically(std::string_view bytes, unsigned mode, std::string_view to);

}  // namespace platform
