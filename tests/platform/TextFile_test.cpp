/*
 * Checks how text is cut into lines and how lines are written. Splitting and style detection are
 * tested on byte strings alone, appending and reading on a file in a temporary folder. Bytes above
 * 0x7F must pass through unchanged.
 */
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "platform/FileSystem.h"
#include "platform/VbError.h"

namespace {

using Lines = std::vector<std::string>;

TEST(PlatformTextFile, SplitLinesAcceptsEveryLineEnd) {
  struct Case {
    std::string_view bytes;
    Lines expected;
  };
  // CR LF counts as one end, a lone CR or LF as one each. Text after the last end is still a line,
  // but an end adds no empty line after itself: "a\n" gives one line. The row with a zero byte
  // states its length, since a plain literal would be cut there.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb", {"a", "", "b"}},  // a lone CR, then CR LF
      {"a\n\rb", {"a", "", "b"}},    // LF CR is two line ends
      {"  x \t\r\n", {"  x \t"}},
      {std::string_view("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(platform::splitLines(c.bytes), c.expected);
  }
}

TEST(PlatformTextFile, FirstLineEndDecidesTheStyle) {
  struct Case {
    std::string_view bytes;
    std::string_view expected;
  };
  // Only the first end counts, whatever follows: "a\nb\r\n" gives LF. Text without one gives CR
  // LF.
  const Case cases[] = {{"", "\r\n"},         {"no end", "\r\n"}, {"a\nb\r\n", "\n"},
                        {"a\r\nb\n", "\r\n"}, {"a\rb\n", "\r"},   {"a\r", "\r"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(platform::firstLineEnd(c.bytes), c.expected);
  }
}

TEST(PlatformTextFile, AppendLineWritesCrLfAndReadLinesReadsBack) {
  testutil::TempDir dir;
  const auto log = dir.file("job.log");
  platform::appendLine(log, "first");
  // An empty line still writes its CR LF, and reading gives it back as an empty entry.
  platform::appendLine(log, "");
  platform::appendLine(log, "\xE9t\xE9");
  EXPECT_EQ(dir.read("job.log"), "first\r\n\r\n\xE9t\xE9\r\n");
  EXPECT_EQ(platform::readLines(log), (Lines{"first", "", "\xE9t\xE9"}));
}

TEST(PlatformTextFile, ReadLinesOfAMissingFileThrows) {
  testutil::TempDir dir;
  // Unlike a profile read, a missing file is an error here, not an empty result.
  try {
    (void)platform::readLines(dir.file("missing.txt"));
    FAIL() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.number(), vb::kErrFileNotFound);
  }
}

}  // namespace
