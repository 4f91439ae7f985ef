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
            (Lines{"              End Module", "            End Rig Step", rule,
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

// Remove then Apply: every file is backed up once, just before the job step first changes it,
// into the backup directory of the rig step that changes it; a file never changed gets none.
TEST_F(JobStepRunner, RemoveThenApplyBacksUpOnceBeforeTheFirstChange) {
  tmp_.write("a.bas", riggedModule("modA", "A"));
  tmp_.write("sub/b.bas", plainModule("modB", "B"));
  tmp_.write("A.bas", riggedModule("modA2", "A2"));  // another file, only the letter case differs
  writeProject("p.vbp", {"Module=modA; a.bas", "Module=modB; sub\\b.bas", "Module=modA2; A.bas"});
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeRemove, "t.rig"), rigStep(kRigModeApply, "t.rig")}));

  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_EQ(tmp_.read("ZINTHBKR/a.bas"), riggedModule("modA", "A"));
  // A name there in another letter case counts as taken: the copy goes beside it, never over it.
  EXPECT_EQ(tmp_.read("ZINTHBKR.1/A.bas"), riggedModule("modA2", "A2"));
  EXPECT_EQ(tmp_.names("ZINTHBKR"), (std::vector<std::string>{"a.bas"}));
  EXPECT_EQ(tmp_.names("sub/ZINTHBKA"), (std::vector<std::string>{"b.bas"}));
  EXPECT_EQ(tmp_.read("sub/ZINTHBKA/b.bas"), plainModule("modB", "B"));
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("ZINTHBKA")));
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("sub/ZINTHBKR")));
  EXPECT_EQ(tmp_.read("a.bas"), riggedModule("modA", "A"));
  EXPECT_EQ(tmp_.read("sub/b.bas"), riggedModule("modB", "B"));
  EXPECT_TRUE(tmp_.names("tmp").empty());
}

// A backup that cannot be made (a plain file where the directory belongs) stops the job step
// before anything further changes: no file is ever replaced without its copy.
TEST_F(JobStepRunner, ABackupThatCannotBeMadeStopsTheJobStep) {
  tmp_.write("sub/a.bas", riggedModule("modA", "A"));
  tmp_.write("b.bas", riggedModule("modB", "B"));
  tmp_.write("c.bas", riggedModule("modC", "C"));
  writeProject("p.vbp", {"Module=modA; sub\\a.bas", "Module=modB; b.bas", "Module=modC; c.bas"});
  tmp_.write("ZINTHBKR", "in the way");
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeRemove, "t.rig"), rigStep(kRigModeApply, "t.rig")}));

  const Lines log = lines("step.log");
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(Lines(log.end() - 2, log.end()),
            (Lines{"*     Error: Path/File access error (75)",
                   "*             Unable to make a backup; the job step stops here..."}));
  EXPECT_TRUE(log_tfErrorRaised());
  EXPECT_EQ(tmp_.read("sub/a.bas"), plainModule("modA", "A"));
  EXPECT_EQ(tmp_.read("sub/ZINTHBKR/a.bas"), riggedModule("modA", "A"));
  EXPECT_EQ(tmp_.read("b.bas"), riggedModule("modB", "B"));
  EXPECT_EQ(tmp_.read("c.bas"), riggedModule("modC", "C"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "            Begin Rig Step: p.vbp: /apply t.rig"),
            0);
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

// Without its project a job step writes no step log: the job log holds the error.
TEST_F(JobStepRunner, AMissingProjectWritesNoStepLog) {
  log_InitJob(tmp_.file("job.log"));
  jobstep_Rig(step("p.vbp", {rigStep(kRigModeApply, "t.rig")}));
  EXPECT_EQ(lines("job.log"), Lines{"*     Error: File not found (53)"});
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("step.log")));
  EXPECT_TRUE(log_tfErrorRaised());
}

}  // namespace
