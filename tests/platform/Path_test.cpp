/*
 * Checks how Windows-style path specs are turned into the names that really stand on a
 * case-sensitive disk. The fixture builds a small tree of mixed-case names and makes one of its
 * folders current, so that relative specs have a known start. The tests then compare whole result
 * strings, with and without a live directory cache, and after the program itself has made, filled
 * or emptied folders. Specs that cannot be resolved must end in a particular error number, and a
 * failed directory change must leave the current directory where it was.
 */
#include "platform/Path.h"

#include <optional>

#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "platform/FileSystem.h"
#include "platform/VbError.h"

namespace {

// A project tree as a Windows project would name it in other letter case:
//   root/common/Main.bas, root/Dup.bas + root/DUP.BAS, root/proj (current directory)
class PlatformPath : public ::testing::Test {
 protected:
  // The files stay empty because only their names matter here. Dup.bas and DUP.BAS can stand side
  // by side only on a case-sensitive file system, which the tests therefore need. The current
  // directory is set last, once the tree is there.
  PlatformPath() {
    dir.write("common/Main.bas", "");
    dir.write("Dup.bas", "");
    dir.write("DUP.BAS", "");
    dir.write("Mixed/Deep/File.Txt", "");
    cwd.emplace(dir.makeDir("proj"));
  }
  testutil::TempDir dir;
  // Declared after dir, so it is destroyed before dir, while the tree still exists. It is optional
  // because its folder is made only in the constructor's body.
  std::optional<testutil::ScopedCurrentDir> cwd;
};

TEST_F(PlatformPath, ResolvesLetterCaseAndDots) {
  const std::string root = dir.path();
  struct Case {
    std::string spec;
    std::string expected;
  };
  // Relative specs start at root/proj. In ".\x\..\..\COMMON\.\" the missing x is entered and left
  // again, the second ".." reaches root, COMMON matches common, and the last dot and separator are
  // dropped, giving root/common. Going up from "/" stays at "/".
  const Case cases[] = {
      {"..\\COMMON\\MAIN.BAS", root + "/common/Main.bas"},
      {"../common/Main.bas", root + "/common/Main.bas"},
      {"..\\Common/main.bas", root + "/common/Main.bas"},
      {".\\x\\..\\..\\COMMON\\.\\", root + "/common"},
      {"..\\mixed\\DEEP\\file.txt", root + "/Mixed/Deep/File.Txt"},
      // Missing components, and everything below them, are spelled as written.
      {"..\\Common\\New.LOG", root + "/common/New.LOG"},
      {"NEW\\Sub\\File.TXT", root + "/proj/NEW/Sub/File.TXT"},
      {"..\\MIXED\\Gone\\DEEP", root + "/Mixed/Gone/DEEP"},
      // Two entries differing only in case: the exact one is kept, else as written.
      {"..\\DUP.BAS", root + "/DUP.BAS"},
      {"..\\Dup.bas", root + "/Dup.bas"},
      {"..\\dup.BAS", root + "/dup.BAS"},
      {root + "\\COMMON\\main.BAS", root + "/common/Main.bas"},
      {".", root + "/proj"},
      {"/", "/"},
      {"\\", "/"},
      {"/..\\..", "/"},
  };
  // Listings kept by a cache, read at the first pass and used at the second, give the
  // same answers.
  for (const bool tfCached : {false, true}) {
    // Emplaced outside the pass loop, so one cache lives through both passes.
    std::optional<platform::DirectoryCache> cache;
    if (tfCached) cache.emplace();
    for (int nPass = 1; nPass <= 2; ++nPass) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.spec + (tfCached ? " (cached)" : ""));
        EXPECT_EQ(platform::fullPathName(c.spec), c.expected);
      }
    }
  }
}

TEST_F(PlatformPath, CachedListingsFollowWhatTheProgramMakesAndRemoves) {
  const std::string root = dir.path();
  // No call takes this object as an argument: it only has to be alive while the lookups run.
  const platform::DirectoryCache cache;
  // Nothing matches yet, so both components come back as the caller spelled them.
  EXPECT_EQ(platform::fullPathName("zinthbka\\MAIN.BAS"), root + "/proj/zinthbka/MAIN.BAS");
  platform::makeDirectory("ZINTHBKA");
  platform::replaceFileAtomically("ZINTHBKA\\Main.bas", "copy");
  // The earlier lookup found neither name. Both must now be found in the spelling they were made
  // with, so an answer kept from before would fail here.
  EXPECT_EQ(platform::fullPathName("zinthbka\\MAIN.BAS"), root + "/proj/ZINTHBKA/Main.bas");
  platform::appendFile("Step.Log", "line\r\n");
  EXPECT_EQ(platform::fullPathName("STEP.LOG"), root + "/proj/Step.Log");
  platform::deleteFile("ZINTHBKA/Main.bas");
  // The folder still exists and keeps its real spelling, while the deleted file's name goes back
  // to the caller's.
  EXPECT_EQ(platform::fullPathName("zinthbka\\MAIN.BAS"), root + "/proj/ZINTHBKA/MAIN.BAS");
  // Made by someone else: found by its exact name at once.
  dir.write("proj/Other.txt", "");
  EXPECT_EQ(platform::fullPathName("Other.txt"), root + "/proj/Other.txt");
}

