// The unified diff: its form as diff -u writes it, and patch rebuilding the new text exactly
// from it, for the shapes of text a project holds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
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

// The hunks, applied to the old text, give the new one: random texts of few distinct lines
// (the shape of blocks that repeat), small and large.
std::string priApplied(const std::string& before, const std::vector<DiffHunk>& hunks) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < before.size();) {
    const std::size_t lf = before.find('\n', start);
    const std::size_t end = lf == std::string::npos ? before.size() : lf + 1;
    lines.push_back(std::string_view(before).substr(start, end - start));
    start = end;
  }
  std::string after;
  std::size_t next = 0;  // the old line that comes next
  for (const DiffHunk& hunk : hunks) {
    // nOldFirst - 1 old lines come before the hunk, also when it removes none.
    for (; next + 1 < static_cast<std::size_t>(hunk.nOldFirst); ++next) after += lines.at(next);
    for (const DiffLine& line : hunk.lines) {
      if (line.cMark != '+') {
        EXPECT_EQ(lines.at(next++), line.text);
      }
      if (line.cMark != '-') after += line.text;
    }
  }
  for (; next < lines.size(); ++next) after += lines[next];
  return after;
}

TEST(UnifiedDiff, HunksTurnTheOldTextIntoTheNewOne) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int nLines = round < 290 ? 12 : 3000;
    std::string before;
    std::string after;
    for (int i = 0; i < nLines; ++i) {
      const std::string line = "L" + std::to_string(random() % (round % 3 == 0 ? 4 : 40)) + "\n";
      if (random() % 4 != 0) before += line;
      if (random() % 4 != 0) after += line;
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(priApplied(before, diff_Hunks(before, after)), after);
  }
}

// A large module rigged in one go shows its inserted lines, not the whole module replaced.
TEST(UnifiedDiff, ALargeRiggedModuleShowsOnlyInsertions) {
  std::string module;
  std::string rigged;
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "P" + std::to_string(i);
    module += "Sub " + name + "()\r\n    x = " + std::to_string(i) + "\r\nEnd Sub\r\n\r\n";
    rigged += "Sub " + name + "()\r\n    '+++ Begin\r\n    Push \"" + name +
              "\"\r\n    '+++ End\r\n    x = " + std::to_string(i) +
              "\r\n    '+++ Begin\r\n    Pop\r\n    '+++ End\r\nEnd Sub\r\n\r\n";
  }
  const std::optional<std::string> old = module;  // the hunks point into it
  const std::vector<DiffHunk> hunks = diff_Hunks(old, rigged);
  int nAdded = 0;
  for (const DiffHunk& hunk : hunks) {
    for (const DiffLine& line : hunk.lines) {
      EXPECT_NE(line.cMark, '-');
      nAdded += line.cMark == '+' ? 1 : 0;
    }
  }
  EXPECT_EQ(nAdded, 2000 * 6);
  EXPECT_EQ(priApplied(module, hunks), rigged);
}

}  // namespace
