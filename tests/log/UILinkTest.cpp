/*
 * Checks the thin layer between the program and its user interface: each uilink_ function passes
 * its arguments on to the installed front end, and a failure there never reaches the caller. One
 * helper calls the operations in a fixed order, and the tests run it with a working, a failing and
 * no front end. The installed pointer is process-wide, so the fixture puts the former one back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/FakeFrontEnd.h"
#include "log/modUILink.h"
#include "support/SharedTypes.h"

namespace {

class UILinkTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = uilink_SetFrontEnd(&fake_); }
  void TearDown() override { uilink_SetFrontEnd(previous_); }

  // Calls every operation once; returns what uilink_sProjectFileSpec gave.
  static std::string callEveryOperation() {
    JobStep step;
    step.sJobStepName = "Nightly";
    uilink_MeterUpdate("p.vbp: /apply t.rig", "main.frm (Form_Load)", 42);
    uilink_ViewLogInit();
    uilink_ViewLogAdd("/Logs/Step.LOG", "(Step)");
    uilink_ViewLogEnable();
    std::string sSpec = uilink_sProjectFileSpec(step);
    uilink_MeterInit("status", "meter");
    uilink_MeterHide("done", "");
    uilink_DoEvents();
    return sSpec;
  }

  FakeFrontEnd fake_;
  FrontEnd* previous_ = nullptr;
};

// In the order of callEveryOperation; a change to one must be made in the other.
const std::vector<std::string> kEveryCall = {
    "MeterUpdate|p.vbp: /apply t.rig|main.frm (Form_Load)|42",
    "ViewLogInit",
    "ViewLogAdd|/Logs/Step.LOG|(Step)",
    "ViewLogEnable",
    "SelectProjectFile|Nightly",
    "MeterInit|status|meter",
    "MeterHide|done|",
    "DoEvents",
};

TEST_F(UILinkTest, EachOperationForwardsItsArgumentsUnchanged) {
  fake_.sProjectAnswer = "/src/proj.vbp";
  EXPECT_EQ(callEveryOperation(), "/src/proj.vbp");
  EXPECT_EQ(fake_.calls, kEveryCall);
}

TEST_F(UILinkTest, FailuresInTheFrontEndAreSwallowed) {
  fake_.tfFail = true;
  fake_.sProjectAnswer = "/src/proj.vbp";
  // The answer was set but is lost with the exception, so the caller gets an empty spec.
  EXPECT_EQ(callEveryOperation(), "");
  EXPECT_EQ(fake_.calls, kEveryCall);  // every call still reached the front end
}

TEST_F(UILinkTest, WithoutAFrontEndEveryOperationIsANoOp) {
  // Installing returns the front end that was there before, which is what lets a fixture restore
  // it.
  EXPECT_EQ(uilink_SetFrontEnd(nullptr), &fake_);
  EXPECT_EQ(uilink_FrontEnd(), nullptr);
  EXPECT_EQ(callEveryOperation(), "");
  EXPECT_TRUE(fake_.calls.empty());

  FakeFrontEnd other;
  EXPECT_EQ(uilink_SetFrontEnd(&other), nullptr);
  EXPECT_EQ(uilink_FrontEnd(), &other);
}

}  // namespace
