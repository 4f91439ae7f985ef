// Batch runs of the built program on fixture projects: rigged files byte for byte, the
// job and step logs, backups, the console report and the exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "shell/BatchRunSupport.h"

namespace {

using batchtest::crlf;
using batchtest::joined;
using batchtest::Lines;
using batchtest::plainFunction;
using batchtest::plainSub;
using batchtest::riggedFunction;
using batchtest::riggedSub;
using batchtest::operator+;
namespace fs = std::filesystem;

// These three lines come before the first procedure, so rigging must leave them as they are; the
// step log still reports them, as the procedure "Declarations". Used alone, they make a module
// without procedures.
const Lines kHead = {"Attribute VB_Name = \"modA\"", "Option Explicit", ""};
// The runtime module's text differs from kHead on purpose: a test that writes kHead to another
// rigerr.bas can tell by the contents which of the two files was copied or overwritten.
const std::string kRigErr = crlf({"Attribute VB_Name = \"modRigErr\"", "Public Sub In(ByVal s)",
                                  "End Sub", "Public Sub Out()", "End Sub"});
// A form file opens with its designer text, ahead of the Attribute line. Both the plain and the
// rigged form start with this block, so a byte-for-byte comparison fails if rigging touches the
// designer part.
const Lines kFormHead = {"VERSION 5.00",
                         "Begin VB.Form frmMain",
                         "   Caption         =   \"Main\"",
                         "End",
                         "Attribute VB_Name = \"frmMain\"",
                         "Option Explicit",
                         ""};

// Fixture with a template in tpl/ and, by habit of the tests, a project in p/. The plain and
// rigged pairs give each module's text before and after Apply; the two log builders give what the
// logs must then hold. GoogleTest builds a new fixture for each test, so logs and backup
// directories start out absent.
class BatchProject : public batchtest::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    // The left operand has to be a Lines object, not a bare brace list, for operator+ to apply.
    // Lines is only an alias of a std::vector, so argument-dependent lookup would not search
    // batchtest; the using-declaration for operator+ above is what makes this compile.
    tmp_.write("tpl/t.rig", crlf(Lines{"[AuxModules]", "Module=modRigErr; rigerr.bas"} +
                                 batchtest::kTemplateBlocks));
    // t.rig names this file without a directory, so it has to sit beside the template.
    tmp_.write("tpl/rigerr.bas", kRigErr);
  }
  // The project lists its own copy of the runtime module, beside it.
  [[nodiscard]] static std::string aux() { return "Module=modRigErr; rigerr.bas"; }
  [[nodiscard]] std::string tpl() const { return tmp_.file("tpl/t.rig"); }

  // modA: a Sub and a Function; frmMain: a form with its load handler.
  [[nodiscard]] static Lines plainA() {
    // The blank line between the two procedures belongs to neither; riggedA has it in the same
    // place, so it must come through rigging unchanged.
    return kHead + plainSub("Hello", "Debug.Print \"hi\"") + Lines{""} + plainFunction("Twice");
  }
  // The two procedures cover different cases. Hello gets a begin block and an end block; Twice
  // also has an Exit Function in its body, which must get the "Out" block in front of it, at that
  // line's deeper indentation.
  [[nodiscard]] static Lines riggedA() {
    return kHead + riggedSub("Hello", "Debug.Print \"hi\"") + Lines{""} + riggedFunction("Twice");
  }
  [[nodiscard]] static Lines plainForm() {
    return kFormHead + plainSub("Form_Load", "Me.Caption = \"Hi\"");
  }
  [[nodiscard]] static Lines riggedForm() {
    return kFormHead + riggedSub("Form_Load", "Me.Caption = \"Hi\"");
  }
  // The step log of one Apply rig step over modA and frmMain.
  [[nodiscard]] Lines applyStepLog(const std::string& project, const Lines& listNotes,
                                   const Lines& projectNotes) const {
    // The frame and the rig step heading show the bare file name, while the module list and
    // project lines show the full path. Callers therefore pass the full path and the short form is
    // cut from it here.
    const std::string name = fs::path(project).filename().string();
    // The order is part of what is checked: the notes on skipped modules fall inside the module
    // list, the notes on the aux module inside the project section, and both sections close before
    // the first module is rigged. The project must list modA ahead of frmMain. "[D]" and "<->" are
    // the masked forms that log() returns, so this can only be compared with masked lines.
    return Lines{"        ",
                 "          <->",
                 "          Begin Job Step [D]: " + name,
                 "          <->",
                 "            Begin Rig Step: " + name + ": /apply t.rig",
                 "              Begin Template: " + tpl(),
                 "              End Template",
                 "              Begin Module List: " + project} +
           listNotes + Lines{"              End Module List", "              Begin Project: " + project} +
           projectNotes +
           Lines{"              End Project",
                 "              Begin Module: modA.bas",
                 "                Begin Procedure: Declarations",
                 "                End Procedure",
                 "                Begin Procedure: Hello",
                 "                End Procedure",
                 "                Begin Procedure: Twice",
                 "                End Procedure",
                 "              End Module",
                 "              Begin Module: frmMain.frm",
                 "                Begin Procedure: Declarations",
                 "                End Procedure",
                 "                Begin Procedure: Form_Load",
                 "                End Procedure",
                 "              End Module",
                 "            End Rig Step",
                 "          <->",
                 "          End Job Step [D]",
                 "          <->"};
  }
  // This is the job log when a project is named on the command line rather than a job file: "Begin
  // Job" carries no file name, there is no job definition section, and the one step takes the
  // project's file name as its title. The step log is expected in the project's own directory.
  [[nodiscard]] Lines adHocJobLog(const std::string& project) const {
    return {"        ",
            "        ",
            "        <=>",
            "        Begin Job [D]",
            "        <=>",
            "          ",
            "          Step: " + fs::path(project).filename().string() +
                "   Logged to: " + fs::path(project).parent_path().string() + "/zinth_steplog.txt",
            "        <=>",
            "        End Job [D]",
            "        <=>"};
  }
};

