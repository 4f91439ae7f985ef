/*
 * Checks reading and editing of INI files, where an edit may touch only the lines it concerns. The
 * write and delete tests put exact bytes on disk, make one call and compare the whole file
 * afterwards, so a changed line end, comment or blank line shows up. The read tests share one
 * awkward sample that mixes line ends, repeated names and lines that only look like headers or
 * keys. Missing files are harmless to read or delete from, while a write that fails must leave the
 * old file whole.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "platform/FileSystem.h"
#include "platform/VbError.h"

namespace {

using Names = std::vector<std::string>;

class PlatformProfile : public ::testing::Test {
 protected:
  // Runs after each test, even one that an assertion ended early, so an armed write failure cannot
  // reach the next test.
  ~PlatformProfile() override { platform::testing::failNthWrite(0); }
  testutil::TempDir dir;
};

TEST_F(PlatformProfile, WritesKeepEverythingElseByteForByte) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
  };
  // A key's line is replaced whole, in the caller's spelling: "A = 1" written as "a" with 5
  // becomes "a=5", while the header keeps its own case. A new key goes after the section's last
  // line that is not blank, so the gap before the next header stays. A new section gets one blank
  // line before it, unless the file is empty or already ends with one. A file that lacks its last
  // line end gets one first, or the new key would join the old line.
  const Case cases[] = {
      {"existing key set in place",
       "; top\r\n[Setup]\r\nA = 1\r\n; c\r\nB=2\r\n\r\n[Other]\r\nA=9\r\n", "setup", "a", "5",
       "; top\r\n[Setup]\r\na=5\r\n; c\r\nB=2\r\n\r\n[Other]\r\nA=9\r\n"},
      {"tab-indented key line", "[A]\r\n\tk = old \r\n", "A", "K", "new", "[A]\r\nK=new\r\n"},
      {"key added after the section's last line", "[Setup]\r\nA=1\r\n\r\n[Other]\r\nX=1\r\n",
       "Setup", "B", "2", "[Setup]\r\nA=1\r\nB=2\r\n\r\n[Other]\r\nX=1\r\n"},
      {"key added to an empty section", "[A]\r\n\r\n\r\n[B]\r\n", "a", "k", "v",
       "[A]\r\nk=v\r\n\r\n\r\n[B]\r\n"},
      {"header matched without regard to case", "[SETUP]\r\n", "setup", "K", "v",
       "[SETUP]\r\nK=v\r\n"},
      {"section added with a blank line", "[A]\r\nx=1\r\n", "B", "k", "v",
       "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
      {"section added after a blank last line", "[A]\r\nx=1\r\n\r\n", "B", "k", "v",
       "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
      {"section added to an empty file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"LF file keeps LF", "[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"missing last line end", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"comments are not keys", "[A]\r\n;k=old\r\n", "A", "k", "new", "[A]\r\n;k=old\r\nk=new\r\n"},
      {"lines before any section are not keys", "k=top\r\n[A]\r\n", "A", "k", "v",
       "k=top\r\n[A]\r\nk=v\r\n"},
      {"a header with trailing text is no header", "[A] ; x\r\nk=1\r\n", "A", "k", "2",
       "[A] ; x\r\nk=1\r\n\r\n[A]\r\nk=2\r\n"},
      {"bytes of other lines kept", "[A]\r\n\xE9t\xE9 = \xC9T\xC9 \t\r\nk=1\r\n", "A", "k", "\xFF",
       "[A]\r\n\xE9t\xE9 = \xC9T\xC9 \t\r\nk=\xFF\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row overwrites the same file, so no row sees the result of the one before.
    const auto spec = dir.write("zinth.ini", c.before);
    platform::profileWrite(spec, c.section, c.key, c.value);
    EXPECT_EQ(dir.read("zinth.ini"), c.after);
  }
}

TEST_F(PlatformProfile, WriteCreatesAMissingFile) {
  platform::profileWrite(dir.file("new.ini"), "Setup", "JobLog", "/x/job.log");
  // With no line end to copy, a new file gets CR LF.
  EXPECT_EQ(dir.read("new.ini"), "[Setup]\r\nJobLog=/x/job.log\r\n");
}

TEST_F(PlatformProfile, FailedWriteLeavesTheFileIntact) {
  const auto spec = dir.write("zinth.ini", "[Setup]\r\nA=1\r\n");
  // Makes the first write from here on fail.
  platform::testing::failNthWrite(1);
  try {
    platform::profileWrite(spec, "Setup", "A", "2");
    FAIL() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.number(), vb::kErrDiskFull);
  }
  EXPECT_EQ(dir.read("zinth.ini"), "[Setup]\r\nA=1\r\n");
  // Only the original may be left: a partly written file beside it would show up in this list.
  EXPECT_EQ(dir.names(), Names{"zinth.ini"});
}

TEST_F(PlatformProfile, WriteIntoAMissingDirectoryThrows) {
  // Only the file is created when missing, not the folder above it.
  EXPECT_THROW(platform::profileWrite(dir.file("none/zinth.ini"), "S", "k", "v"), vb::VbError);
}

// The text ends lines with CR LF, LF and a lone CR. "[Other] ; x" has text after its bracket and
// so opens no section, which makes "[OTHER]" the first real header of that name. The second
// "[Setup]" and the second Dup line are there to be passed over.
const char kSample[] =
    "; c\r\n"
    "Top=0\r\n"
    "[Setup]\r\n"
    "  Name =  Value with = sign  \r\n"
    "Empty=\r\n"
    ";Hidden=1\r\n"
    "=novalue\r\n"
    "Dup=first\r\n"
    "DUP=second\r\n"
    "[ setup2 ]\r\n"
    "[Setup]\r\n"
    "Late=1\r\n"
    "[Other] ; x\r\n"
    "[OTHER]\r\n"
    "x=\ty\t\n"
    "\tTabbed = 1\r";

TEST_F(PlatformProfile, ReadsFirstKeyOfFirstSectionWithoutRegardToCase) {
  const auto spec = dir.write("sample.ini", kSample);
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  // A value starts after the first "=" and loses the blanks and tabs around it, but keeps later
  // "=" signs: "  Name =  Value with = sign  " gives "Value with = sign". A key with nothing after
  // "=" gives an empty string, which differs from nullopt, the answer for a key that is not found.
  const Case cases[] = {
      {"Setup", "Name", "Value with = sign"},
      {"SETUP", "name", "Value with = sign"},
      {"Setup", "Empty", ""},
      {"Setup", "Dup", "first"},
      {"Setup", "Hidden", std::nullopt},
      {"Setup", "Late", std::nullopt},  // only the first section of a name is read
      {"Setup", "Top", std::nullopt},
      {"other", "X", "y"},
      {"Other", "tabbed", "1"},
      {"Missing", "x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(platform::profileRead(spec, c.section, c.key), c.expected);
  }
}

TEST_F(PlatformProfile, ListsNamesInFileOrderWithoutDuplicates) {
  const auto spec = dir.write("sample.ini", kSample);
  // Names keep the file's spelling, including the blanks inside "[ setup2 ]". The repeated Setup
  // is listed once.
  EXPECT_EQ(platform::profileSectionNames(spec), (Names{"Setup", " setup2 ", "OTHER"}));
  // Dup and DUP count as one key, listed as first spelled. The comment line and the line with no
  // name before "=" are left out, and so is Late, which belongs to the second Setup.
  EXPECT_EQ(platform::profileKeyNames(spec, "setup"), (Names{"Name", "Empty", "Dup"}));
  EXPECT_EQ(platform::profileKeyNames(spec, "Other"), (Names{"x", "Tabbed"}));
  EXPECT_EQ(platform::profileKeyNames(spec, "Missing"), Names{});
}

TEST_F(PlatformProfile, MissingFileReadsAsEmpty) {
  const auto spec = dir.file("missing.ini");
  EXPECT_EQ(platform::profileRead(spec, "S", "k"), std::nullopt);
  EXPECT_EQ(platform::profileSectionNames(spec), Names{});
  EXPECT_EQ(platform::profileKeyNames(spec, "S"), Names{});
  // Deleting from a file that does not exist neither throws nor creates it, as the empty folder
  // listing below confirms.
  platform::profileDeleteKey(spec, "S", "k");
  platform::profileDeleteSection(spec, "S");
  EXPECT_EQ(dir.names(), Names{});
}

TEST_F(PlatformProfile, DeletesKeysAndSections) {
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;  // nullptr: delete the section
    std::string after;
  };
  // Deleting takes every line of the key and every section of the name, although reading sees only
  // the first. If just the first went, a later duplicate would come to light and the key would
  // seem to be still set. A section ends right before the next header, so its trailing blank lines
  // go with it. Where nothing matches, the bytes stay the same.
  const Case cases[] = {
      {"key, others kept", "[A]\r\nx=1\r\n;c\r\ny=2\r\n[B]\r\nx=3\r\n", "a", "X",
       "[A]\r\n;c\r\ny=2\r\n[B]\r\nx=3\r\n"},
      {"every line of the key", "[A]\r\nx=1\r\nX = 2\r\ny=3\r\n", "A", "x", "[A]\r\ny=3\r\n"},
      {"missing key", "[A]\r\nx=1\r\n", "A", "z", "[A]\r\nx=1\r\n"},
      {"key of a missing section", "[A]\r\nx=1\r\n", "B", "x", "[A]\r\nx=1\r\n"},
      {"section up to the next header", "; top\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "a", nullptr,
       "; top\r\n[B]\r\ny=2\r\n"},
      {"last section", "[A]\n x=1\n[B]\ny=2\n", "B", nullptr, "[A]\n x=1\n"},
      {"every section of the name", "[A]\r\n[B]\r\n[a]\r\nz=1\r\n", "A", nullptr, "[B]\r\n"},
      {"missing section", "[A]\r\nx=1\r\n", "C", nullptr, "[A]\r\nx=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto spec = dir.write("zinth.ini", c.before);
    if (c.key) {
      platform::profileDeleteKey(spec, c.section, c.key);
    } else {
      platform::profileDeleteSection(spec, c.section);
    }
    EXPECT_EQ(dir.read("zinth.ini"), c.after);
  }
}

}  // namespace
