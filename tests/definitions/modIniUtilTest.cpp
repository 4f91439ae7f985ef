/*
 * Runs the ini helpers against real files in a temporary directory, and the two pure text helpers
 * on lines held in memory. The fixture tests write bytes to def.ini, pass its path to a helper and
 * compare the list or string that comes back. Lists are often handed over with a stale entry,
 * because a helper must clear its output even when it finds nothing. Together the cases fix how
 * headers, key lines, blanks, comments and unreadable files are treated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TempDir.h"
#include "definitions/modIniUtil.h"
#include "platform/VbError.h"
#include "support/LineList.h"

namespace {

using testutil::ScopedCurrentDir;
using testutil::TempDir;
using Lines = std::vector<std::string>;

// write() uses the same name each time, so the case loops rely on a new write replacing the bytes
// of the case before.
class IniUtilTest : public ::testing::Test {
 protected:
  std::string write(const std::string& bytes) { return dir_.write("def.ini", bytes); }
  Lines sectionLines(const std::string& section, const std::string& file) {
    // Without the stale entry, a reader that returned early and left the list alone would pass the
    // cases that expect nothing.
    LineList list = {"stale"};
    ini_GetSectionLines(section, list, file);
    return list.toVector();
  }

  TempDir dir_;
};

TEST_F(IniUtilTest, SectionReaderFindsTheFirstSectionOfTheName) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string section;
    Lines expected;
  };
  // A header is a line that, with outer blanks cut, starts with [ and ends with ]. So "[T] ; x" is
  // content, while "[]" closes the section. Names match without regard to letter case, but blanks
  // inside the brackets count. A repeated header directly after its own section carries on with it
  // (a, b); after another section it is ignored (a). Empty lines inside stay and trailing ones go.
  const std::vector<Case> cases = {
      {"lower-case header", "[settings]\r\nA=1\r\n", "Settings", {"A=1"}},
      {"upper-case header", "[SETTINGS]\r\nA=1", "Settings", {"A=1"}},
      {"header with outer blanks", "  [Settings]  \r\nA=1\r\n", "Settings", {"A=1"}},
      {"blanks inside brackets", "[ Settings ]\r\nA=1\r\n", "Settings", {}},
      {"text after the bracket", "[Settings] ; main\r\nA=1\r\n", "Settings", {}},
      {"missing section", "[Other]\r\nA=1\r\n", "Settings", {}},
      {"lines before any header", "A=0\r\n[S]\r\nA=1\r\n", "S", {"A=1"}},
      {"header-like line with text after it",
       "[S]\r\na\r\n[T] ; x\r\nb\r\n[U]\r\nc",
       "S",
       {"a", "[T] ; x", "b"}},
      {"[] ends a section", "[S]\r\na\r\n[]\r\nb\r\n", "S", {"a"}},
      {"[ alone does not", "[S]\r\na\r\n[\r\nb\r\n", "S", {"a", "[", "b"}},
      {"repeated header inside", "[S]\r\na\r\n[s]\r\nb\r\n[T]\r\nc\r\n", "S", {"a", "b"}},
      {"second section of the name", "[S]\r\na\r\n[T]\r\nt\r\n[S]\r\nb\r\n", "S", {"a"}},
      {"blank lines",
       "[S]\r\n\r\n  a  \r\n   \r\nb\r\n   \r\n\r\n[T]\r\n",
       "S",
       {"", "a", "", "b"}},
      {"only empty lines", "[S]\r\n\r\n  \r\n", "S", {}},
      {"tabs are kept", "[S]\r\n\t x = 1\t \r\n", "S", {"\t x = 1\t"}},
      {"any line end", "[S]\na\rb\r\nc", "S", {"a", "b", "c"}},
      {"bytes and letter case kept",
       "[Caf\xC9]\r\nK=Caf\xE9\x80\r\n",
       "CAF\xE9",
       {"K=Caf\xE9\x80"}},
      {"empty file", "", "S", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sectionLines(c.section, write(c.bytes)), c.expected);
  }
}

TEST_F(IniUtilTest, SectionReaderKeepsLongLinesWhole) {
  // 300 characters is more than the 255 at which ini_sReadString cuts a value; the section reader
  // has no such cut.
  const std::string value(300, 'v');
  EXPECT_EQ(sectionLines("S", write("[S]\r\nK=" + value + "\r\n")), Lines{"K=" + value});
}

TEST_F(IniUtilTest, SectionReaderGivesAnEmptyListForAnyFileItCannotRead) {
  dir_.makeDir("adir");
  // An absent file, a folder and a blank or empty name give the same result: an empty list and no
  // exception.
  for (const std::string& file :
       {dir_.file("missing.ini"), dir_.file("adir"), std::string("   "), std::string()}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(sectionLines("S", file), Lines{});
  }
}

// A section longer than a Line list can hold is not read as empty: the caller fails with
// 6 "Overflow" and says so (a template's code block, say).
TEST_F(IniUtilTest, ASectionBeyondTheLineLimitOverflows) {
  std::string lines = "[S]\r\n";
  // The loop runs from 0 through kMaxLines, which makes one line more than the limit. The lines
  // must not be empty, since trailing empty lines are dropped.
  for (int i = 0; i <= kMaxLines; ++i) lines += "x\r\n";
  LineList list;
  const std::string file = write(lines);
  // Caught by hand because the error number matters, not just the type.
  try {
    ini_GetSectionLines("S", list, file);
    ADD_FAILURE() << "no overflow";
  } catch (const vb::VbError& err) {
    EXPECT_EQ(err.number(), vb::kErrOverflow);
  }
}

TEST(IniUtil, StripCommentsDropsCommentLinesThenTrailingEmptyLines) {
  // A comment has its semicolon as the first character, so "x;y" and a tab before the semicolon
  // are kept. Comments must go before the trailing empty lines: {"a", "", ";trailing comment"}
  // first becomes {"a", ""} and then {"a"}. In the other order the empty line would survive.
  const std::vector<std::pair<Lines, Lines>> cases = {
      {{";c", "a", "; d", "", "b", "", ";e", ""}, {"a", "", "b"}},
      {{"\t;tab first", ";x"}, {"\t;tab first"}},
      {{";only", "", ";comments"}, {}},
      {{"", ""}, {}},
      {{"a", "", ";trailing comment"}, {"a"}},
      {{"", "a", "x;y"}, {"", "a", "x;y"}},
      {{}, {}},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(::testing::PrintToString(input));
    LineList list = LineList::fromVector(input);
    ini_StripComments(list, "modTest");
    EXPECT_EQ(list.toVector(), expected);
  }
}

TEST(IniUtil, SplitKeyLineFollowsTheKeyLineRule) {
  struct Case {
    std::string line;
    bool tfOk;
    std::string key, value;
  };
  // The split is at the first equals sign, so "k==" gives k and "=". Blanks around both parts are
  // cut but tabs are not, and a part left empty makes the line no key line.
  const std::vector<Case> cases = {
      {"Title = A = B", true, "Title", "A = B"},
      {"TITLE=x", true, "TITLE", "x"},
      {"  k  =  v  ", true, "k", "v"},
      {"k==", true, "k", "="},
      {"\tk\t=\tv", true, "\tk\t", "\tv"},
      {"=B", false, "", ""},
      {"Title=", false, "", ""},
      {"Title =   ", false, "", ""},
      {"  = x", false, "", ""},
      {"Title", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string key;
    std::string value;
    EXPECT_EQ(ini_tfSplitKeyLine(c.line, key, value), c.tfOk);
    // After a refusal the two outputs are left unchecked, so callers should not count on their
    // contents.
    if (c.tfOk) {
      EXPECT_EQ(key, c.key);
      EXPECT_EQ(value, c.value);
    }
  }
  std::string line = "Key = Value";
  std::string value;
  // The same string is both input and key output. The value must therefore be taken from the line
  // before the key overwrites it.
  ASSERT_TRUE(ini_tfSplitKeyLine(line, line, value));
  EXPECT_EQ(line, "Key");
  EXPECT_EQ(value, "Value");
}

TEST_F(IniUtilTest, ReadStringGivesValueDefaultOrNothing) {
  const std::string file =
      write("[Setup]\r\nJobLog = C:\\x.log \r\nLong=" + std::string(300, 'x') + "\r\n");
  EXPECT_EQ(ini_sReadString("SETUP", "joblog", "def", file), "C:\\x.log");
  EXPECT_EQ(ini_sReadString("Setup", "Missing", "def", file), "def");
  EXPECT_EQ(ini_sReadString("Nope", "JobLog", "def", file), "def");
  EXPECT_EQ(ini_sReadString("Setup", "JobLog", "def", dir_.file("missing.ini")), "def");
  // The cut to 255 characters applies to a stored value and also to the default.
  EXPECT_EQ(ini_sReadString("Setup", "Long", "", file), std::string(255, 'x'));
  EXPECT_EQ(ini_sReadString("Setup", "Missing", std::string(300, 'd'), file),
            std::string(255, 'd'));
  // A blank file name gives an empty string and not the default, unlike a named file that does not
  // exist.
  EXPECT_EQ(ini_sReadString("Setup", "JobLog", "def", "  "), "");
  EXPECT_EQ(ini_sReadString("Setup", "JobLog", "def", ""), "");
}

TEST_F(IniUtilTest, WritesAndDeletesThroughTheProfileService) {
  const std::string file = write("; settings\r\n[Setup]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n");
  // The section is written as "setup" and read as "Setup", so writes must find the existing
  // section whatever its letter case.
  ini_WriteString("setup", "A", "one", file);
  ini_WriteString("Setup", "New", "v", file);
  ini_WriteString("Added", "K", "x", file);
  EXPECT_EQ(ini_sReadString("Setup", "a", "", file), "one");
  EXPECT_EQ(ini_sReadString("Setup", "New", "", file), "v");
  EXPECT_EQ(ini_sReadString("Added", "K", "", file), "x");
  // rfind from position 0 can match only at the start, so this checks that the leading comment
  // survives the rewrites.
  EXPECT_EQ(dir_.read("def.ini").rfind("; settings\r\n", 0), 0u);

  ini_DeleteKey("SETUP", "new", file);
  // The default "gone" tells a removed key from one that is still there with an empty value.
  EXPECT_EQ(ini_sReadString("Setup", "New", "gone", file), "gone");
  ini_DeleteSection("other", file);
  EXPECT_EQ(ini_sReadString("Other", "B", "gone", file), "gone");
  EXPECT_EQ(ini_sReadString("Setup", "A", "", file), "one");

  ini_WriteString("S", "K", "v", dir_.file("created.ini"));
  EXPECT_EQ(ini_sReadString("S", "K", "", dir_.file("created.ini")), "v");
}

TEST_F(IniUtilTest, BlankOrUnwritableFileWritesNothingAndRaisesNothing) {
  // With the temporary directory as current directory, a file created by mistake under a blank
  // relative name would show up in dir_.names().
  ScopedCurrentDir cwd(dir_.path());
  ini_WriteString("S", "K", "v", "  ");
  ini_WriteString("S", "K", "v", "");
  ini_DeleteKey("S", "K", " ");
  ini_DeleteSection("S", " ");
  EXPECT_TRUE(dir_.names().empty());
  // The missing parent folders are not created either, so the directory stays empty.
  ini_WriteString("S", "K", "v", dir_.file("missing/dir/x.ini"));
  EXPECT_TRUE(dir_.names().empty());
}

TEST_F(IniUtilTest, NameListsInFileOrder) {
  // The commented "; c=3" is no key, and Alpha is listed as a section although it holds none.
  const std::string file = write("[Zeta]\r\nb=1\r\n; c=3\r\na=2\r\n[Alpha]\r\n[Mid]\r\nx=1\r\n");
  LineList list = {"stale"};
  ini_GetSectionNames(list, file);
  EXPECT_EQ(list.toVector(), (Lines{"Zeta", "Alpha", "Mid"}));
  ini_GetKeyNames("zeta", list, file);
  EXPECT_EQ(list.toVector(), (Lines{"b", "a"}));
  ini_GetKeyNames("Alpha", list, file);
  EXPECT_EQ(list.ubound(), 0);

  for (const std::string& missing : {dir_.file("missing.ini"), std::string(" ")}) {
    SCOPED_TRACE(missing);
    list = {"stale"};
    ini_GetSectionNames(list, missing);
    EXPECT_EQ(list.ubound(), 0);
    // Made stale again, or the clearing done by the call above would hide a second call that does
    // nothing.
    list = {"stale"};
    ini_GetKeyNames("Zeta", list, missing);
    EXPECT_EQ(list.ubound(), 0);
  }
}

TEST(IniUtil, NoSystemOrWindowsDirectoryHere) {
  EXPECT_EQ(ini_sSystemDir(), "");
  EXPECT_EQ(ini_sWindowsDir(), "");
}

}  // namespace