// A keyed project with CR LF: modules in a subdirectory spelled in another letter case,
// a missing, a read-only and an auxiliary module; Apply, then Remove.
TEST_F(BatchProject, KeyedProjectIsAppliedAndRemoved) {
  // The position of the entries matters below: counting from zero, the reference to
  // ..\common\rigerr.bas is entry 6. MODA.BAS and FRMMAIN.FRM exist on disk as modA.bas and
  // frmMain.frm, and missing.bas is never written.
  const Lines projectLines = {
      "Type=Exe",
      "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation",
      "Module=modA; Sub\\MODA.BAS",
      "Form=FRMMAIN.FRM",
      "Module=modMissing; missing.bas",
      "Module=modRO; ro.bas",
      "Module=modRigErr; ..\\common\\rigerr.bas",
      "Startup=\"Sub Main\"",
      "Name=\"Sample\""};
  const std::string project = tmp_.write("p/x.vbp", crlf(projectLines));
  tmp_.write("p/sub/modA.bas", crlf(plainA()));
  tmp_.write("p/frmMain.frm", crlf(plainForm()));
  // This module has a procedure that could be rigged, so finding it unchanged later shows that it
  // was skipped for being read-only and not for lack of work.
  const std::string ro = tmp_.write("p/ro.bas", crlf(kHead + plainSub("RO", "x = 1")));
  fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read);
  // Same file name as the template's runtime module but other contents, so a run that wrote to the
  // shared copy would be noticed.
  tmp_.write("common/rigerr.bas", crlf(kHead));

  const batchtest::ProgramRun apply = run({project, "/APPLY", tpl()});
  EXPECT_EQ(apply.status, 0);
  // Only the progress and result lines are left here, because finish() moves the closing summary
  // into its own field.
  EXPECT_EQ(apply.err, "x.vbp: /apply t.rig\nCompleted...\n");
  EXPECT_EQ(tmp_.read("p/sub/modA.bas"), crlf(riggedA()));
  EXPECT_EQ(tmp_.read("p/frmMain.frm"), crlf(riggedForm()));
  EXPECT_EQ(tmp_.read("p/ro.bas"), crlf(kHead + plainSub("RO", "x = 1")));
  Lines riggedProject = projectLines;
  // Expected project after Apply: the reference to the shared copy (entry 6) goes, and a reference
  // to the copy beside the project is added. With no section in this file, the new line comes
  // last.
  riggedProject.erase(riggedProject.begin() + 6);
  riggedProject.push_back(aux());
  EXPECT_EQ(tmp_.read("p/x.vbp"), crlf(riggedProject));
  // Backups go into a ZINTHBKA directory beside each file, so modA's is under p/sub and not under
  // p.
  EXPECT_EQ(tmp_.read("p/sub/ZINTHBKA/modA.bas"), crlf(plainA()));
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/frmMain.frm"), crlf(plainForm()));
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/x.vbp"), crlf(projectLines));
  // The full list of names shows more than the reads above: the read-only module and the newly
  // copied rigerr.bas leave nothing in the backup directory.
  EXPECT_EQ(tmp_.names("p/ZINTHBKA"), (std::vector<std::string>{"frmMain.frm", "x.vbp"}));
  EXPECT_EQ(tmp_.read("p/rigerr.bas"), kRigErr);
  EXPECT_EQ(tmp_.read("common/rigerr.bas"), crlf(kHead));
  EXPECT_EQ(jobLog(), adHocJobLog(project));
  // The notes follow the order of the project's entries. Each gives the resolved path, so
  // "..\common" appears as the common directory itself.
  const Lines listNotes = {
      "*               Skipped non-existent module: " + tmp_.file("p/missing.bas"),
      "*               Skipped read-only module: " + tmp_.file("p/ro.bas"),
      "*               Skipped aux module: " + tmp_.file("common/rigerr.bas")};
  const Lines applyLog =
      applyStepLog(project, listNotes, {"*               Included aux module: " + aux()});
  EXPECT_EQ(log("p/zinth_steplog.txt"), applyLog);
  EXPECT_TRUE(tempFilesLeft().empty());

  // Remove restores the modules and takes the aux module out; the step log grows.
  const batchtest::ProgramRun remove = run({"/remove", tpl(), project});
  // The arguments also come in another order and letter case than for Apply: switch and template
  // first, project last.
  EXPECT_EQ(remove.status, 0);
  EXPECT_EQ(tmp_.read("p/sub/modA.bas"), crlf(plainA()));
  EXPECT_EQ(tmp_.read("p/frmMain.frm"), crlf(plainForm()));
  // Remove backs up into ZINTHBKR, apart from Apply's ZINTHBKA, and what it saves is the rigged
  // state it started from.
  EXPECT_EQ(tmp_.read("p/ZINTHBKR/x.vbp"), crlf(riggedProject));
  // The aux reference was appended last, so dropping the last line gives the expected project.
  // This is not the original one: the reference to ..\common\rigerr.bas that Apply took out does
  // not come back.
  riggedProject.pop_back();
  EXPECT_EQ(tmp_.read("p/x.vbp"), crlf(riggedProject));
  EXPECT_EQ(tmp_.read("p/sub/ZINTHBKR/modA.bas"), crlf(riggedA()));
  const Lines stepLog = log("p/zinth_steplog.txt");
  // Must be an ASSERT: if the log were shorter than applyLog, the iterator range in the next check
  // would run past its end.
  ASSERT_GT(stepLog.size(), applyLog.size());
  EXPECT_EQ(Lines(stepLog.begin(), stepLog.begin() + applyLog.size()), applyLog);
  EXPECT_NE(
      std::find(stepLog.begin(), stepLog.end(), "*               Removed aux module: " + aux()),
      stepLog.end());
  EXPECT_TRUE(tempFilesLeft().empty());
}

