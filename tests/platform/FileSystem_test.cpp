/*
 * Checks the file functions that let code written for Windows paths run on a POSIX file system.
 * Specs may use backslashes and any letter case, and must still find the real entry without
 * creating a second one. Failures arrive as vb::VbError numbers, which a helper turns into plain
 * values to compare. Most tests set up a temporary directory, make one call, and then check
 * content, mode and the directory listing, since a stray temporary or a twin name would show up
 * only there.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "platform/AtomicFile.h"
#include "platform/Path.h"
#include "platform/VbError.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

mode_t modeOf(const std::string& spec) {
  struct stat st {};
  EXPECT_EQ(::stat(spec.c_str(), &st), 0) << spec;
  return st.st_mode & 07777;
}

// Looks for names that begin with ~TMP; rfind with start 0 can match at the beginning alone, so it
// works as a prefix test.
bool hasTempLeft(const testutil::TempDir& dir, std::string_view sub = {}) {
  const auto names = dir.names(sub);
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& n) { return n.rfind("~TMP", 0) == 0; });
}

// Gives 0 when nothing is thrown, which lets tests with an unspecified error simply ask for a
// value other than 0.
template <typename Fn>
int errorNumberOf(Fn fn) {
  try {
    fn();
  } catch (const vb::VbError& e) {
    return e.number();
  }
  return 0;
}

class PlatformFileSystem : public ::testing::Test {
 protected:
  // Disarms the write failure, which is process-wide and would otherwise hit a later test.
  ~PlatformFileSystem() override { platform::testing::failNthWrite(0); }
  testutil::TempDir dir;
};

TEST_F(PlatformFileSystem, ReplaceKeepsModeAndLeavesNoTemporaryFile) {
  // Longer than the replacement, so old bytes left at the end would be noticed.
  const auto spec = dir.write("Main.bas", "old text that is longer\r\n");
  ::chmod(spec.c_str(), 0640);
  platform::replaceFileAtomically(spec, "new\r\n");
  EXPECT_EQ(dir.read("Main.bas"), "new\r\n");
  EXPECT_EQ(modeOf(spec), 0640u);
  EXPECT_EQ(dir.names(), Names{"Main.bas"});
}

TEST_F(PlatformFileSystem, ReplaceRefusesAReadOnlyFile) {
  const auto spec = dir.write("Main.bas", "old");
  ::chmod(spec.c_str(), 0444);
  EXPECT_EQ(errorNumberOf([&] { platform::replaceFileAtomically(spec, "new"); }),
            vb::kErrPermissionDenied);
  EXPECT_EQ(dir.read("Main.bas"), "old");
  EXPECT_EQ(dir.names(), Names{"Main.bas"});
}

TEST_F(PlatformFileSystem, ReplaceThroughWindowsSpecFindsTheRealFile) {
  dir.write("Proj/Main.bas", "old");
  platform::replaceFileAtomically(dir.path() + "\\PROJ\\MAIN.BAS", "new");
  EXPECT_EQ(dir.read("Proj/Main.bas"), "new");
  // One entry shows that the upper-case spec led to Main.bas and made no MAIN.BAS beside it.
  EXPECT_EQ(dir.names("Proj"), Names{"Main.bas"});
}

TEST_F(PlatformFileSystem, ReplaceFollowsASymbolicLinkAndKeepsIt) {
  const auto target = dir.write("real/settings.ini", "old");
  dir.makeDir("links");
  // The link's target is relative, so it must be resolved from the links directory, not from the
  // current one.
  fs::create_symlink("../real/settings.ini", dir.file("links/settings.ini"));
  platform::replaceFileAtomically(dir.file("links/settings.ini"), "new");
  // Putting the new file under the link's own name would turn the link into a regular file and
  // leave the real settings old. The link has to be resolved first and its target replaced.
  EXPECT_TRUE(fs::is_symlink(dir.file("links/settings.ini")));
  EXPECT_EQ(dir.read("real/settings.ini"), "new");
  EXPECT_EQ(dir.names("links"), Names{"settings.ini"});
  EXPECT_EQ(dir.names("real"), Names{"settings.ini"});
}

TEST_F(PlatformFileSystem, ReplaceCreatesAMissingFileWithTheUmaskMode) {
  // A new file has no mode to keep, so it gets the usual 0666 less the umask: with 027 that is
  // 0640. The umask belongs to the whole process and is put back right after the call.
  const mode_t saved = ::umask(027);
  platform::replaceFileAtomically(dir.file("new.ini"), "[A]\r\n");
  ::umask(saved);
  EXPECT_EQ(dir.read("new.ini"), "[A]\r\n");
  EXPECT_EQ(modeOf(dir.file("new.ini")), 0640u);
}

TEST_F(PlatformFileSystem, FailedReplaceLeavesTheOriginalAndNoTemporaryFile) {
  const auto spec = dir.write("Main.bas", "original");
  const auto log = dir.file("run.log");
  // The append is write 1, the text second is write 2, and third, partly written is write 3, the
  // one that fails.
  platform::testing::failNthWrite(3);  // counts appends and replacements alike
  platform::appendFile(log, "1");
  platform::replaceFileAtomically(spec, "second");
  EXPECT_EQ(errorNumberOf([&] { platform::replaceFileAtomically(spec, "third, partly written"); }),
            vb::kErrDiskFull);
  EXPECT_EQ(dir.read("Main.bas"), "second");
  EXPECT_FALSE(hasTempLeft(dir));
  platform::replaceFileAtomically(spec, "fourth");  // the seam fires once
  EXPECT_EQ(dir.read("Main.bas"), "fourth");
}

// The append after the failure must join directly onto the first line; a torn b in between would
// spoil the log for good.
TEST_F(PlatformFileSystem, FailedAppendWritesNothing) {
  const auto log = dir.write("run.log", "a\r\n");
  platform::testing::failNthWrite(1);
  EXPECT_EQ(errorNumberOf([&] { platform::appendFile(log, "b\r\n"); }), vb::kErrDiskFull);
  platform::appendFile(log, "c\r\n");
  EXPECT_EQ(dir.read("run.log"), "a\r\nc\r\n");
}

// The error number is left open; what counts is that the call fails and does not create the
// directory on the way.
TEST_F(PlatformFileSystem, ReplaceInAMissingDirectoryFails) {
  EXPECT_NE(errorNumberOf([&] { platform::replaceFileAtomically(dir.file("none/x.ini"), "x"); }),
            0);
  EXPECT_TRUE(dir.names().empty());
}

TEST_F(PlatformFileSystem, ReadsWholeFilesAndHeads) {
  // The length is given because the data holds a NUL, at which a plain literal would end. Seven
  // bytes take in everything up to the s.
  const auto spec = dir.write("data.bin", std::string("MZ\0\x90rest", 7));
  EXPECT_EQ(platform::readFile(spec), std::string("MZ\0\x90rest", 7));
  EXPECT_EQ(platform::readFileHead(spec, 3), std::string("MZ\0", 3));
  // Asking for more than the file holds gives the whole file and is no error.
  EXPECT_EQ(platform::readFileHead(spec, 100), std::string("MZ\0\x90rest", 7));
  EXPECT_EQ(platform::readFileHead(spec, 0), "");
  EXPECT_EQ(errorNumberOf([&] { (void)platform::readFile(dir.file("missing")); }),
            vb::kErrFileNotFound);
}

// Whatever is not a regular file is refused before it is opened for good: a FIFO would
// block, a device never end, a folder is no file; a link never leads a write or delete
// elsewhere.
TEST_F(PlatformFileSystem, OnlyRegularFilesAreReadDeletedOrWrittenThrough) {
  const auto target = dir.write("target.txt", "keep");
  const auto folder = dir.makeDir("folder");
  const auto fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto link = dir.file("link");
  fs::create_symlink(target, link);
  fs::create_directory_symlink(folder, dir.file("linked"));
  // The link is absent from this list because reading through one is allowed, as the end of the
  // test shows.
  for (const std::string& spec : {folder, fifo}) {
    SCOPED_TRACE(spec);
    EXPECT_EQ(errorNumberOf([&] { (void)platform::readFile(spec); }), vb::kErrPathFileAccess);
    EXPECT_EQ(errorNumberOf([&] { (void)platform::readFileHead(spec, 3); }),
              vb::kErrPathFileAccess);
  }
  // Deleting refuses links as well, in addition to the folder and the FIFO.
  for (const std::string& spec : {folder, fifo, link}) {
    SCOPED_TRACE(spec);
    EXPECT_EQ(errorNumberOf([&] { platform::deleteFile(spec); }), vb::kErrPathFileAccess);
    // symlink_status looks at the entry itself, so for the link this shows that the link survived,
    // not merely its target.
    EXPECT_TRUE(fs::exists(fs::symlink_status(spec)));
  }
  EXPECT_EQ(errorNumberOf([&] { platform::appendFile(link, "x"); }), vb::kErrPathFileAccess);
  EXPECT_NE(errorNumberOf([&] { platform::appendFile(fifo, "x"); }), 0);  // no reader: no wait
  EXPECT_EQ(errorNumberOf([&] { platform::copyFileAtomically(target, link); }),
            vb::kErrPathFileAccess);
  EXPECT_EQ(errorNumberOf([&] { platform::copyFileAtomically(fifo, dir.file("copy")); }),
            vb::kErrPathFileAccess);
  // Here the target name is new but its directory is a link, which is refused just like a link as
  // the last part.
  EXPECT_EQ(errorNumberOf([&] { platform::copyFileAtomically(target, dir.file("linked/t")); }),
            vb::kErrPathFileAccess);
  EXPECT_EQ(dir.read("target.txt"), "keep");
  EXPECT_TRUE(dir.names("folder").empty());
  EXPECT_EQ(platform::readFile(link), "keep");  // links are followed for reading
  // The second argument is an upper limit on the size: the file has 4 bytes and 3 are allowed,
  // which gives an overflow and not a cut-off text.
  EXPECT_EQ(errorNumberOf([&] { (void)platform::readFile(target, 3); }), vb::kErrOverflow);
}

TEST_F(PlatformFileSystem, FileFacts) {
  const auto spec = dir.write("Proj/Main.bas", "12345");
  EXPECT_TRUE(platform::fileExists(dir.path() + "\\proj\\MAIN.BAS"));
  // A directory counts as existing too; callers that need to know the difference must ask
  // directoryExists.
  EXPECT_TRUE(platform::fileExists(dir.file("Proj")));
  EXPECT_TRUE(platform::directoryExists(dir.file("PROJ")));
  EXPECT_FALSE(platform::directoryExists(spec));
  EXPECT_FALSE(platform::fileExists(dir.file("Proj/other.bas")));
  // A drive letter has no counterpart here, so the answer is no, without an error, and the same
  // goes for an empty spec.
  EXPECT_FALSE(platform::fileExists("C:\\Proj\\Main.bas"));
  EXPECT_FALSE(platform::fileExists(""));
  EXPECT_EQ(platform::fileSize(spec), 5);
  // Access and modification time, in that order. A fixed value makes the expected time independent
  // of the clock.
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, spec.c_str(), times, 0), 0);
  EXPECT_EQ(platform::fileModifiedTime(spec), 1000000000);
  EXPECT_FALSE(platform::isReadOnly(spec));
  ::chmod(spec.c_str(), 0444);
  EXPECT_TRUE(platform::isReadOnly(spec));
  EXPECT_EQ(errorNumberOf([&] { (void)platform::fileSize(dir.file("missing")); }),
            vb::kErrFileNotFound);
  EXPECT_EQ(errorNumberOf([&] { (void)platform::isReadOnly(dir.file("missing")); }),
            vb::kErrFileNotFound);
}

// Two names that differ only in case can't exist side by side on Windows but can here, so a spec
// without wildcards may return more than one entry.
TEST_F(PlatformFileSystem, FindFilesMatchesWildcardsWithoutRegardToCase) {
  dir.write("src/Main.bas", "");
  dir.write("src/util.BAS", "");
  dir.write("src/readme.txt", "");
  dir.write("src/Sub/x.bas", "");
  dir.write("src/Twin.txt", "");
  dir.write("src/TWIN.TXT", "");
  const std::string src = dir.path() + "\\SRC\\";
  struct Case {
    std::string spec;
    bool withDirectories;
    Names expected;
  };
  // As in DOS, *.* also takes names without a dot, here Sub. A question mark stands for exactly
  // one character, so M?n.bas does not match Main.bas. A missing directory, a drive letter and an
  // empty spec give an empty list, not an error.
  const Case cases[] = {
      {src + "*.bas", false, {"Main.bas", "util.BAS"}},
      {src + "?AIN.*", false, {"Main.bas"}},
      {src + "MAIN.BAS", false, {"Main.bas"}},
      {src + "*.*", false, {"Main.bas", "TWIN.TXT", "Twin.txt", "readme.txt", "util.BAS"}},
      {src + "*.*", true, {"Main.bas", "Sub", "TWIN.TXT", "Twin.txt", "readme.txt", "util.BAS"}},
      {src + "twin.txt", false, {"TWIN.TXT", "Twin.txt"}},
      {src + "Twin.txt", false, {"TWIN.TXT", "Twin.txt"}},
      {src + "sub", true, {"Sub"}},
      {src + "sub", false, {}},
      {src + "*u*", false, {"util.BAS"}},
      {src + "M?n.bas", false, {}},
      {src + "sub\\*", false, {"x.bas"}},
      {dir.path() + "/nowhere/*.bas", false, {}},
      {"C:\\src\\*.*", true, {}},
      {"", true, {}},
  };
  // The same answers from directory listings kept for a run.
  for (const bool tfCached : {false, true}) {
    // Lives for one pass of the outer loop, so the first pass searches without a cache and the
    // second answers all its rows from one.
    std::optional<platform::DirectoryCache> cache;
    if (tfCached) cache.emplace();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.spec + (tfCached ? " (cached)" : ""));
      auto found = platform::findFiles(c.spec, c.withDirectories);
      // The directory order is not fixed, so the names are sorted by byte value, which puts
      // TWIN.TXT before Twin.txt and capitals before small letters.
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, c.expected);
    }
  }
}

// A spec without a directory part searches the current directory, and the result is the bare name
// in its real letter case.
TEST_F(PlatformFileSystem, FindFilesWithARelativeSpec) {
  dir.write("Main.bas", "");
  testutil::ScopedCurrentDir cwd(dir.path());
  EXPECT_EQ(platform::findFiles("main.*", false), Names{"Main.bas"});
}

TEST_F(PlatformFileSystem, CopyOverwritesAndKeepsMode) {
  const auto from = dir.write("a.bas", "new bytes\r\n");
  // Longer than the source, so a copy that failed to cut the old file would leave a tail.
  const auto to = dir.write("bak/a.bas", "old and longer bytes\r\n");
  ::chmod(from.c_str(), 0751);
  platform::copyFile(from, to);
  EXPECT_EQ(dir.read("bak/a.bas"), "new bytes\r\n");
  EXPECT_EQ(modeOf(to), 0751u);
}

// Both specs name one file despite the different case. Opening it for output first would empty it
// before it was read, so the match must be found beforehand.
TEST_F(PlatformFileSystem, CopyOntoItselfFailsAndKeepsTheFile) {
  const auto spec = dir.write("a.bas", "keep me");
  EXPECT_EQ(errorNumberOf([&] { platform::copyFile(spec, dir.path() + "/A.BAS"); }),
            vb::kErrPermissionDenied);
  EXPECT_EQ(dir.read("a.bas"), "keep me");
}

TEST_F(PlatformFileSystem, DeleteAndMakeDirectory) {
  const auto spec = dir.write("x.tmp", "");
  platform::deleteFile(dir.path() + "/X.TMP");
  EXPECT_FALSE(fs::exists(spec));
  EXPECT_EQ(errorNumberOf([&] { platform::deleteFile(spec); }), vb::kErrFileNotFound);
  platform::makeDirectory(dir.path() + "\\ZINTHBKA");
  // The directory is found in other letter case, while the new file keeps the case it was given,
  // as the two listings show.
  platform::appendFile(dir.path() + "\\zinthbka\\Job.LOG", "x");
  EXPECT_EQ(dir.names(), Names{"ZINTHBKA"});
  EXPECT_EQ(dir.names("ZINTHBKA"), Names{"Job.LOG"});
  // A directory that differs only in case counts as already there, as it would on Windows.
  EXPECT_EQ(errorNumberOf([&] { platform::makeDirectory(dir.file("zinthbka")); }),
            vb::kErrPathFileAccess);
}

TEST_F(PlatformFileSystem, TempFilesKeepTheirLetterCase) {
  dir.makeDir("Work");
  const auto first = platform::makeTempFile(dir.path() + "\\work", "~TMP");
  const auto second = platform::makeTempFile(dir.file("Work"), "~TMP");
  for (const auto& spec : {first, second}) {
    SCOPED_TRACE(spec);
    // The result has the directory's real spelling, even where the caller wrote it in small
    // letters with a backslash.
    EXPECT_EQ(spec.rfind(dir.file("Work/~TMP"), 0), 0u);
    // Six characters follow the prefix and make the name unique.
    EXPECT_EQ(spec.size(), dir.file("Work/~TMP").size() + 6);
    EXPECT_TRUE(fs::is_regular_file(spec));
    // The file exists, empty, as soon as the call returns, which reserves the name so that the
    // next call must choose another.
    EXPECT_EQ(fs::file_size(spec), 0u);
  }
  EXPECT_NE(first, second);
  EXPECT_NE(errorNumberOf([&] { (void)platform::makeTempFile(dir.file("none"), "~TMP"); }), 0);
}

TEST(PlatformTempDirectory, ComesFromTmpdirAndEndsInSlash) {
  {
    testutil::ScopedEnv env("TMPDIR", "/var/tmp");
    EXPECT_EQ(platform::tempDirectory(), "/var/tmp/");
  }
  {
    // A slash already present must not be doubled, since callers can then append a file name
    // directly.
    testutil::ScopedEnv env("TMPDIR", "/var/tmp/");
    EXPECT_EQ(platform::tempDirectory(), "/var/tmp/");
  }
  // With the variable unset the fallback is /tmp/.
  testutil::ScopedEnv env("TMPDIR", nullptr);
  EXPECT_EQ(platform::tempDirectory(), "/tmp/");
}

TEST(PlatformLibrary, LoadsOnlyWhatExists) {
  // The C library of a glibc system is already loaded in the test process, so this name can be
  // counted on there.
  EXPECT_TRUE(platform::libraryLoads("libc.so.6"));
  EXPECT_FALSE(platform::libraryLoads("libzinth-no-such-library.so"));
}

}  // namespace
