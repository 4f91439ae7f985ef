/*
 * Checks that new file content appears under its final name complete or not at all. An AtomicFile
 * collects pieces in a temporary file beside the target, and commit puts them in place; abandon,
 * destruction or a failed write removes the temporary and leaves the target as it was. The copy,
 * link and replace functions are held to the same rule, and also to what they keep: mode, owner
 * and the letter case of an existing name. Tests make the Nth write fail through a process-wide
 * seam, then list the directory to see that no temporary is left.
 */
#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "platform/FileSystem.h"
#include "platform/VbError.h"

namespace {

using Names = std::vector<std::string>;

// The mask drops the file type bits that stat returns in the same field and keeps the permissions
// with set-uid, set-gid and sticky.
mode_t modeOf(const std::string& spec) {
  struct stat st {};
  EXPECT_EQ(::stat(spec.c_str(), &st), 0) << spec;
  return st.st_mode & 07777;
}

// Gives 0 when nothing is thrown, so a test can compare any outcome as a number. Exceptions of
// other types pass through and fail the test.
template <typename Fn>
int errorNumberOf(Fn fn) {
  try {
    fn();
  } catch (const vb::VbError& e) {
    return e.number();
  }
  return 0;
}

class PlatformAtomicFile : public ::testing::Test {
 protected:
  // The seam outlives the test. If a test ends before its Nth write, the armed failure would
  // otherwise strike in a later one.
  ~PlatformAtomicFile() override { platform::testing::failNthWrite(0); }
  testutil::TempDir dir;
};

TEST_F(PlatformAtomicFile, PiecesReplaceTheFileOnlyAtCommit) {
  const auto spec = dir.write("Main.bas", "old\r\n");
  ::chmod(spec.c_str(), 0640);
  platform::AtomicFile file(spec);
  file.write("new ");
  file.write(std::string(100000, 'x'));  // beyond one buffer
  EXPECT_EQ(dir.read("Main.bas"), "old\r\n");
  EXPECT_EQ(dir.names().size(), 2u);  // the file and its temporary beside it
  // Until here readers see the old bytes; from here on the new ones, with the mode set above
  // carried over to the new file.
  file.commit();
  EXPECT_EQ(dir.read("Main.bas"), "new " + std::string(100000, 'x'));
  EXPECT_EQ(modeOf(spec), 0640u);
  EXPECT_EQ(dir.names(), Names{"Main.bas"});
  // A committed file is closed, so a late write is an error instead of silently going nowhere.
  EXPECT_EQ(errorNumberOf([&] { file.write("more"); }), vb::kErrBadFileNameOrNumber);
}

TEST_F(PlatformAtomicFile, AbandonAndDestructionLeaveTheFileAsItWas) {
  const auto spec = dir.write("Main.bas", "old");
  {
    // The inner block covers destruction without commit, the code below it an explicit abandon.
    platform::AtomicFile file(spec);
    file.write("new");
  }
  platform::AtomicFile file(spec);
  file.write("new");
  file.abandon();
  EXPECT_EQ(dir.read("Main.bas"), "old");
  // The second object is still alive here, so abandon itself must have removed the temporary, not
  // the destructor.
  EXPECT_EQ(dir.names(), Names{"Main.bas"});
}

TEST_F(PlatformAtomicFile, UnchangedComparesWithThePresentContent) {
  // The rows cover equality regardless of how the bytes are split, and the ways of differing: too
  // short, too long, one byte changed, other line ends.
  const struct {
    const char* name;
    std::string present;  // "<none>": no such file
    Names pieces;
    bool unchanged;
  } cases[] = {
      {"same bytes in other pieces", "abc\r\ndef", {"ab", "c\r\nd", "ef"}, true},
      {"empty file, nothing written", "", {}, true},
      {"a prefix only", "abc\r\ndef", {"abc\r\n"}, false},
      {"one byte more", "abc", {"abc", "d"}, false},
      {"one byte differs", "abc", {"abd"}, false},
      {"line end differs", "a\r\n", {"a\n"}, false},
      {"no file yet", "<none>", {}, false},
  };
  // Read alongside the writes, or given by a caller that has read the file already.
  for (const bool tfGiven : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (tfGiven ? " (given)" : ""));
      const std::string spec = dir.file("f.txt");
      ::unlink(spec.c_str());
      if (c.present != "<none>") dir.write("f.txt", c.present);
      // A missing file is given as empty content, and nothing is written either, yet the last row
      // expects false. Being absent must therefore count as a change even where the bytes agree,
      // or an empty file would never be created.
      const std::string given = c.present == "<none>" ? "" : c.present;
      auto file = tfGiven ? std::make_unique<platform::AtomicFile>(spec, given)
                          : std::make_unique<platform::AtomicFile>(spec);
      for (const std::string& piece : c.pieces) file->write(piece);
      EXPECT_EQ(file->unchanged(), c.unchanged);
      // The comparison must not use up any state, since a caller may ask before deciding to
      // commit.
      EXPECT_EQ(file->unchanged(), c.unchanged);  // asking again changes nothing
    }
  }
}

TEST_F(PlatformAtomicFile, AFailedWriteAbandonsTheNewContent) {
  const auto spec = dir.write("Main.bas", "original");
  // Opening the file does not count as a write, so the first piece succeeds and the second one
  // fails.
  platform::testing::failNthWrite(2);
  platform::AtomicFile file(spec);
  file.write("first piece, ");
  EXPECT_EQ(errorNumberOf([&] { file.write("second piece"); }), vb::kErrDiskFull);
  EXPECT_EQ(dir.names(), Names{"Main.bas"});
  // A caller that ignores the write error still can't put the half-written content in place: the
  // failure has already closed the file.
  EXPECT_EQ(errorNumberOf([&] { file.commit(); }), vb::kErrBadFileNameOrNumber);
  EXPECT_EQ(dir.read("Main.bas"), "original");
}