// LF-only files stay LF-only; the aux module goes in before the section another tool
// appended, which would otherwise swallow it.
TEST_F(BatchProject, LineFeedOnlyProjectEndingInASectionOfItsOwn) {
  // Entry 5, counting from zero, is the section header and entry 4 the blank line before it. The
  // aux module is expected at index 5, so between the blank line and the header.
  const Lines projectLines = {
      "Type=Exe", "Module=modA; modA.bas",   "Form=frmMain.frm", "Name=\"LF\"",
      "",         "[MS Transaction Server]", "AutoRefresh=1"};
  const std::string project = tmp_.write("p/y.vbp", joined(projectLines, "\n"));
  tmp_.write("p/modA.bas", joined(plainA(), "\n"));
  tmp_.write("p/frmMain.frm", joined(plainForm(), "\n"));

  const batchtest::ProgramRun apply = run({project, "/apply", tpl()});
  EXPECT_EQ(apply.status, 0);
  EXPECT_EQ(tmp_.read("p/modA.bas"), joined(riggedA(), "\n"));
  EXPECT_EQ(tmp_.read("p/frmMain.frm"), joined(riggedForm(), "\n"));
  Lines riggedProject = projectLines;
  riggedProject.insert(riggedProject.begin() + 5, aux());
  EXPECT_EQ(tmp_.read("p/y.vbp"), joined(riggedProject, "\n"));
  // The log lines are compared without their line ends, so the builder used for the CR LF project
  // serves here too. No module is skipped, hence the empty list notes.
  EXPECT_EQ(log("p/zinth_steplog.txt"),
            applyStepLog(project, {}, {"*               Included aux module: " + aux()}));
  EXPECT_TRUE(tempFilesLeft().empty());
}

