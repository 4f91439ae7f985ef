/*
 * Checks the facts a program holds about its own process: arguments, title, directory and whether
 * a display can be used. Most tests set a value through one platform call and read it back through
 * another, so they share state that belongs to the whole process. The directory test ends by
 * dropping its override, and the display tests change environment variables through scoped
 * objects, one set for each row.
 */
#include "platform/Process.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempDir.h"

namespace {

// Each argument stays one token, blanks and all; a single line splits at runs of blanks.
TEST(PlatformProcess, CommandLineKeepsTheArgumentsAfterTheProgramName) {
  using Args = std::vector<std::string>;
  struct Case {
    std::vector<const char*> argv;
    Args expected;
  };
  // The first entry is the program's name and is left out, so a lone "zinthwiz" gives no
  // arguments.
  const Case cases[] = {{{"zinthwiz"}, {}},
                        {{"zinthwiz", "job.rij"}, {"job.rij"}},
                        {{"zinthwiz", "a.vbp", "/APPLY", "t.rig"}, {"a.vbp", "/APPLY", "t.rig"}},
                        {{"zinthwiz", "my file.vbp", ""}, {"my file.vbp", ""}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv.size());
    // The vector has no null pointer after its last entry, unlike the argv of main, so the count
    // alone must bound the reading.
    platform::setCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(platform::commandLineArgs(), c.expected);
  }
  // This overload takes a line without a program name, so "x" is kept as the first argument.
  // Blanks at either end add no empty arguments.
  platform::setCommandLine("  x   /? ");
  EXPECT_EQ(platform::commandLineArgs(), (Args{"x", "/?"}));
  platform::setCommandLine("");
  EXPECT_EQ(platform::commandLineArgs(), Args{});
}

TEST(PlatformProcess, AppTitle) {
  platform::setAppTitle("Zinth");
  EXPECT_EQ(platform::appTitle(), "Zinth");
}

TEST(PlatformProcess, ApplicationDirectoryHoldsTheProgram) {
  const auto real = platform::applicationDirectory();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.front(), '/');
  // The closing slash lets a file name be appended directly, as the next check does.
  EXPECT_EQ(real.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(real + "zinth_tests"));
  // Given without a closing slash, which the answer must add.
  platform::setApplicationDirectoryForTesting("/opt/zinth");
  EXPECT_EQ(platform::applicationDirectory(), "/opt/zinth/");
  platform::setApplicationDirectoryForTesting("");
  // With the override dropped, the directory found at the start comes back.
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
    // Both variables are set for every row, so the values of the machine running the tests cannot
    // decide the result.
    testutil::ScopedEnv display("DISPLAY", c.display);
    testutil::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(platform::hasDisplay(), c.expected);
  }
}

// A named display that does not answer counts as none once probed; platforms without a
// display server need no answer.
TEST(PlatformProcess, ProbedDisplayThatDoesNotAnswerIsNone) {
  struct Case {
    const char* display;
    const char* qpa;
    const char* problem;
  };
  // The third row names the same dead display as the first two but picks a platform that needs no
  // server, so there is no problem and hasDisplay stays true. The last row has no problem text
  // either, yet no display, because none is named.
  const Case cases[] = {{":77", nullptr, "cannot open display :77"},
                        {":77", "xcb", "cannot open display :77"},
                        {":77", "offscreen", ""},
                        {nullptr, nullptr, ""}};
  // Held for the whole test, so that hasDisplay depends on DISPLAY alone.
  testutil::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.display ? c.display : "-") << " " << (c.qpa ? c.qpa : "-"));
    testutil::ScopedEnv display("DISPLAY", c.display);
    testutil::ScopedEnv qpa("QT_QPA_PLATFORM", c.qpa);
    // The probe must come first, as the two checks after it read what it found. Each probe
    // replaces the last result: the text left by the second row must be gone in the third.
    EXPECT_EQ(platform::probeDisplay(), c.problem);
    EXPECT_EQ(platform::displayProblem(), c.problem);
    EXPECT_EQ(platform::hasDisplay(), c.display != nullptr && *c.problem == '\0');
  }
}

}  // namespace
