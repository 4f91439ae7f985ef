// Batch runs of the built program that must not lose or half-do anything: a run that cannot
// keep its backups or rewrite its project changes nothing and says so in its exit status; backups
// keep the originals; two runs on one project never interleave; the project keeps the runtime
// module while its code calls it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/BatchRunSupport.h"
#include "support/LineList.h"

namespace {

using batchtest::crlf;
using batchtest::Lines;
using batchtest::plainSub;
using batchtest::riggedSub;
using batchtest::operator+;
namespace fs = std::filesystem;

const Lines kHead = {"Attribute VB_Name = \"modA\"", "Option Explicit", ""};
// The runtime module: its public members are what the rigged code calls.
const std::string kRuntime =
    crlf({"Attribute VB_Name = \"modRt\"", "Public Sub In(ByVal s)", "End Sub", "Public Sub Out()",
          "End Sub", "Public Sub Done()", "End Sub"});
const std::string kAuxLine = "Module=modRt; Rt.bas";

class BatchSafety : public batchtest::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    tmp_.write("tpl/t.rig",
               crlf(Lines{"[AuxModules]", "Module=modRt; Rt.bas"} + batchtest::kTemplateBlocks));
    tmp_.write("tpl/Rt.bas", kRuntime);
    project_ = tmp_.write("p/x.vbp", crlf(projectLines_));
    tmp_.write("p/modA.bas", plainA());
    tmp_.write("p/modB.bas", plainB());
  }
  [[nodiscard]] static std::string plainA() { return crlf(kHead + plainSub("Hello", "x = 1")); }
  [[nodiscard]] static std::string riggedA() { return crlf(kHead + riggedSub("Hello", "x = 1")); }
  [[nodiscard]] static std::string plainB() { return crlf(kHead + plainSub("Bye", "y = 2")); }
  [[nodiscard]] static std::string riggedB() { return crlf(kHead + riggedSub("Bye", "y = 2")); }
  [[nodiscard]] std::string riggedProject() const { return crlf(projectLines_ + Lines{kAuxLine}); }

  batchtest::ProgramRun rig(const std::string& mode) const {
    return run({project_, mode, tmp_.file("tpl/t.rig")});
  }
  [[nodiscard]] std::string errorsLine(int nErrors, const std::string& log) const {
    return "Completed with errors: " + std::to_string(nErrors) +
           (nErrors == 1 ? " error" : " errors") + "; see " + tmp_.file(log) + "\n";
  }
  [[nodiscard]] bool stepLogHas(const std::string& line) const {
    const Lines stepLog = log("p/zinth_steplog.txt");
    return std::find(stepLog.begin(), stepLog.end(), line) != stepLog.end();
  }
  void expectUntouched() const {
    EXPECT_EQ(tmp_.read("p/x.vbp"), crlf(projectLines_));
    EXPECT_EQ(tmp_.read("p/modA.bas"), plainA());
    EXPECT_EQ(tmp_.read("p/modB.bas"), plainB());
    EXPECT_FALSE(fs::exists(tmp_.file("p/Rt.bas")));
  }

  Lines projectLines_ = {"Type=Exe", "Module=modA; modA.bas", "Module=modB; modB.bas"};
  std::string project_;
};

// A backup that cannot be made fails the run before anything changes; the run says so in its
// exit status and its last line.
TEST_F(BatchSafety, ABackupThatCannotBeMadeFailsTheRunAndChangesNothing) {
  tmp_.write("p/ZINTHBKA", "a file in the way");
  const batchtest::ProgramRun apply = rig("/APPLY");
  EXPECT_EQ(apply.status, 1);
  EXPECT_EQ(apply.err, "x.vbp: /apply t.rig\n" + errorsLine(1, "p/zinth_steplog.txt"));
  expectUntouched();
  EXPECT_TRUE(stepLogHas("*     Error: Path/File access error (75)"));
  EXPECT_TRUE(stepLogHas("*             Unable to make a backup; the job step stops here..."));
  EXPECT_TRUE(tempFilesLeft().empty());
}