// The old form: bare file specs, settings passed over without a word, a custom control
// and a binary file skipped, the aux module placed before "ProjWinSize=".
TEST_F(BatchProject, OldFormProjectSkipsBinaryFiles) {
  // ProjWinSize is entry 5, counting from zero, and the aux module must take its place and push it
  // to 6. The four settings and files that are not rigged have to stay listed as they were.
  const Lines projectLines = {"MODA.BAS",     "FRMMAIN.FRM", "BINARY.BAS",
                              "GRID.VBX",     "OLD.BAS",     "ProjWinSize=152,402,248,215",
                              "ProjWinShow=2"};
  const std::string project = tmp_.write("p/old.mak", crlf(projectLines));
  tmp_.write("p/modA.bas", crlf(plainA()));
  tmp_.write("p/frmMain.frm", crlf(plainForm()));
  // The length is given because the first byte is zero: built from the literal alone, the string
  // would end there and be empty. That same byte is the one the log note names, "ASC 0" in byte 1.
  const std::string binary("\0\x01\x02Attribute\r\n", 14);
  tmp_.write("p/binary.bas", binary);
  tmp_.write("p/grid.vbx", "MZ");

  const batchtest::ProgramRun apply = run({project, "/APPLY", tpl()});
  EXPECT_EQ(apply.status, 0);
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
  EXPECT_EQ(tmp_.read("p/frmMain.frm"), crlf(riggedForm()));
  EXPECT_EQ(tmp_.read("p/binary.bas"), binary);
  // readLines drops the line ends so that entries can be checked by index; the project has no
  // frame lines, so masking changes nothing in it.
  const Lines rigged = batchtest::maskFrames(platform::readLines(project));
  // Seven entries plus the aux module make eight. Stopping here on another count keeps the indexed
  // checks below within the vector.
  ASSERT_EQ(rigged.size(), projectLines.size() + 1);
  EXPECT_EQ(Lines(rigged.begin(), rigged.begin() + 5),
            Lines(projectLines.begin(), projectLines.begin() + 5));
  // The old form lists the aux module's copy by its bare name.
  EXPECT_EQ(rigged[5], "rigerr.bas");
  EXPECT_EQ(rigged[6], "ProjWinSize=152,402,248,215");
  // Files that exist are noted in their spelling on disk (binary.bas, grid.vbx), while OLD.BAS,
  // which does not exist, keeps the spelling of the project. The .vbx file is reported as an aux
  // module and not as non-text.
  const Lines listNotes = {
      "*               Skipped non-text module: " + tmp_.file("p/binary.bas") +
          " - Found a non-standard text character (ASC 0) in byte 1",
      "*               Skipped aux module: " + tmp_.file("p/grid.vbx"),
      "*               Skipped non-existent module: " + tmp_.file("p/OLD.BAS")};
  EXPECT_EQ(
      log("p/zinth_steplog.txt"),
      applyStepLog(project, listNotes, {"*               Included aux module: " + rigged[5]}));
}

