/*
 * Checks the file_ helpers against tables of specs: cutting a spec into directory and name,
 * finding files, completing and resolving paths, changing directory, making temporary files and
 * loading a library. The pure string tests need no disk, while the rest share a fixture that sets
 * up a small tree with mixed-case names, so that specs in another letter case or with backslashes
 * show whether the real names come back. Expected paths are built from the fixture's directory.
 * Tests that depend on the current directory set it first through ScopedCurrentDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "support/modFileUtil.h"

namespace {

using testutil::ScopedCurrentDir;
using testutil::ScopedEnv;
using testutil::TempDir;

std::string currentDir() {
  return std::filesystem::current_path().string();
}

TEST(FileUtil, FileNamePartAfterTheLastColonOrSeparator) {
  // A colon ends the directory part here, so "C:name.bas" gives "name.bas", whereas file_SplitPath
  // leaves "C:a.vbp" whole as the name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\dir\\", ""},
      {"C:name.bas", "name.bas"},
      {"name.bas", "name.bas"},
      {"C:\\vb\\a.vbp", "a.vbp"},
      {"/a/b/c.bas", "c.bas"},
      {"..\\common/Main.bas", "Main.bas"},
      {"dir/", ""},
      {"", ""},
  };
  for (const auto& [spec, expected] : cases) {
    SCOPED_TRACE(spec);
    EXPECT_EQ(file_sFileName(spec), expected);
  }
}

TEST(FileUtil, SplitPathSplitsAtTheLastSeparatorOnly) {
  struct Case {
    std::string spec, directory, name;
  };
  // The separator goes to neither part. "C:\\a.vbp" therefore gives "C:" without its backslash,
  // and "/a.vbp" gives the same empty directory as "a.vbp", so a caller cannot tell the root from
  // no directory by this result alone.
  const std::vector<Case> cases = {
      {"C:\\vb\\a.vbp", "C:\\vb", "a.vbp"},
      {"C:\\a.vbp", "C:", "a.vbp"},
      {"a.vbp", "", "a.vbp"},
      {"C:a.vbp", "", "C:a.vbp"},
      {"/x/y/a.vbp", "/x/y", "a.vbp"},
      {"..\\Common/Main.bas", "..\\Common", "Main.bas"},
      {"/a.vbp", "", "a.vbp"},
      {"dir\\", "dir", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    // Both start non-empty, so a case that expects "" passes only if the function really assigns
    // that argument.
    std::string directory = "old";
    std::string name = "old";
    file_SplitPath(c.spec, directory, name);
    EXPECT_EQ(directory, c.directory);
    EXPECT_EQ(name, c.name);
  }
}

TEST(FileUtil, SplitPathSpecMayBeOneOfTheOutArguments) {
  std::string spec = "dir/sub/a.vbp";
  std::string directory;
  // Here the name overwrites the spec, and in the second call the directory does. Between them
  // they catch an implementation that reads the spec again after writing either result, whichever
  // it writes first.
  file_SplitPath(spec, directory, spec);
  EXPECT_EQ(directory, "dir/sub");
  EXPECT_EQ(spec, "a.vbp");

  spec = "a.vbp";
  file_SplitPath(spec, spec, directory);
  EXPECT_EQ(spec, "");
  EXPECT_EQ(directory, "a.vbp");
}

class FileUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("Common/Main.bas", "Attribute VB_Name = \"modMain\"\r\n");
    dir_.makeDir("Proj");
  }
  [[nodiscard]] std::string path(const std::string& name) const { return dir_.file(name); }

  TempDir dir_;
};

TEST_F(FileUtilTest, ExistenceTests) {
  struct Case {
    std::string spec;
    bool tfExists, tfFound;
  };
  const std::vector<Case> cases = {
      {path("Common/Main.bas"), true, true},      {path("COMMON\\MAIN.BAS"), true, true},
      {path("Common/Missing.bas"), false, false}, {path("Common"), true, true},
      {path("Common/*.bas"), false, true},        {path("Common/*.frm"), false, false},
      {path("Common/M?in.*"), false, true},       {"", false, false},
      {"C:\\Common\\Main.bas", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(file_tfFileExists(c.spec), c.tfExists);
    EXPECT_EQ(file_tfFileFound(c.spec), c.tfFound);
  }
}

TEST_F(FileUtilTest, FullPathNameKeepsRealNamesAndTheSpellingOfNewOnes) {
  // Relative specs are completed from Proj. "..\\common\\NEW.Bas" names no file on disk, so the
  // name keeps its spelling while its directory still takes the real one, Common.
  ScopedCurrentDir cwd(path("Proj"));
  struct Case {
    std::string spec, expected;
  };
  const std::vector<Case> cases = {
      {"..\\COMMON\\main.BAS", path("Common/Main.bas")},
      {"..\\common\\NEW.Bas", path("Common/NEW.Bas")},
      {"NewLog.TXT", path("Proj/NewLog.TXT")},
      {".\\Sub\\..\\X.txt", path("Proj/X.txt")},
      {path("COMMON/Main.bas"), path("Common/Main.bas")},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(file_sFullPathName(c.spec), c.expected);
  }
  // A drive-letter spec is never taken relative to the current directory.
  EXPECT_EQ(file_sFullPathName("C:\\VB\\A.vbp"), "C:/VB/A.vbp");
}

TEST_F(FileUtilTest, ResolvePathUsesTheBaseDirectoryAndLeavesTheCurrentOne) {
  dir_.makeDir("Elsewhere");
  // The current directory differs from the reachable base directories, so a result under Proj can
  // come only from the base and one under Elsewhere only from the fallback.
  ScopedCurrentDir cwd(path("Elsewhere"));
  struct Case {
    std::string base, spec, defaultSpec, expected;
  };
  // The default counts only when the spec is empty, and with both empty the result is empty. The
  // base "/proj.vbp" must resolve to the root, although file_SplitPath gives it an empty directory
  // like that of a bare "proj.vbp".
  const std::vector<Case> cases = {
      {path("Proj/proj.vbp"), "", "LOG.TXT", path("Proj/LOG.TXT")},
      {path("Proj/proj.vbp"), "Step.Log", "LOG.TXT", path("Proj/Step.Log")},
      {path("Proj/proj.vbp"), "..\\Common\\MAIN.BAS", "", path("Common/Main.bas")},
      {path("PROJ\\PROJ.VBP"), "", "LOG.TXT", path("Proj/LOG.TXT")},
      {"..\\Proj\\proj.vbp", "", "LOG.TXT", path("Proj/LOG.TXT")},
      {path("Other/proj.vbp"), path("COMMON/main.bas"), "", path("Common/Main.bas")},
      {"/proj.vbp", "", "ZINTH-NO-SUCH.LOG", "/ZINTH-NO-SUCH.LOG"},
      // A base with no directory, or one that cannot be reached, leaves the current one.
      {"proj.vbp", "", "LOG.TXT", path("Elsewhere/LOG.TXT")},
      {path("Missing/proj.vbp"), "LOG.TXT", "", path("Elsewhere/LOG.TXT")},
      {"C:\\vb\\proj.vbp", "", "LOG.TXT", path("Elsewhere/LOG.TXT")},
      {path("Proj/proj.vbp"), "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base + " + [" + c.spec + "] / [" + c.defaultSpec + "]");
    EXPECT_EQ(file_sResolvePath(c.base, c.spec, c.defaultSpec), c.expected);
    // Checked after the cases with an unreachable base too, so a failed resolve must also leave
    // the process where it was.
    EXPECT_EQ(currentDir(), path("Elsewhere"));
  }
}

TEST_F(FileUtilTest, ChangeDirectoryMovesOnlyToReachableDirectories) {
  dir_.makeDir("Sub/Dir");
  struct Case {
    std::string path, expected;
  };
  const std::vector<Case> cases = {
      {"Sub\\Dir", path("Sub/Dir")},    {"sub/DIR", path("Sub/Dir")},
      {path("Common"), path("Common")}, {"", dir_.path()},
      {"Missing", dir_.path()},         {"C:", dir_.path()},
      {"C:\\Sub", dir_.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Set anew in each round, since a successful change would otherwise make the next relative
    // spec start from inside "Sub/Dir".
    ScopedCurrentDir cwd(dir_.path());
    file_ChangeDirectory(c.path);
    EXPECT_EQ(currentDir(), c.expected);
  }
}

TEST_F(FileUtilTest, TempFileNameCreatesAnEmptyUniqueFileInTheDirectory) {
  const std::string tmp = dir_.makeDir("TmpDir");
  // A trailing separator of either kind must not be doubled or kept as a backslash: the three
  // forms lead to the same "/~TMP" prefix.
  for (const std::string& directory : {tmp, tmp + "/", tmp + "\\"}) {
    SCOPED_TRACE(directory);
    const std::string spec = file_sTempFileName(directory);
    // The letter case of the name is kept: another case would name another file.
    EXPECT_EQ(spec.rfind(tmp + "/~TMP", 0), 0u) << spec;
    EXPECT_TRUE(std::filesystem::is_regular_file(spec));
    EXPECT_EQ(std::filesystem::file_size(spec), 0u);
  }
  // The three calls named the same directory, so three entries prove that no call reused an
  // earlier file.
  EXPECT_EQ(dir_.names("TmpDir").size(), 3u);
}

TEST_F(FileUtilTest, TempFileNameWithoutDirectoryUsesTheTemporaryDirectory) {
  const std::string tmp = dir_.makeDir("Temp");
  // Must be set before the call, which takes its default directory from TMPDIR.
  ScopedEnv env("TMPDIR", tmp.c_str());
  const std::string spec = file_sTempFileName();
  EXPECT_EQ(spec.rfind(tmp + "/~TMP", 0), 0u) << spec;
  EXPECT_TRUE(std::filesystem::exists(spec));
}

TEST_F(FileUtilTest, TempFileNameFallsBackWhenNoFileCanBeMade) {
  // Failure is not raised as an error: the caller gets this fixed name in the current directory,
  // the same one for each failure, so it is not unique.
  EXPECT_EQ(file_sTempFileName(path("Missing")), "./~TMP_TMP.$$$");
  EXPECT_EQ(file_sTempFileName("C:\\temp"), "./~TMP_TMP.$$$");
}

TEST(FileUtil, LibraryLoadsTrueOnlyForALoadableLibrary) {
  EXPECT_FALSE(file_tfLibraryLoads(""));
  EXPECT_FALSE(file_tfLibraryLoads("no-such-library-zinth.so"));
#ifdef __GLIBC__
  // Only glibc is sure to provide a library under this name, hence the condition around the check.
  EXPECT_TRUE(file_tfLibraryLoads("libc.so.6"));
#endif
}

}  // namespace
