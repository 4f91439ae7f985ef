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
  const Case cases[] = {{MsgButtons::Ok, MsgAnswer::Ok},
                        {MsgButtons::OkCancel, MsgAnswer::Ok},
                        {MsgButtons::YesNo, MsgAnswer::Yes},
                        {MsgButtons::YesNoCancel, MsgAnswer::Yes},
                        {MsgButtons::RetryCancel, MsgAnswer::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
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
  EXPECT_FALSE(previous);
  EXPECT_EQ(platform::messageBox("Go?", MsgIcon::Question, MsgButtons::YesNo, "T"), MsgAnswer::No);
  EXPECT_EQ(seen, "T|Go?");
  EXPECT_TRUE(platform::setMessageBox(nullptr));

  int beeps = 0, slept = 0;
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

TEST(PlatformUi, LongDateTimeInThePlainLocale) {
  {
    testutil::ScopedEnv tz("TZ", "UTC");
    ::tzset();
    EXPECT_EQ(platform::sLongDateTime(1797410719), "Wednesday, December 16, 2026 08:45:19");
    EXPECT_EQ(platform::sLongDateTime(1772730249), "Thursday, March 5, 2026 17:04:09");
  }
  ::tzset();
}

}  // namespace
