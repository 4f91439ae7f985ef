/*
 * Checks how the text of a job file turns into runnable steps, prompts, a title and log lines.
 * Each test writes job files below the fixture's temporary directory and loads them with
 * jobdef_LoadJobDefinition. That call returns nothing, so the outcome is read back through
 * jobdef_GetJobSteps, jobdef_GetSettings, the rig log or the recording front end. A load therefore
 * has to come before the getters, and in the table-driven tests each load must replace the result
 * of the case before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/modJobDefinition.h"
#include "log/modRigLog.h"
#include "support/SharedTypes.h"
#include "tests/definitions/JobDefTestSupport.h"

namespace {

using jobdeftest::CurrentDir;
using jobdeftest::DefinitionsTest;

class JobDefTest : public DefinitionsTest {
 protected:
  // Loads the job text from jobs/job.rij and returns its runnable steps.
  std::vector<JobStep> load(const std::string& text, const std::string& sProject = {}) {
    // The spec is the same on every call, so a second load in one test overwrites the first text.
    // Relative rig files are expected below jobs/ because the job file lies there.
    const std::string spec = writeFile("jobs/job.rij", text);
    jobdef_LoadJobDefinition(spec, sProject);
    std::vector<JobStep> steps;
    jobdef_GetJobSteps(steps);
    return steps;
  }

  // Reducing steps to their names lets one comparison check which steps survived, how many and in
  // what order.
  static std::vector<std::string> names(const std::vector<JobStep>& steps) {
    std::vector<std::string> result;
    for (const JobStep& step : steps) result.push_back(step.sJobStepName);
    return result;
  }
};

TEST_F(JobDefTest, ResolvesEachPathAgainstItsOwnDirectory) {
  // These two files exist in a different letter case from the job text, so the expected specs take
  // the case found on disk. Step1.TXT and NEW.rig do not exist and keep the case written in the
  // job.
  writeFile("vb/App.vbp", "");
  writeFile("jobs/Err.RIG", "");
  // The relative Project is resolved against the current directory. This local is destroyed before
  // the fixture's dir, so the old directory is back before the temporary one is removed.
  const CurrentDir inDir(dir.str());
  const std::vector<JobStep> steps = load(
      "[Settings]\r\nTitle = Nightly\r\n\r\n"
      "[Build]\r\n"
      "; Apply = commented.rig\r\n"
      "Project = VB\\app.VBP\r\n"
      "Log = Logs\\Step1.TXT\r\n"
      "BackupDirNameApply = \\bak\\\r\n"
      "BackupDirNameRemove = \\\r\n"
      "Remove = old.rig\r\n"
      "Apply = err.rig\r\n"
      "Unknown = x.rig\r\n"
      "Merge = ..\\Jobs\\NEW.rig\r\n");

  JobStep expected;
  expected.sJobStepName = "Build";
  expected.sProjectFileSpec = path("vb/App.vbp");
  expected.sStepLogFileSpec = path("vb/Logs/Step1.TXT");
  expected.sBackupDirNameApply = "bak";
  expected.sBackupDirNameRemove = "ZINTHBKR";
  // Rig steps keep the order of their lines, Remove before Apply here; the commented Apply and the
  // Unknown key add none.
  expected.RigSteps = {{kRigModeRemove, path("jobs/old.rig")},
                       {kRigModeApply, path("jobs/Err.RIG")},
                       {kRigModeMerge, path("jobs/NEW.rig")}};
  ASSERT_EQ(steps.size(), 1U);
  EXPECT_EQ(steps[0], expected);
}

TEST_F(JobDefTest, OnlyRunnableStepsLeaveInFileOrder) {
  const std::string kRunnable = "Project = p.vbp\r\nApply = t.rig\r\n";
  // A step needs both a project and at least one rig step. Malformed has neither: its Project
  // value is empty, the next line has no key and its Apply line has no "=".
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"only settings", "[Settings]\r\nTitle = x\r\n", {}},
      {"no sections", "Project = p.vbp\r\nApply = t.rig\r\n", {}},
      {"settings in any case", "[settings]\r\n" + kRunnable + "[SETTINGS]\r\n" + kRunnable, {}},
      {"unrunnable steps dropped",
       "[First]\r\n" + kRunnable +                                     //
           "[NoProject]\r\nApply = t.rig\r\n" +                        //
           "[NoRigSteps]\r\nProject = p.vbp\r\nLog = l.txt\r\n" +      //
           "[Commented]\r\nProject = p.vbp\r\n;Apply = t.rig\r\n" +    //
           "[Malformed]\r\nProject =\r\n= p.vbp\r\nApply t.rig\r\n" +  //
           "[Last]\r\nproject = p.vbp\r\nMERGE = t.rig\r\n",
       {"First", "Last"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names(load(c.text)), c.expected);
  }
}

TEST_F(JobDefTest, StepLogAndBackupNames) {
  writeFile("vb/App.vbp", "");
  // The project spec is absolute, so the expected log paths hang off vb/ whatever the current
  // directory is.
  const std::string kHead = "[Step]\r\nProject = " + path("vb/App.vbp") + "\r\nApply = t.rig\r\n";
  // A repeated key replaces the earlier line entirely: after "a.txt /DELETE", a plain "b.txt" also
  // clears the delete flag. Likewise "Rem" followed by "/" ends at the default ZINTHBKR, since
  // only a separator leaves no name.
  const struct {
    std::string lines;
    std::string log;  // below vb/
    bool tfDeleteLog;
    std::string apply;
    std::string remove;
  } cases[] = {
      {"", "zinth_steplog.txt", false, "ZINTHBKA", "ZINTHBKR"},
      {"Log = /DELETE", "zinth_steplog.txt", true, "ZINTHBKA", "ZINTHBKR"},
      {"Log = Run.txt  /delete", "Run.txt", true, "ZINTHBKA", "ZINTHBKR"},
      {"Log = logs\\step1.txt", "logs/step1.txt", false, "ZINTHBKA", "ZINTHBKR"},
      {"Log = a.txt /DELETE\r\nLog = b.txt", "b.txt", false, "ZINTHBKA", "ZINTHBKR"},
      {"BackupDirNameApply = \\bak\\\r\nBackupDirNameRemove = \\", "zinth_steplog.txt", false,
       "bak", "ZINTHBKR"},
      {"BackupDirNameApply = old.bak\\\r\nBackupDirNameRemove = Rem\r\nBackupDirNameRemove = /",
       "zinth_steplog.txt", false, "old.bak", "ZINTHBKR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::vector<JobStep> steps = load(kHead + c.lines + "\r\n");
    ASSERT_EQ(steps.size(), 1U);
    EXPECT_EQ(steps[0].sStepLogFileSpec, path("vb/" + c.log));
    EXPECT_EQ(steps[0].tfDeleteLog, c.tfDeleteLog);
    EXPECT_EQ(steps[0].sBackupDirNameApply, c.apply);
    EXPECT_EQ(steps[0].sBackupDirNameRemove, c.remove);
  }
}

TEST_F(JobDefTest, PromptedProjects) {
  const std::string kAnswer = "/x/Answer.vbp";
  const std::string kApply = "Apply = t.rig\r\n";
  const std::string kPromptWithFallback = "[A]\r\nProject = c:\\vb\\app.vbp /prompt\r\n" + kApply;
  // With a /prompt suffix the order is chosen project, then the user's answer, then the text
  // before the suffix; if all are empty the step is dropped. Without the suffix neither the chosen
  // project nor a prompt plays a part.
  const struct {
    const char* name;
    std::string text;
    std::string chosen;                 // the wizard's project
    std::string answer;                 // the user's choice; empty: cancelled
    std::vector<std::string> projects;  // of the runnable steps
    std::vector<std::string> prompts;
  } cases[] = {
      {"chosen project wins", kPromptWithFallback, "/w/Wiz.vbp", kAnswer, {"/w/Wiz.vbp"}, {}},
      {"none chosen: asked", kPromptWithFallback, "", kAnswer, {kAnswer}, {"A"}},
      {"cancelled: fallback", kPromptWithFallback, "", "", {"c:/vb/app.vbp"}, {"A"}},
      {"cancelled without fallback", "[A]\r\nProject = /PROMPT\r\n" + kApply, "", "", {}, {"A"}},
      {"no suffix: chosen ignored",
       "[A]\r\nProject = c:\\vb\\app.vbp\r\n" + kApply,
       "/w/Wiz.vbp",
       kAnswer,
       {"c:/vb/app.vbp"},
       {}},
      {"asked in step order",
       "[A]\r\nProject = /Prompt\r\n" + kApply + "[B]\r\nProject = b.vbp/PROMPT\r\n" + kApply,
       "",
       kAnswer,
       {kAnswer, kAnswer},
       {"A", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One front end serves all cases, so names recorded by the previous case would otherwise be
    // counted again.
    frontEnd.prompts.clear();
    frontEnd.sAnswer = c.answer;
    std::vector<std::string> projects;
    for (const JobStep& step : load(c.text, c.chosen)) projects.push_back(step.sProjectFileSpec);
    EXPECT_EQ(projects, c.projects);
    EXPECT_EQ(frontEnd.prompts, c.prompts);
  }
}

TEST_F(JobDefTest, MissingJobFileLogsError53AndKeepsThePreviousJob) {
  const std::string good =
      writeFile("jobs/good.rij", "[One]\r\nProject = p.vbp\r\nApply = t.rig\r\n");
  jobdef_LoadJobDefinition(good, "");
  // Shows the flag is still clear after the good load, so the later true must come from the
  // missing file.
  EXPECT_FALSE(log_tfErrorRaised());

  const std::string missing = path("jobs/missing.rij");
  jobdef_LoadJobDefinition(missing, "");
  EXPECT_TRUE(log_tfErrorRaised());

  const std::string kInfo(8, ' ');
  // The whole log is compared: the failed load writes its Begin line and the error, but no End
  // line.
  const std::vector<std::string> expected = {
      kInfo + "  Begin Job Definition: " + good, kInfo + "  End Job Definition",
      kInfo + "  Begin Job Definition: " + missing, "*     Error: File not found (53)"};
  EXPECT_EQ(logLines(), expected);

  std::vector<JobStep> steps;
  jobdef_GetJobSteps(steps);
  EXPECT_EQ(names(steps), std::vector<std::string>{"One"});
}

TEST_F(JobDefTest, TitleDefaultsToTheJobFileSpec) {
  // Only the first "=" separates key from value, so "TITLE = A = B" gives "A = B". An empty title,
  // or one outside the settings section, falls back to the spec.
  const struct {
    std::string text;
    const char* title;  // nullptr: the job file spec
  } cases[] = {
      {"[Settings]\r\nTitle = Nightly\r\n", "Nightly"},
      {"[settings]\r\nTITLE = A = B\r\n", "A = B"},
      {"[Settings]\r\nTitle =\r\n", nullptr},
      {"[One]\r\nTitle = Not a setting\r\n", nullptr},
      {"; no sections\r\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string spec = writeFile("Jobs/Nightly.RIJ", c.text);
    const std::string expected = c.title != nullptr ? c.title : spec;
    jobdef_LoadJobDefinition(spec, "");
    std::string title;
    jobdef_GetSettings(title);
    EXPECT_EQ(title, expected);
    // The quick title is asked for by spec alone and must agree with the title of the loaded job.
    EXPECT_EQ(jobdef_sQuickTitle(spec), expected);
  }
  // No file was written under this spec, and the spec itself still comes back as the title.
  EXPECT_EQ(jobdef_sQuickTitle(path("jobs/none.rij")), path("jobs/none.rij"));
}

}  // namespace