// Remove takes the runtime out of the project file last: when that file cannot be rewritten,
// no module is changed either.
TEST_F(BatchSafety, ARemoveOnAReadOnlyProjectChangesNoModule) {
  ASSERT_EQ(rig("/APPLY").status, 0);
  fs::permissions(project_, fs::perms::owner_read | fs::perms::group_read);
  const batchtest::ProgramRun remove = rig("/REMOVE");
  EXPECT_EQ(remove.status, 1);
  EXPECT_EQ(remove.err, "x.vbp: /remove t.rig\n" + errorsLine(1, "p/zinth_steplog.txt"));
  EXPECT_EQ(tmp_.read("p/modA.bas"), riggedA());
  EXPECT_EQ(tmp_.read("p/modB.bas"), riggedB());
  EXPECT_EQ(tmp_.read("p/x.vbp"), riggedProject());
  EXPECT_TRUE(stepLogHas("*     Error: Permission denied (70)"));
  EXPECT_FALSE(fs::exists(tmp_.file("p/ZINTHBKR")));
}

// The runtime is copied into the project's folder and listed by its name; Remove keeps it while
// merged code calls it; a Merge of a project never rigged adds nothing.
TEST_F(BatchSafety, TheRuntimeModuleStaysWhileTheCodeCallsIt) {
  const batchtest::ProgramRun merge = rig("/MERGE");
  EXPECT_EQ(merge.status, 0);
  expectUntouched();
  EXPECT_TRUE(stepLogHas("*               No module calls the aux modules; none added"));

  ASSERT_EQ(rig("/APPLY").status, 0);
  EXPECT_EQ(tmp_.read("p/x.vbp"), riggedProject());
  EXPECT_EQ(tmp_.read("p/Rt.bas"), kRuntime);
  ASSERT_EQ(rig("/MERGE").status, 0);
  const std::string mergedA = tmp_.read("p/modA.bas");
  EXPECT_EQ(mergedA.find(batchtest::kBegin), std::string::npos);
  ASSERT_EQ(rig("/REMOVE").status, 0);
  EXPECT_EQ(tmp_.read("p/x.vbp"), riggedProject());
  EXPECT_EQ(tmp_.read("p/modA.bas"), mergedA);
  EXPECT_TRUE(stepLogHas(
      "*               Aux modules kept: the project's code still calls them (In in modA.bas)"));
  EXPECT_EQ(tmp_.names("tpl"), (std::vector<std::string>{"Rt.bas", "t.rig"}));
}

// A backup holds the file as it was before the run that first changed it; no later run replaces
// it, and a run that changes nothing copies nothing.
TEST_F(BatchSafety, BackupsKeepTheOriginals) {
  ASSERT_EQ(rig("/APPLY").status, 0);
  ASSERT_EQ(rig("/APPLY").status, 0);
  EXPECT_EQ(tmp_.names("p/ZINTHBKA"), (std::vector<std::string>{"modA.bas", "modB.bas", "x.vbp"}));
  EXPECT_FALSE(fs::exists(tmp_.file("p/ZINTHBKA.1")));

  const std::string edited = riggedA() + crlf(plainSub("Added", "z = 3"));
  tmp_.write("p/modA.bas", edited);
  ASSERT_EQ(rig("/APPLY").status, 0);
  ASSERT_EQ(rig("/REMOVE").status, 0);
  ASSERT_EQ(rig("/APPLY").status, 0);
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/modA.bas"), plainA());
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/modB.bas"), plainB());
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/x.vbp"), crlf(projectLines_));
  EXPECT_EQ(tmp_.read("p/ZINTHBKA.1/modA.bas"), edited);
  EXPECT_EQ(tmp_.names("p/ZINTHBKA.1"), std::vector<std::string>{"modA.bas"});
  // The latest Apply found ZINTHBKA.1 holding modA.bas: its copy went to a new directory.
  EXPECT_EQ(tmp_.names("p/ZINTHBKA.2"),
            (std::vector<std::string>{"modA.bas", "modB.bas", "x.vbp"}));
  EXPECT_EQ(tmp_.read("p/ZINTHBKA.2/modB.bas"), plainB());
  EXPECT_EQ(tmp_.read("p/ZINTHBKR/modB.bas"), riggedB());
}