// Of the four modules only modA.bas fits "mod*.bas". No Exclude line names util.bas or thing.cls,
// so their being skipped shows that an Include line also shuts out whatever it does not match.
// This template has no aux modules, so the project gains no entry.
TEST_F(BatchProject, FiltersChooseTheModules) {
  tmp_.write("tpl/f.rig", crlf(Lines{"[ModuleFilters]", "Exclude=Form", "Include=mod*.bas"} +
                               batchtest::kTemplateBlocks));
  const std::string project =
      tmp_.write("p/f.vbp", crlf({"Form=frmMain.frm", "Module=modA; modA.bas",
                                  "Module=Util; util.bas", "Class=Thing; thing.cls"}));
  tmp_.write("p/frmMain.frm", crlf(plainForm()));
  tmp_.write("p/modA.bas", crlf(plainA()));
  tmp_.write("p/util.bas", crlf(kHead));
  tmp_.write("p/thing.cls", crlf({"VERSION 1.0 CLASS", "BEGIN", "END"}));

  // Modules skipped by a filter are not errors: the status stays 0.
  EXPECT_EQ(run({project, "/apply", tmp_.file("tpl/f.rig")}).status, 0);
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
  EXPECT_EQ(tmp_.read("p/frmMain.frm"), crlf(plainForm()));
  const Lines stepLog = log("p/zinth_steplog.txt");
  for (const char* name : {"frmMain.frm", "util.bas", "thing.cls"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(stepLog.begin(), stepLog.end(),
                        "*               Skipped filtered module: " + tmp_.file("p/") + name),
              stepLog.end());
  }
}