// A backup folder is looked into before it is made, then filled file by file: its listing
// must not stay "cannot be read" (every lookup would then scan the growing folder again).
TEST_F(PlatformPath, AFolderMadeInAScopeIsNeverReadAndFollowsTheProgram) {
  const std::string root = dir.path();
  const platform::DirectoryCache cache;
  EXPECT_FALSE(platform::fileExists("ZINTHBKA/Main.bas"));
  platform::makeDirectory("ZINTHBKA");
  // Taken after the folder is made, so listings read for the first lookup and for makeDirectory do
  // not count.
  const int nReadsBefore = platform::testing::directoryListingCount();
  for (const char* name : {"Main.bas", "Form1.frm", "Class1.cls"}) {
    SCOPED_TRACE(name);
    const std::string spec = std::string("ZINTHBKA/") + name;
    // Asking before and after each write shows that a "not there" answer does not outlive the
    // write that makes the file.
    EXPECT_FALSE(platform::fileExists(spec));
    platform::replaceFileAtomically(spec, "copy");
    EXPECT_TRUE(platform::fileExists(spec));
  }
  EXPECT_EQ(platform::fullPathName("zinthbka\\FORM1.FRM"), root + "/proj/ZINTHBKA/Form1.frm");
  platform::deleteFile("ZINTHBKA/Class1.cls");
  EXPECT_EQ(platform::fullPathName("zinthbka\\CLASS1.CLS"), root + "/proj/ZINTHBKA/CLASS1.CLS");
  // Equal counts mean that the writes, the deletion and the lookups in other letter case were all
  // served without reading a directory.
  EXPECT_EQ(platform::testing::directoryListingCount(), nReadsBefore);
}

TEST_F(PlatformPath, NativePathKeepsTheCallersCaseForNewNames) {
  const std::string root = dir.path();
  struct Case {
    std::string spec;
    std::string expected;
  };
  const Case cases[] = {
      {"..\\COMMON\\MAIN.BAS", root + "/common/Main.bas"},
      {"..\\COMMON\\New.LOG", root + "/common/New.LOG"},
      {"..\\dup.BAS", root + "/dup.BAS"},
      {"ZINTHBKA\\Main.bas", root + "/proj/ZINTHBKA/Main.bas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(platform::nativePath(c.spec), c.expected);
  }
  // A drive spec has no native path and must throw, whereas fullPathName accepts one and merely
  // tidies it.
  try {
    (void)platform::nativePath("C:\\common");
    // Reached only if nothing was thrown.
    FAIL() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.number(), vb::kErrPathNotFound);
  }
}

TEST_F(PlatformPath, DriveSpecsAreNormalisedNotResolved) {
  struct Case {
    const char* spec;
    const char* expected;
  };
  // Separators become "/", dots are worked out in the text alone, and letter case is kept, even
  // the drive's. In "C:\Proj\..\..\Main.BAS" the first ".." cancels Proj and the second stops at
  // the drive's root, leaving C:/Main.BAS.
  const Case cases[] = {{"C:\\x\\Y", "C:/x/Y"},
                        {"d:/A/./b/../C\\", "d:/A/C"},
                        {"C:", "C:/"},
                        {"C:\\", "C:/"},
                        {"C:\\Proj\\..\\..\\Main.BAS", "C:/Main.BAS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(platform::fullPathName(c.spec), c.expected);
  }
}

TEST(PlatformPathDrive, RecognisesDriveLetters) {
  struct Case {
    const char* spec;
    bool expected;
  };
  // The letter and its colon must be the first two characters: a digit, a lone letter or a slash
  // in front does not qualify.
  const Case cases[] = {{"C:\\x", true}, {"z:", true},     {"1:\\x", false},
                        {"C", false},    {"/c:/x", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(platform::isDriveSpec(c.spec), c.expected);
  }
}

TEST_F(PlatformPath, EmptySpecIsABadFileName) {
  try {
    (void)platform::fullPathName("");
    FAIL() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.number(), vb::kErrBadFileNameOrNumber);
  }
}

TEST_F(PlatformPath, ChangeDirectoryReadsWindowsSpecs) {
  EXPECT_EQ(platform::currentDirectory(), dir.file("proj"));
  platform::changeDirectory("..\\MIXED\\deep\\");
  EXPECT_EQ(platform::currentDirectory(), dir.file("Mixed/Deep"));
  // Three ways to fail with the same number: a folder that does not exist, a drive, and File.Txt,
  // which does exist in the current directory but is a file.
  for (const char* missing : {"..\\nowhere", "C:\\vb", "File.Txt"}) {
    SCOPED_TRACE(missing);
    try {
      platform::changeDirectory(missing);
      FAIL() << "no error";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.number(), vb::kErrPathNotFound);
    }
    EXPECT_EQ(platform::currentDirectory(), dir.file("Mixed/Deep"));
  }
}

}  // namespace
