// The job-step runner: the step log's frame, rig steps in order, the meter's percentages
// and which copy of each file the job step keeps as its backup.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/RunnerFixture.h"
#include "engine/modRigJobStep.h"

namespace {

using runnertest::crlf;
using runnertest::Lines;
using runnertest::plainModule;
using runnertest::riggedModule;

class JobStepRunner : public runnertest::RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    tmp_.write("t.rig", runnertest::kTemplate);
  }
  [[nodiscard]] JobStep step(const std::string& name, const std::vector<RigStep>& rigSteps) const {
    JobStep jobStep;
    jobStep.sJobStepName = name;
    jobStep.sProjectFileSpec = tmp_.file("p.vbp");
    jobStep.sStepLogFileSpec = tmp_.file("step.log");
    jobStep.RigSteps = rigSteps;
    return jobStep;
  }
  [[nodiscard]] RigStep rigStep(std::int16_t nRigMode, const std::string& templ) const {
    return {nRigMode, tmp_.file(templ)};
  }
  // The percentages sent to the meter's bar alone (both captions empty).
  [[nodiscard]] std::vector<std::string> percentages() const {
    std::vector<std::string> result;
    for (const auto& call : fe_.calls) {
      if (call.rfind("MeterUpdate|||", 0) == 0) result.push_back(call.substr(14));
    }
    return result;
  }
};

// The rules follow the Begin text; a rig step whose template is missing ends the step
// where it stands: no later rig step, no End Job Step line.
TEST_F(JobStepRunner, AMissingTemplateEndsTheStepWithoutItsEndFrame) {
  tmp_.write("a.bas", plainModule("modA", "A"));
  writeProject("p.vbp", {"Module=modA; a.bas"});
  const std::string name(70, 'n');
  jobstep_Rig(step(name, {rigStep(kRigModeApply, "missing.rig"), rigStep(kRigModeApply, "t.rig")}));

  const std::string beginText = "Begin Job Step [" + dateTime() + "]: " + name;
  const std::string rule = "          " + std::string(beginText.size(), '-');
  EXPECT_EQ(lines("step.log"), (Lines{"        ", rule, "          " + beginText, rule,
                                      "            Begin Rig Step: p.vbp: /apply missing.rig",
                                      "              Begin Template: " + tmp_.file("missing.rig"),
                                      "*     Error: File not found (53)",
                                      "*           Unable to load rig template..."}));
  EXPECT_TRUE(log_tfErrorRaised());
  EXPECT_FALSE(log_tfCancelled());
  EXPECT_EQ(tmp_.read("a.bas"), plainModule("modA", "A"));
}

TEST_F(JobStepRunner, AStepRunsItsRigStepsAndClosesItsFrame) {
  tmp_.write("a.bas", plainModule("modA", "A"));
  writeProject("p.vbp", {"Module=modA; a.bas"});
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeApply, "t.rig")}));
  const Lines log = lines("step.log");
  const std::string rule = "          " + std::string(60, '-');
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], rule);
  EXPECT_EQ(log[2], "          Begin Job Step [" + dateTime() + "]: p.vbp");
  EXPECT_EQ(Lines(log.end() - 5, log.end()),
            (Lines{"              End Project", "            End Rig Step", rule,
                   "          End Job Step [" + dateTime() + "]", rule}));
  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_EQ(tmp_.read("a.bas"), riggedModule("modA", "A"));
}

// A Remove of a template never applied leaves the modules as they are, so their sizes
// give the percentages exactly.
TEST_F(JobStepRunner, ThePercentageFollowsTheBytesDone) {
  const auto sized = [](const std::string& name, std::size_t size) {
    const std::string head = "Attribute VB_Name = \"" + name + "\"\r\n' ";
    const std::string tail = "\r\n\r\nSub A()\r\nEnd Sub\r\n";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
  };
  const std::vector<std::pair<std::string, std::size_t>> modules = {
      {"m1", 1000}, {"m2", 2000}, {"m3", 1000}};
  Lines projectLines;
  for (const auto& [name, size] : modules) {
    tmp_.write(name + ".bas", sized(name, size));
    projectLines.push_back("Module=" + name + "; " + name + ".bas");
  }
  writeProject("p.vbp", projectLines);
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeRemove, "t.rig")}));
  EXPECT_EQ(percentages(), (std::vector<std::string>{"1", "25", "75", "100", "100"}));
  for (const auto& [name, size] : modules) EXPECT_EQ(tmp_.read(name + ".bas"), sized(name, size));
}