// A job of several steps: Remove then Apply, a missing template, a project that cannot be
// read, then a good step. The failed steps are noted and the job goes on.
TEST_F(BatchProject, AJobRunsEveryStepAndReportsTheFailedOnes) {
  // The first project starts out rigged, with the aux module listed, so that Remove has something
  // to take out before Apply puts it back.
  tmp_.write("p1/modA.bas", crlf(riggedA()));
  const std::string p1 = tmp_.write("p1/p1.vbp", crlf({"Module=modA; modA.bas", aux()}));
  tmp_.write("p2/frmMain.frm", crlf(plainForm()));
  const std::string p2 = tmp_.write("p2/p2.vbp", crlf({"Form=frmMain.frm"}));
  // Each section after [Settings] is one step. The templates are given as bare names and t.rig
  // lies beside the job file in tpl/, so they have to be looked up there. The log names are
  // relative too, yet they end up in each project's directory.
  const std::string job = tmp_.write(
      "tpl/nightly.rij",
      crlf({"[Settings]", "Title=Nightly", "[Re-rig]", "Project=" + p1, "Log=re-rig.log /DELETE",
            "Remove=t.rig", "Apply=t.rig", "[No template]", "Project=" + p2, "Apply=missing.rig",
            "[No project]", "Project=" + tmp_.file("p3/none.vbp"), "Apply=t.rig", "[Good]",
            "Project=" + p2, "Log=good.log", "Apply=t.rig"}));
  tmp_.write("p1/re-rig.log", "from an earlier run\r\n");
  // The directory exists and only none.vbp is absent, so the missing step log checked below cannot
  // be put down to a missing directory.
  tmp_.makeDir("p3");

  const batchtest::ProgramRun jobRun = run({job});
  // The job ran through, but not every step did: scripts see an error, and where it is.
  EXPECT_EQ(jobRun.status, 1);
  // Four progress lines for four steps, but not one each: Re-rig prints two, for its Remove and
  // its Apply, and the step without a project prints none. The closing line counts both failed
  // steps and names the logs to look in; p3 has no step log, so its error is found in the job log.
  EXPECT_EQ(jobRun.err,
            "p1.vbp: /remove t.rig\np1.vbp: /apply t.rig\np2.vbp: /apply missing.rig\n"
            "p2.vbp: /apply t.rig\nCompleted with errors: 2 errors; see " +
                tmp_.file("p2/zinth_steplog.txt") + ", " + tmp_.file("app/ZINTH_JOBLOG.TXT") + "\n");
  const std::string failed = "*         Error in job step; see log for details";
  const std::string skipping = "*         Skipping to next job step...";
  // Both failures end in the same two lines. The missing project is explained here as well, by the
  // "File not found" line, whereas the missing template is explained in the step log of p2.
  EXPECT_EQ(
      jobLog(),
      (Lines{"        ", "        ", "        <=>", "        Begin Job [D]: " + job, "        <=>",
             "          Begin Job Definition: " + job, "          End Job Definition", "          ",
             "          Step: Re-rig   Logged to: " + tmp_.file("p1/re-rig.log"),
             "          Step: No template   Logged to: " + tmp_.file("p2/zinth_steplog.txt"),
             failed, skipping,
             "          Step: No project   Logged to: " + tmp_.file("p3/zinth_steplog.txt"),
             "*     Error: File not found (53)", failed, skipping, "          Step: Good   Logged to: " + tmp_.file("p2/good.log"),
             "        <=>", "        End Job [D]", "        <=>"}));
  // Remove then Apply: one backup, of the files as they were before the step.
  EXPECT_EQ(tmp_.read("p1/modA.bas"), crlf(riggedA()));
  // The backup holds the rigged text, the state before the step. Had Apply made a backup of its
  // own, ZINTHBKA would exist and hold the bare text left between the two actions.
  EXPECT_EQ(tmp_.read("p1/ZINTHBKR/modA.bas"), crlf(riggedA()));
  EXPECT_EQ(tmp_.read("p1/ZINTHBKR/p1.vbp"), crlf({"Module=modA; modA.bas", aux()}));
  EXPECT_FALSE(fs::exists(tmp_.file("p1/ZINTHBKA")));
  const Lines reRig = log("p1/re-rig.log");
  ASSERT_FALSE(reRig.empty());
  EXPECT_EQ(reRig.front(), "        ");  // deleted first: the earlier run's line is gone
  EXPECT_EQ(reRig.back(), "          <->");

  const Lines noTemplate = log("p2/zinth_steplog.txt");
  ASSERT_FALSE(noTemplate.empty());
  EXPECT_EQ(noTemplate.back(), "*           Unable to load rig template...");
  // Without its project a job step writes no step log.
  EXPECT_FALSE(fs::exists(tmp_.file("p3/zinth_steplog.txt")));
  // The same project failed in the second step; that it is rigged now shows that the last step ran
  // and was not held back by the earlier failure.
  EXPECT_EQ(tmp_.read("p2/frmMain.frm"), crlf(riggedForm()));
  EXPECT_EQ(log("p2/good.log").back(), "          <->");
  EXPECT_TRUE(tempFilesLeft().empty());
}