// On POSIX, renaming over a file needs write permission on the directory, not on the file, so the
// read-only mode has to be checked explicitly. It is refused at construction, before any content
// is produced.
TEST_F(PlatformAtomicFile, AReadOnlyFileIsRefused) {
  const auto spec = dir.write("Main.bas", "old");
  ::chmod(spec.c_str(), 0444);
  EXPECT_EQ(errorNumberOf([&] { platform::AtomicFile file(spec); }), vb::kErrPermissionDenied);
  EXPECT_EQ(dir.names(), Names{"Main.bas"});
}

TEST_F(PlatformAtomicFile, CopyTakesTheSourceModeAndNeverLeavesAPartialCopy) {
  // 200000 bytes make three full pieces of 65536 and a rest of 3392, so the failure below hits the
  // middle of the copy.
  const auto from = dir.write("Main.bas", std::string(200000, 'm'));
  ::chmod(from.c_str(), 0600);
  const auto to = dir.write("Backup/Main.bas", "earlier copy");
  platform::testing::failNthWrite(2);  // the second 64 KiB piece
  EXPECT_EQ(errorNumberOf([&] { platform::copyFileAtomically(from, to); }), vb::kErrDiskFull);
  EXPECT_EQ(dir.read("Backup/Main.bas"), "earlier copy");
  EXPECT_EQ(dir.names("Backup"), Names{"Main.bas"});

  // The name in other letter case must find the existing file; a second entry beside Main.bas
  // would show in the listing below.
  platform::copyFileAtomically(from, dir.path() + "\\BACKUP\\main.BAS");
  EXPECT_EQ(dir.read("Backup/Main.bas"), std::string(200000, 'm'));
  EXPECT_EQ(modeOf(to), 0600u);
  EXPECT_EQ(dir.names("Backup"), Names{"Main.bas"});
}

TEST_F(PlatformAtomicFile, CopyFromMemoryTakesTheGivenModeAndNeverGoesThroughALink) {
  const std::string bytes = std::string(150000, 'm') + "\r\n\xe9";
  const auto to = dir.file("Backup/Main.bas");
  dir.makeDir("Backup");
  platform::testing::failNthWrite(2);
  EXPECT_EQ(errorNumberOf([&] { platform::copyBytesAtomically(bytes, 0640, to); }),
            vb::kErrDiskFull);
  // With no earlier copy to keep, a failed write must leave the directory empty, without target or
  // temporary.
  EXPECT_TRUE(dir.names("Backup").empty());
  platform::copyBytesAtomically(bytes, 0640, to);
  EXPECT_EQ(dir.read("Backup/Main.bas"), bytes);
  EXPECT_EQ(modeOf(to), 0640u);

  std::filesystem::create_symlink(to, dir.file("Backup/link.bas"));
  std::filesystem::create_directory_symlink(dir.file("Backup"), dir.file("linked"));
  // The first spec is itself a link, the second has a link as its directory. Both are refused, so
  // a backup can't end up somewhere other than where its path says.
  for (const std::string& spec : {dir.file("Backup/link.bas"), dir.file("linked/new.bas")}) {
    SCOPED_TRACE(spec);
    EXPECT_EQ(errorNumberOf([&] { platform::copyBytesAtomically("x", 0644, spec); }),
              vb::kErrPathFileAccess);
  }
  EXPECT_EQ(dir.read("Backup/Main.bas"), bytes);
  // Had the second copy gone through the linked directory, new.bas would be listed here.
  EXPECT_EQ(dir.names("Backup"), (Names{"Main.bas", "link.bas"}));
}

TEST_F(PlatformAtomicFile, ALinkIsASecondNameOfTheFileOrNothing) {
  const auto from = dir.write("Main.bas", "module");
  dir.makeDir("Backup");
  EXPECT_TRUE(platform::linkFile(from, dir.path() + "\\BACKUP\\Main.bas"));
  // True when both names refer to the same file on the same device, so a copy with equal bytes
  // would not pass.
  EXPECT_TRUE(std::filesystem::equivalent(from, dir.file("Backup/Main.bas")));
  // A name taken, or links refused: nothing made, the caller copies.
  dir.write("Backup/Taken.bas", "other");
  // A taken name gives false, not an error, because copying is still possible. A linked directory
  // further down throws, since a copy would be refused there as well.
  EXPECT_FALSE(platform::linkFile(from, dir.file("Backup/Taken.bas")));
  EXPECT_EQ(dir.read("Backup/Taken.bas"), "other");
  platform::testing::refuseLinks(true);
  EXPECT_FALSE(platform::linkFile(from, dir.file("Backup/New.bas")));
  platform::testing::refuseLinks(false);
  std::filesystem::create_directory_symlink(dir.file("Backup"), dir.file("linked"));
  EXPECT_EQ(errorNumberOf([&] { (void)platform::linkFile(from, dir.file("linked/New.bas")); }),
            vb::kErrPathFileAccess);
  EXPECT_EQ(dir.names("Backup"), (Names{"Main.bas", "Taken.bas"}));
}

// A file newly created by root belongs to root, so the replacement has to be given the old owner
// and group. Other users can't normally hand a file to someone else, hence the skip.
TEST_F(PlatformAtomicFile, AReplacementKeepsTheOwnerAsRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  const auto spec = dir.write("Main.bas", "old");
  ASSERT_EQ(::chown(spec.c_str(), 4321, 4322), 0);
  platform::replaceFileAtomically(spec, "new");
  struct stat st {};
  ASSERT_EQ(::stat(spec.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(dir.read("Main.bas"), "new");
}

}  // namespace
