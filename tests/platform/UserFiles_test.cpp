/*
 * Checks where the per-user config and state directories lie, and how directories are made and
 * tested for writing. The first test drives the lookup through environment variables, the second
 * works on real directories below a temporary one.
 */
#include "platform/UserFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The variable when it holds an absolute path, else the default below the home directory.
TEST(PlatformUserFiles, BaseDirectoriesFollowTheVariablesOrTheHomeDirectory) {
  struct Case {
    const char* value;
    const char* config;
    const char* state;
  };
  // A trailing slash is not doubled, and a relative, empty or null value falls back to the home
  // directory.
  const Case cases[] = {
      {"/srv/ann/base", "/srv/ann/base/zinth/", "/srv/ann/base/zinth/"},
      {"/srv/ann/base/", "/srv/ann/base/zinth/", "/srv/ann/base/zinth/"},
      {"relative/base", "/home/ann/.config/zinth/", "/home/ann/.local/state/zinth/"},
      {"", "/home/ann/.config/zinth/", "/home/ann/.local/state/zinth/"},
      {nullptr, "/home/ann/.config/zinth/", "/home/ann/.local/state/zinth/"},
  };
  testutil::ScopedEnv home("HOME", "/home/ann");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "-");
    // Both variables take the same value, so only the defaults can tell the two directories apart.
    testutil::ScopedEnv config("XDG_CONFIG_HOME", c.value);
    testutil::ScopedEnv state("XDG_STATE_HOME", c.value);
    EXPECT_EQ(platform::userConfigDirectory(), c.config);
    EXPECT_EQ(platform::userStateDirectory(), c.state);
  }
}

// A directory without its owner-write bit is read-only, also for root.
TEST(PlatformUserFiles, DirectoriesAreMadeAndTheirWriteBitTells) {
  testutil::TempDir dir;
  const std::string deep = dir.file("a/b c/d");
  platform::makeDirectories(deep + "/");
  EXPECT_TRUE(fs::is_directory(deep));
  // The mask drops set-id and sticky bits, leaving exactly 0700 to compare.
  EXPECT_EQ(fs::status(deep).permissions() & fs::perms::all, fs::perms::owner_all);
  platform::makeDirectories(deep);  // already there
  EXPECT_TRUE(platform::isDirectoryWritable(deep));
  // Only the owner-write bit goes, so 0700 becomes 0500 and the directory still exists and can be
  // read.
  fs::permissions(deep, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(platform::isDirectoryWritable(deep));
  fs::permissions(deep, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(platform::isDirectoryWritable(dir.file("missing")));
  dir.write("file", "x");
  EXPECT_FALSE(platform::isDirectoryWritable(dir.file("file")));
  // A plain file stands in the middle of this path, so no directory can be made below it.
  EXPECT_ANY_THROW(platform::makeDirectories(dir.file("file/sub")));
}

}  // namespace