// A second run on a project waits for the first and then fails, writing nothing in the project;
// the next run that holds the lock removes what a killed run left.
TEST_F(BatchSafety, OneRunAtATimePerProject) {
  const int fd = ::open(tmp_.file("p").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const batchtest::ProgramRun locked = rig("/APPLY");
  ::close(fd);
  EXPECT_EQ(locked.status, 1);
  EXPECT_EQ(locked.err, errorsLine(1, "app/ZINTH_JOBLOG.TXT"));
  const Lines jobLines = jobLog();
  EXPECT_NE(std::find(jobLines.begin(), jobLines.end(),
                      "*     Error: Project in use by another run: " + project_ + " (70)"),
            jobLines.end());
  expectUntouched();
  EXPECT_FALSE(fs::exists(tmp_.file("p/zinth_steplog.txt")));

  const std::string left = tmp_.write("p/~TMPa1B2c3", "half written");
  const std::string leftBackup = tmp_.write("p/ZINTHBKA/~TMPx9Y8z7", "half a copy");
  const std::string notOurs = tmp_.write("p/~TMP-notes.txt", "the user's");
  EXPECT_EQ(rig("/APPLY").status, 0);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(fs::exists(leftBackup));
  EXPECT_TRUE(fs::exists(notOurs));
  EXPECT_TRUE(stepLogHas("*             Removed a temporary file left by an earlier run: " + left));
  EXPECT_EQ(tmp_.read("p/modA.bas"), riggedA());
}

// The project's form is told by any keyed line: an ActiveX document project whose only module
// is a user document, ending in a section of another tool, gets its runtime module in the
// keyed form, before that section.
TEST_F(BatchSafety, AKeyedProjectWithoutStandardModulesStaysKeyed) {
  const Lines lines = {
      "Type=OleDll",  "UserDocument=U.dob", "Name=\"Doc\"", "", "[MS Transaction Server]",
      "AutoRefresh=1"};
  tmp_.write("p/U.dob", crlf({"VERSION 5.00", "Begin VB.UserDocument U", "End"}));
  const std::string doc = tmp_.write("d/doc.vbp", crlf(lines));
  tmp_.write("d/U.dob", crlf({"VERSION 5.00", "Begin VB.UserDocument U", "End"}));
  const batchtest::ProgramRun apply = run({doc, "/APPLY", tmp_.file("tpl/t.rig")});
  EXPECT_EQ(apply.status, 0);
  EXPECT_EQ(tmp_.read("d/doc.vbp"), crlf({"Type=OleDll", "UserDocument=U.dob", "Name=\"Doc\"", "",
                                          kAuxLine, "[MS Transaction Server]", "AutoRefresh=1"}));
  EXPECT_EQ(tmp_.read("d/Rt.bas"), kRuntime);
  const Lines stepLog = log("d/zinth_steplog.txt");
  EXPECT_EQ(
      std::count_if(stepLog.begin(), stepLog.end(),
                    [](const std::string& l) { return l.find("Skipped") != std::string::npos; }),
      0);
}

// A code block longer than a module can take is an error of the template, not an empty block.
TEST_F(BatchSafety, ACodeBlockBeyondTheLineLimitFailsTheRun) {
  std::string block = "[ProcBegin_Block]\r\n";
  for (int i = 0; i <= kMaxLines; ++i) block += "x = 1\r\n";
  tmp_.write("tpl/big.rig", block);
  const batchtest::ProgramRun apply = run({project_, "/APPLY", tmp_.file("tpl/big.rig")});
  EXPECT_EQ(apply.status, 1);
  EXPECT_EQ(apply.err, "x.vbp: /apply big.rig\n" + errorsLine(1, "p/zinth_steplog.txt"));
  EXPECT_TRUE(stepLogHas("*     Error: Overflow (6)"));
  expectUntouched();
}

}  // namespace
