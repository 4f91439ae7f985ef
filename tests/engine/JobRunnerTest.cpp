// The job runner: the job log's frame, job definitions, halts, failed steps and cancels.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/RunnerFixture.h"
#include "engine/modRigJob.h"

namespace {

using runnertest::crlf;
using runnertest::Lines;

// Runs whole jobs over a one-module project in a temporary directory and compares the logs, the
// module's text and the calls recorded in fe_ with expected values. A test builds steps with
// step() or writes a job file, starts the job, usually through runJob(), and assembles the
// expected job log from frameBegin(), stepLine() and frameEnd(). A job that runs through closes
// its frame, while a halted or cancelled one breaks off before that. The error, cancel and halt
// flags of the log tell these endings apart.
class JobRunner : public runnertest::RunnerFixture {
 protected:
  // The single module shows whether a step took effect: afterwards a.bas holds either the plain
  // text or the rigged one.
  void SetUp() override {
    RunnerFixture::SetUp();
    tmp_.write("t.rig", runnertest::kTemplate);
    tmp_.write("a.bas", runnertest::plainModule("modA", "A"));
    writeProject("p.vbp", {"Module=modA; a.bas"});
  }

  // An ad-hoc job step: the project with one rig step, logged to its own step log.
  [[nodiscard]] JobStep step(const std::string& name, const std::string& templ) const {
    JobStep jobStep;
    jobStep.sJobStepName = name;
    jobStep.sProjectFileSpec = tmp_.file("p.vbp");
    // The log is named after the step, which lets stepLine() rebuild the same path from the name
    // alone.
    jobStep.sStepLogFileSpec = tmp_.file(name + ".log");
    // The template need not exist: naming missing.rig is how a test makes a step fail.
    jobStep.RigSteps.push_back({kRigModeApply, tmp_.file(templ)});
    return jobStep;
  }
  // An empty jobFile is passed on as empty, so the job then consists of jobSteps alone.
  void runJob(const std::string& jobFile, std::vector<JobStep> jobSteps = {}) {
    job_Rig(jobFile.empty() ? "" : tmp_.file(jobFile), "", jobSteps, tmp_.file("job.log"));
  }
  // The width counts the '=' characters without the eight blanks before them; it has to be 60 or
  // the length of the Begin text, whichever is larger.
  [[nodiscard]] Lines frameBegin(const std::string& beginText, std::size_t width) const {
    const std::string rule = "        " + std::string(width, '=');
    return {"        ", "        ", rule, "        " + beginText, rule};
  }
  [[nodiscard]] Lines frameEnd(std::size_t width) const {
    const std::string rule = "        " + std::string(width, '=');
    return {rule, "        End Job [" + dateTime() + "]", rule};
  }
  [[nodiscard]] std::string stepLine(const std::string& name) const {
    return "          Step: " + name + "   Logged to: " + tmp_.file(name + ".log");
  }
  [[nodiscard]] bool viewLogEnabled() const {
    return std::find(fe_.calls.begin(), fe_.calls.end(), "ViewLogEnable") != fe_.calls.end();
  }
};

// The left side is taken by value, so a chain of frame, step lines and frame grows a copy and
// leaves its operands alone.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(JobRunner, AnAdHocJobIsFramedBy60Rules) {
  runJob("", {step("one", "t.rig")});
  const std::vector<std::string> calls = fe_.calls;
  // The outer parentheses are needed because braces do not shield commas from the preprocessor:
  // the list in Lines{...} would otherwise split the macro's arguments.
  EXPECT_EQ(lines("job.log"), (frameBegin("Begin Job [" + dateTime() + "]", 60) +
                               Lines{"          ", stepLine("one")} + frameEnd(60)));
  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_FALSE(log_tfCancelled());
  EXPECT_EQ(tmp_.read("a.bas"), runnertest::riggedModule("modA", "A"));
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "ViewLogInit");
  EXPECT_EQ(calls[1], "ViewLogAdd|" + tmp_.file("job.log") + "|(Job)");
  EXPECT_EQ(calls[2], "ViewLogAdd|" + tmp_.file("one.log") + "|(Step)");
  EXPECT_EQ(calls.back(), "ViewLogEnable");
}

// A Begin line longer than 60 characters sets the width of every rule of the job.
TEST_F(JobRunner, ALongBeginLineWidensBothRules) {
  const std::string prefix = "Begin Job [" + dateTime() + "]: " + tmp_.path() + "/";
  const std::size_t kWidth = 75;
  ASSERT_LT(prefix.size() + 5, kWidth) << "temporary directory path too long for this test";
  // Pads the name so that the Begin text is exactly 75 long: a prefix of 50 gives 21 letters plus
  // the 4 of ".rij". The assertion above keeps the unsigned subtraction from wrapping, as it
  // leaves at least 2 letters.
  const std::string name = std::string(kWidth - prefix.size() - 4, 'j') + ".rij";
  tmp_.write(name, crlf({"[one]", "Project=" + tmp_.file("p.vbp"), "Log=one.log", "Apply=t.rig"}));
  const std::string beginText = prefix + name;
  ASSERT_EQ(beginText.size(), kWidth);

  runJob(name);
  EXPECT_EQ(lines("job.log"),
            (frameBegin(beginText, kWidth) +
             Lines{"          Begin Job Definition: " + tmp_.file(name),
                   "          End Job Definition", "          ", stepLine("one")} +
             frameEnd(kWidth)));
}