// The job log has to be usable before any work is done: the run ends with status 2, the module is
// unchanged and not even a step log appears.
TEST_F(BatchProject, AnUnwritableJobLogHalts) {
  // None of these directories is created, so the log file cannot be opened.
  const std::string spec = tmp_.file("no/such/dir/job.log");
  const std::string ini = tmp_.write("z.ini", crlf({"[Setup]", "JobLogFileSpec=" + spec}));
  const std::string project = tmp_.write("p/x.vbp", crlf({"Module=modA; modA.bas"}));
  tmp_.write("p/modA.bas", crlf(plainA()));
  const batchtest::ProgramRun halted = run({"/INI", ini, project, "/APPLY", tpl()});
  EXPECT_EQ(halted.status, 2);
  EXPECT_EQ(halted.err, "Zinth Job Halted: Log error: " + spec + "\nHalted...\n");
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(plainA()));
  EXPECT_FALSE(fs::exists(tmp_.file("p/zinth_steplog.txt")));
}

// Folders with blanks, names spelled in another letter case: every argument is one token,
// and what the user sees names the files as they are on disk.
TEST_F(BatchProject, AProjectInAFolderWithBlanksIsRiggedAndNamedInItsLetterCase) {
  // write() is given the spelling on disk and project keeps it. The expected texts are built from
  // this path, not from the one typed.
  const std::string project =
      tmp_.write("My Projects/Mass Extractor/Extractor.VBP", crlf({"Module=modA; Mod A.bas"}));
  tmp_.write("My Projects/Mass Extractor/Mod A.bas", crlf(plainA()));
  // Both the folder and the file name differ in case from the disk, so directories have to be
  // matched without regard to case as well.
  const std::string typed = tmp_.file("My Projects/mass extractor/extractor.vbp");

  const batchtest::ProgramRun apply = run({typed, "/APPLY", tpl()});
  EXPECT_EQ(apply.status, 0);
  EXPECT_EQ(apply.err, "Extractor.VBP: /apply t.rig\nCompleted...\n");
  EXPECT_EQ(tmp_.read("My Projects/Mass Extractor/Mod A.bas"), crlf(riggedA()));
  EXPECT_EQ(jobLog(), adHocJobLog(project));
  EXPECT_EQ(log("My Projects/Mass Extractor/zinth_steplog.txt").at(4),
            "            Begin Rig Step: Extractor.VBP: /apply t.rig");
}

// A gallery job asks for its project: "/PROJECT" gives it; without it and without a
// terminal the step is dropped, and the console says why.
TEST_F(BatchProject, ProjectSwitchGivesAGalleryJobItsProject) {
  const std::string project = tmp_.write("p/App.vbp", crlf({"Module=modA; modA.bas"}));
  tmp_.write("p/modA.bas", crlf(plainA()));
  const std::string job = tmp_.write(
      "tpl/apply job.rij",
      crlf({"[Settings]", "Title=Add", "[Add trapping]", "Project = /PROMPT", "Apply = t.rig"}));

  // start() opens /dev/null as standard input, so the program finds no terminal here even when the
  // tests are run from one.
  const batchtest::ProgramRun asked = run({job});
  EXPECT_EQ(asked.status, 2);
  // Searching backwards from position 0 can only match at the very start, so the result is 0 when
  // the output begins with this text. What follows it is left unchecked.
  EXPECT_EQ(asked.err.rfind("Add trapping: asks for its project; no terminal to ask on (give one "
                            "with /PROJECT projectfile)\n",
                            0),
            0U);
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(plainA()));

  // The same job, unchanged, now runs: the switch stands in for the answer to the prompt, and
  // nothing about asking is printed.
  const batchtest::ProgramRun given = run({job, "/project", project});
  EXPECT_EQ(given.status, 0);
  EXPECT_EQ(given.err, "App.vbp: /apply t.rig\nCompleted...\n");
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
}

// Status 64 marks a command line that cannot be understood, here a switch without its template and
// two job files at once. It differs from the 1 of a job with failed steps and the 2 of a halted
// run, so a script can tell them apart.
TEST_F(BatchProject, HelpAndMalformedCommandLines) {
  EXPECT_EQ(run({"/?"}).status, 0);
  EXPECT_EQ(run({"x.vbp", "/apply"}).status, 64);
  EXPECT_EQ(run({"a.rij", "b.rij"}).status, 64);
}

}  // namespace
