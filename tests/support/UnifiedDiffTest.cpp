// The unified diff: its form as diff -u writes it, and patch rebuilding the new text exactly
// from it, for the shapes of text a project holds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/TempDir.h"
#include "support/UnifiedDiff.h"

namespace {

TEST(UnifiedDiff, WritesHunksAsDiffDoes) {
  EXPECT_EQ(diff_sUnified(std::string("a\n"), "a\n", "a/f", "b/f"), "");
  EXPECT_EQ(diff_sUnified(std::string("1\n2\n3\n4\n5\n6\n7\n8\n9\n"),
                          "1\n2\n3\n4\nX\n5\n6\n7\n8\n9\n", "a/f.bas", "b/f.bas"),
            "--- a/f.bas\n+++ b/f.bas\n@@ -2,6 +2,7 @@\n 2\n 3\n 4\n+X\n 5\n 6\n 7\n");
  EXPECT_EQ(diff_sUnified(std::nullopt, "x\r\n", "a/n.bas", "b/n.bas"),
            "--- /dev/null\n+++ b/n.bas\n@@ -0,0 +1 @@\n+x\r\n");
  EXPECT_EQ(diff_sUnified(std::string("a"), "b", "a/f", "b/f"),
            "--- a/f\n+++ b/f\n@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+b\n"
            "\\ No newline at end of file\n");
}

// patch -p1 turns the old text into the new one, whatever the line ends.
TEST(UnifiedDiff, PatchRebuildsTheNewText) {
  std::string many;
  std::string manyRigged;
  for (int i = 0; i < 300; ++i) {
    many += "Sub P" + std::to_string(i) + "()\r\n    x = 1\r\nEnd Sub\r\n";
    manyRigged += "Sub P" + std::to_string(i) +
                  "()\r\n    '+++ Begin\r\n    In\r\n    '+++ End\r\n"
                  "    x = 1\r\nEnd Sub\r\n";
  }
  struct Case {
    const char* name;
    std::optional<std::string> before;
    std::string after;
  };
  const Case cases[] = {
      {"crlf", std::string("a\r\nb\r\nc\r\n"), "a\r\nB\r\nnew\r\nc\r\n"},
      {"lf only", std::string("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n"),
       "a\nb2\nc\nd\ne\nf\ng\nh\ni\nj2\n"},
      {"no last line end", std::string("a\r\nb"), "a\r\nb\r\nc"},
      {"new file", std::nullopt, "Attribute VB_Name = \"modRigErr\"\r\n"},
      {"to empty", std::string("a\nb\n"), ""},
      {"many hunks", many, manyRigged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir tmp;
    if (c.before) tmp.write("dir/m.bas", *c.before);
    tmp.makeDir("dir");
    tmp.write("the.diff", diff_sUnified(c.before, c.after, "a/m.bas", "b/m.bas"));
    const std::string command = "cd '" + tmp.file("dir") + "' && patch -s -p1 < '" +
                                tmp.file("the.diff") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(tmp.read("dir/m.bas"), c.after);
  }
}

}  // namespace
