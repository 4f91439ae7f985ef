#include "platform/Process.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/TempDir.h"

namespace {

TEST(PlatformProcess, CommandLineJoinsTheArgumentsAfterTheProgramName) {
  struct Case {
    std::vector<const char*> argv;
    const char* expected;
  };
  const Case cases[] = {{{"zinthwiz"}, ""},
                        {{"zinthwiz", "job.rij"}, "job.rij"},
                        {{"zinthwiz", "a.vbp", "/APPLY", "t.rig"}, "a.vbp /APPLY t.rig"},
                        {{"zinthwiz", "my file.vbp", ""}, "my file.vbp "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    platform::setCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(platform::commandLine(), c.expected);
  }
  platform::setCommandLine("x /?");
  EXPECT_EQ(platform::commandLine(), "x /?");
  platform::setCommandLine("");
}

TEST(PlatformProcess, AppTitle) {
  platform::setAppTitle("Zinth");
  EXPECT_EQ(platform::appTitle(), "Zinth");
}

TEST(PlatformProcess, ApplicationDirectoryHoldsTheProgram) {
  const auto real = platform::applicationDirectory();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.front(), '/');
  EXPECT_EQ(real.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(real + "zinth_tests"));
  platform::setApplicationDirectoryForTesting("/opt/zinth");
  EXPECT_EQ(platform::applicationDirectory(), "/opt/zinth/");
  platform::setApplicationDirectoryForTesting("");
  EXPECT_EQ(platform::applicationDirectory(), real);
}

TEST(PlatformProcess, DisplayFromEitherVariable) {
  struct Case {
    const char* display;
    const char* wayland;
    bool expected;
  };
  const Case cases[] = {{nullptr, nullptr, false},
                        {"", "", false},
                        {":0", nullptr, true},
                        {nullptr, "wayland-0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-"));
    testutil::ScopedEnv display("DISPLAY", c.display);
    testutil::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(platform::hasDisplay(), c.expected);
  }
}

}  // namespace
