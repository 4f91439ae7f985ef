/*
 * Checks the message box, beep, sleep and clock functions, first with their default behaviour and
 * then with replacements, and the wording of long dates. The replacements outlive the call that
 * installs them, so a test that sets one has to put nullptr back before it ends. The date tests
 * format one fixed moment, first from explicit format strings and then through the TZ variable.
 */
#include "platform/Ui.h"

#include <time.h>

#include <gtest/gtest.h>

#include "common/TempDir.h"

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

TEST(PlatformUi, ConsoleMessageBoxPrintsAndAnswers) {
  struct Case {
    MsgButtons buttons;
    MsgAnswer expected;
  };
  // With no replacement the box answers by itself: Ok or Yes where offered, but Cancel for
  // RetryCancel, so an unattended run does not retry forever.
  const Case cases[] = {{MsgButtons::Ok, MsgAnswer::Ok},
                        {MsgButtons::OkCancel, MsgAnswer::Ok},
                        {MsgButtons::YesNo, MsgAnswer::Yes},
                        {MsgButtons::YesNoCancel, MsgAnswer::Yes},
                        {MsgButtons::RetryCancel, MsgAnswer::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    // Each pass needs its own capture, since GetCapturedStderr ends the one in progress.
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::messageBox("Job completed.", MsgIcon::Information, c.buttons, "Zinth"),
              c.expected);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Zinth: Job completed.\n");
  }
}

TEST(PlatformUi, ReplacementsAreInstalledAndRestored) {
  std::string seen;
  auto previous = platform::setMessageBox(
      [&](std::string_view text, MsgIcon, MsgButtons, std::string_view title) {
        seen = std::string(title) + "|" + std::string(text);
        return MsgAnswer::No;
      });
  // An empty result means that nothing was installed before, so this fails if an earlier test
  // leaves its replacement behind.
  EXPECT_FALSE(previous);
  EXPECT_EQ(platform::messageBox("Go?", MsgIcon::Question, MsgButtons::YesNo, "T"), MsgAnswer::No);
  EXPECT_EQ(seen, "T|Go?");
  EXPECT_TRUE(platform::setMessageBox(nullptr));

  int beeps = 0, slept = 0;
  // These lambdas hold references to locals and must be uninstalled before the test returns; the
  // EXPECT checks do not stop it early.
  platform::setBeep([&] { ++beeps; });
  platform::setSleep([&](int ms) { slept += ms; });
  platform::setClock([] { return std::time_t{1234}; });
  platform::beep();
  platform::sleepMs(250);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(slept, 250);
  EXPECT_EQ(platform::now(), 1234);
  EXPECT_TRUE(platform::setBeep(nullptr));
  EXPECT_TRUE(platform::setSleep(nullptr));
  EXPECT_TRUE(platform::setClock(nullptr));
  EXPECT_NE(platform::now(), 1234);
}

// Each locale's own order of day, month and year, from its short date format; the time
// in its time format.
TEST(PlatformUi, LongDateTimeInTheLocalesOrder) {
  // Years count from 1900, months from 0 and weekdays from Sunday as 0, so 2 is March and 4 is
  // Thursday.
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_wday = 4;
  tm.tm_hour = 17;
  tm.tm_min = 4;
  tm.tm_sec = 9;
  struct Case {
    const char* sDateFormat;
    const char* sTimeFormat;
    const char* sExpected;
  };
  const Case cases[] = {
      {"%m/%d/%Y", "%I:%M:%S %p", "Thursday, March 5, 2026 05:04:09 PM"},  // United States
      {"%d.%m.%Y", "%T", "Thursday, 5. March 2026 17:04:09"},              // Germany
      {"%d/%m/%Y", "%T", "Thursday, 5 March 2026 17:04:09"},               // Britain
      {"%Y-%m-%d", "%H:%M:%S", "Thursday, 2026 March 5 17:04:09"},         // Sweden
      {"%F", "", "Thursday, 2026 March 5 17:04:09"},
      {"%D", "%R", "Thursday, March 5, 2026 17:04"},
      {"%-d.%-m.%Y", "%T", "Thursday, 5. March 2026 17:04:09"},
      {"%e %Om %Ey", "%T", "Thursday, 5 March 2026 17:04:09"},
      {"no date here", "%T", "Thursday, 5 March 2026 17:04:09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sDateFormat);
    EXPECT_EQ(platform::sLongDateTimeIn(tm, c.sDateFormat, c.sTimeFormat), c.sExpected);
  }
}

TEST(PlatformUi, LongDateTimeInThePlainLocale) {
  {
    testutil::ScopedEnv tz("TZ", "UTC");
    ::tzset();
    // Both values are UTC seconds; 1772730249 is the same moment as the tm above.
    EXPECT_EQ(platform::sLongDateTime(1797410719), "Wednesday, December 16, 2026 08:45:19");
    EXPECT_EQ(platform::sLongDateTime(1772730249), "Thursday, March 5, 2026 17:04:09");
  }
  ::tzset();
}

}  // namespace