// Remove then Apply: every file is backed up once, before the step's first change, in
// the first rig step's backup directory; the Apply works through temporary copies.
TEST_F(JobStepRunner, RemoveThenApplyBacksUpOnceBeforeTheFirstChange) {
  tmp_.write("a.bas", riggedModule("modA", "A"));
  tmp_.write("sub/b.bas", plainModule("modB", "B"));
  const std::string project =
      writeProject("p.vbp", {"Module=modA; a.bas", "Module=modB; sub\\b.bas"});
  const std::string projectBefore = tmp_.read("p.vbp");
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeRemove, "t.rig"), rigStep(kRigModeApply, "t.rig")}));

  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_EQ(tmp_.read("ZINTHBKR/a.bas"), riggedModule("modA", "A"));
  EXPECT_EQ(tmp_.read("sub/ZINTHBKR/b.bas"), plainModule("modB", "B"));
  EXPECT_EQ(tmp_.read("ZINTHBKR/p.vbp"), projectBefore);
  EXPECT_EQ(tmp_.names("ZINTHBKR"), (std::vector<std::string>{"a.bas", "p.vbp"}));
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("ZINTHBKA")));
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("sub/ZINTHBKA")));
  EXPECT_EQ(tmp_.read("a.bas"), riggedModule("modA", "A"));
  EXPECT_EQ(tmp_.read("sub/b.bas"), riggedModule("modB", "B"));
  EXPECT_TRUE(tmp_.names("tmp").empty());
}

// A module that failed has no backup of this step yet: a later rig step makes one. A
// project file that could not be rewritten skips to the next rig step, whose project
// rewrite keeps no backup.
TEST_F(JobStepRunner, AFailedModuleIsBackedUpByALaterRigStep) {
  tmp_.write("a.bas", plainModule("modA", "A"));
  tmp_.write("sub/b.bas", plainModule("modB", "B"));
  writeProject("p.vbp", {"Module=modA; a.bas", "Module=modB; sub\\b.bas"});
  // A file where the Remove backup directory of a.bas and p.vbp would go.
  tmp_.write("ZINTHBKR", "in the way");
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeRemove, "t.rig"), rigStep(kRigModeApply, "t.rig")}));

  const Lines log = lines("step.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), "*             Skipping to next module..."), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "*             Skipping to next rig step..."), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "            End Rig Step"), 1);
  EXPECT_EQ(log.back(), "          " + std::string(60, '-'));
  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_EQ(tmp_.names("ZINTHBKA"), (std::vector<std::string>{"a.bas"}));
  EXPECT_EQ(tmp_.read("ZINTHBKA/a.bas"), plainModule("modA", "A"));
  EXPECT_EQ(tmp_.names("sub/ZINTHBKR"), (std::vector<std::string>{"b.bas"}));
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("sub/ZINTHBKA")));
  EXPECT_EQ(tmp_.read("a.bas"), riggedModule("modA", "A"));
  EXPECT_EQ(tmp_.read("sub/b.bas"), riggedModule("modB", "B"));
}

TEST_F(JobStepRunner, ACancelSeenAfterTheTemplateLoadIsLogged) {
  tmp_.write("a.bas", plainModule("modA", "A"));
  writeProject("p.vbp", {"Module=modA; a.bas"});
  fe_.onDoEvents = [] { log_LogEvent_Cancel("[Cancel button pressed]"); };
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeApply, "t.rig")}));
  const Lines log = lines("step.log");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Lines(log.end() - 2, log.end()),
            (Lines{"*   [Cancel button pressed]", "          Job Cancelled..."}));
  EXPECT_EQ(tmp_.read("a.bas"), plainModule("modA", "A"));
}

TEST_F(JobStepRunner, AnUnreadableProjectEndsTheStep) {
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeApply, "t.rig"), rigStep(kRigModeRemove, "t.rig")}));
  const Lines log = lines("step.log");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "*           Unable to build module list...");
  EXPECT_EQ(std::count(log.begin(), log.end(), "            Begin Rig Step: p.vbp: /remove t.rig"),
            0);
  EXPECT_TRUE(log_tfErrorRaised());
}

}  // namespace