TEST_F(JobRunner, AFailedStepIsNotedAndTheNextStepRuns) {
  runJob("", {step("one", "missing.rig"), step("two", "t.rig")});
  // The blank line stands before the first step only; the second step follows the notes directly.
  EXPECT_EQ(lines("job.log"), (frameBegin("Begin Job [" + dateTime() + "]", 60) +
                               Lines{"          ", stepLine("one"),
                                     "*         Error in job step; see log for details",
                                     "*         Skipping to next job step...", stepLine("two")} +
                               frameEnd(60)));
  // The job ran through: the failure of its step does not stay raised.
  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_FALSE(log_tfCancelled());
  EXPECT_EQ(tmp_.read("a.bas"), runnertest::riggedModule("modA", "A"));
}

// A cancel in a module of the first step: the module is finished, nothing more runs.
TEST_F(JobRunner, ACancelStopsTheJobAfterTheCurrentModule) {
  bool tfPressed = false;
  fe_.onDoEvents = [&tfPressed] {
    // Waits until a module is being rigged, and the flag lets the cancel be logged only once
    // although the hook is called again.
    if (tfPressed || log_sCurrModuleName().empty()) return;
    tfPressed = true;
    log_LogEvent_Cancel("[Cancel button pressed]");
  };
  runJob("", {step("one", "t.rig"), step("two", "t.rig")});
  const Lines jobLog = lines("job.log");
  ASSERT_FALSE(jobLog.empty());
  EXPECT_EQ(jobLog.back(), "        Job Cancelled...");
  EXPECT_EQ(std::count(jobLog.begin(), jobLog.end(), stepLine("two")), 0);
  // A cancelled job leaves the view log disabled, unlike a halted one.
  EXPECT_FALSE(viewLogEnabled());
  EXPECT_TRUE(log_tfCancelled());
  EXPECT_FALSE(log_tfHalted());

  const Lines stepLog = lines("one.log");
  EXPECT_NE(std::find(stepLog.begin(), stepLog.end(), "*   [Cancel button pressed]"),
            stepLog.end());
  EXPECT_EQ(stepLog.back(), "              End Module");
  EXPECT_TRUE(lines("two.log").empty());
}

TEST_F(JobRunner, AJobFileThatCannotBeReadHalts) {
  runJob("missing.rij");
  const std::string spec = tmp_.file("missing.rij");
  // The 14 is the fixed part of the Begin text: 11 characters for "Begin Job [" and 3 for "]: ".
  EXPECT_EQ(
      lines("job.log"),
      (frameBegin("Begin Job [" + dateTime() + "]: " + spec,
                  std::max<std::size_t>(60, 14 + dateTime().size() + spec.size())) +
       Lines{"          Begin Job Definition: " + spec, "*     Error: File not found (53)",
             "* Error reading job definition: " + spec, "* Error preparing job steps: " + spec}));
  EXPECT_TRUE(log_tfHalted());
  EXPECT_EQ(log_sHaltMessage(), "Error preparing job steps: " + spec);
  EXPECT_TRUE(viewLogEnabled());
}

TEST_F(JobRunner, AJobWithoutRunnableStepsHalts) {
  // Neither section gives a project, so no step is left to run even though the second one has a
  // template.
  tmp_.write("empty.rij", crlf({"[Settings]", "Title=Nothing", "[no project]", "Apply=t.rig"}));
  runJob("empty.rij");
  const Lines jobLog = lines("job.log");
  ASSERT_GE(jobLog.size(), 2u);
  EXPECT_EQ(jobLog[jobLog.size() - 2], "          ");
  EXPECT_EQ(jobLog.back(), "* Job contains no runable steps: " + tmp_.file("empty.rij"));
  EXPECT_TRUE(log_tfHalted());
}

TEST_F(JobRunner, AJobLogThatCannotBeWrittenHalts) {
  std::vector<JobStep> jobSteps = {step("one", "t.rig")};
  const std::string spec = tmp_.file("no/such/dir/job.log");
  // Called directly because runJob() fixes the log's path. With no log to read, the halt message
  // and the untouched module are the evidence.
  job_Rig("", "", jobSteps, spec);
  EXPECT_TRUE(log_tfHalted());
  EXPECT_EQ(log_sHaltMessage(), "Log error: " + spec);
  EXPECT_TRUE(lines("one.log").empty());
  EXPECT_EQ(tmp_.read("a.bas"), runnertest::plainModule("modA", "A"));
}

}  // namespace
