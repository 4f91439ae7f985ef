// Rewriting the project file: the template's auxiliary modules added or removed, every
// other line and the file's line end kept, the file replaced atomically.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/EngineTestSupport.h"
#include "engine/modRigProject.h"
#include "platform/Text.h"

namespace {

using namespace enginetest;

// The runtime modules of the template: a standard module with public members and a form.
const std::string kRigErrText = joined(
    {"Attribute VB_Name = \"modRigErr\"", "Option Explicit", "Public RigErr_tfQuiet As Boolean",
     "Public Sub RigErr_Push(ByVal s As String)", "End Sub", "Private Sub priHidden()", "End Sub"});
const std::string kFrmRigErrText = joined({"VERSION 5.00", "Begin VB.Form frmRigErr", "End"});

// The runtime files sit under rig/lib, where the template's [AuxModules] section names them as
// lib\RigErr.bas and lib\frmRigErr.frm. The projects under test live in App, a sibling directory,
// so a runtime file found in App was either copied there by the rewrite or put there by the test
// itself.
class ProjectRig : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir.write("rig/lib/RigErr.bas", kRigErrText);
    dir.write("rig/lib/frmRigErr.frm", kFrmRigErrText);
    loadTemplate(
        joined({"[AuxModules]", "Module=modRigErr; lib\\RigErr.bas", "Form=lib\\frmRigErr.frm"}));
  }

  // Rigs the project written as text; returns the file's text afterwards.
  std::string rig(std::int16_t mode, const std::string& text, bool oldFormat,
                  const std::string& backupDirName = {}) {
    // Each call overwrites the project file, but other files in App stay, so a second call in one
    // test finds the runtime copies that the first one left. The log is started anew, which lets
    // callers compare the notes of the latest run alone.
    project = dir.write("App/Proj.vbp", text);
    startLog();
    (void)project_Rig(mode, project, backupDirName, oldFormat);
    return dir.read("App/Proj.vbp");
  }

  // Full path of the project file, as it appears in the log's "Begin Project: " line. Tests that
  // call project_Rig directly must set it themselves; rig() sets it for the others.
  std::string project;
};

// The project lists its own copies of the runtime modules, by their names: it opens wherever
// the project folder goes.
const std::string kAuxLine = "Module=modRigErr; RigErr.bas";
// A form line holds just the file, while a module line puts the module's name and "; " before it.
const std::string kAuxFormLine = "Form=frmRigErr.frm";

TEST_F(ProjectRig, ApplyMovesAuxiliaryLinesToTheEndOfAKeyedProject) {
  // The old line points to another directory and spells the file RIGERR.BAS, so it is recognised
  // by file name without regard to path or letter case. It is dropped from its place and written
  // again at the end in the template's spelling.
  const std::string text =
      joined({"Type=Exe", "Module=modRigErr; ..\\Common\\RIGERR.BAS", "Module=modMain; MAIN.BAS",
              "Form=frmMain.frm", "Startup=\"frmMain\""});
  const std::string expected = joined({"Type=Exe", "Module=modMain; MAIN.BAS", "Form=frmMain.frm",
                                       "Startup=\"frmMain\"", kAuxLine, kAuxFormLine});
  EXPECT_EQ(rig(kApply, text, false), expected);
  // The whole log is compared: the old line's removal gets no note of its own, because Apply
  // reports just what the project lists afterwards.
  EXPECT_EQ(
      logLines(),
      (Lines{infoLine("Begin Project: " + project), noteLine("Included aux module: " + kAuxLine),
             noteLine("Included aux module: " + kAuxFormLine), infoLine("End Project")}));
  EXPECT_EQ(dir.read("App/RigErr.bas"), kRigErrText);
  EXPECT_EQ(dir.read("App/frmRigErr.frm"), kFrmRigErrText);
  // By now App holds both copies from the first run, so this run also has to accept files that are
  // already there and equal to the template's.
  EXPECT_EQ(rig(kApply, expected, false), expected);  // applying twice equals applying once
  EXPECT_FALSE(log_tfErrorRaised());
  // The template's own files must survive the rewrite: they are copied, never moved.
  EXPECT_EQ(dir.names("rig/lib"), (Lines{"RigErr.bas", "frmRigErr.frm"}));
}

// A file of the runtime's name that the project already has is its own: kept, with a note when
// it differs; the same file in another letter case is listed as it is.
TEST_F(ProjectRig, ApplyKeepsTheProjectsOwnCopyOfARuntimeModule) {
  // The module differs from the template's in text and in the case of its name, the form in
  // neither. Only the module may therefore cause a "differs" note.
  dir.write("App/rigerr.BAS", "Attribute VB_Name = \"modRigErr\"\r\n' mended by hand\r\n");
  dir.write("App/frmRigErr.frm", kFrmRigErrText);
  // The line takes the spelling found on disk, rigerr.BAS, so that it names the file that really
  // exists.
  EXPECT_EQ(rig(kApply, joined({"Type=Exe"}), false),
            joined({"Type=Exe", "Module=modRigErr; rigerr.BAS", kAuxFormLine}));
  EXPECT_EQ(noteLines(), (Lines{noteLine("Aux module differs from the template's; kept as it is: " +
                                         dir.file("App/rigerr.BAS")),
                                noteLine("Included aux module: Module=modRigErr; rigerr.BAS"),
                                noteLine("Included aux module: " + kAuxFormLine)}));
  EXPECT_EQ(dir.read("App/rigerr.BAS"),
            "Attribute VB_Name = \"modRigErr\"\r\n' mended by hand\r\n");
  // A RigErr.bas beside rigerr.BAS would show that the lookup had minded letter case and copied
  // the template's module after all.
  EXPECT_EQ(dir.names("App"), (Lines{"Proj.vbp", "frmRigErr.frm", "rigerr.BAS"}));
}

// A missing runtime module fails the rewrite before the project file changes.
TEST_F(ProjectRig, ApplyWithoutTheTemplatesRuntimeModuleChangesNothing) {
  // RigErr.bas is still in place, so one of the two files could be had; the project must
  // nevertheless list neither of them.
  std::filesystem::remove(dir.file("rig/lib/frmRigErr.frm"));
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"});
  EXPECT_EQ(rig(kApply, text, false), text);
  EXPECT_EQ(logLines().back(), errorLine("Error: File not found (53)"));
  EXPECT_EQ(noteLines(), Lines{});
}

TEST_F(ProjectRig, KeyedProjectGetsItsAuxiliaryLinesBeforeTheFirstSection) {
  // The stale module line stands below two section headings and still has to go. A heading is
  // recognised despite the blanks around it and is written back with them.
  const std::string text =
      joined({"Type=Exe", "Module=modMain; MAIN.BAS", "", "[MS Transaction Server]",
              "AutoRefresh=1", "  [Other Tool]  ", "Module=modRigErr; c:\\rig\\rigerr.bas"});
  // The new lines go directly above the first heading, hence below the empty line that preceded
  // it. Put at the end of the file, they would belong to the last section instead of the project's
  // keys.
  EXPECT_EQ(rig(kApply, text, false),
            joined({"Type=Exe", "Module=modMain; MAIN.BAS", "", kAuxLine, kAuxFormLine,
                    "[MS Transaction Server]", "AutoRefresh=1", "  [Other Tool]  "}));
}

TEST_F(ProjectRig, OldFormProjectGetsBareNamesBeforeProjWinSize) {
  // An old-form project lists bare file names without keys. The cases show insertion before
  // ProjWinSize, a fall back to the end of the file when that line is absent (with the old
  // C:\OLD\RIGERR.BAS dropped), and ProjWinSize found despite lower case and leading blanks.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {joined({"MAIN.FRM", "GLOBAL.BAS", "ProjWinSize=152,402,248,215", "ProjWinShow=2"}),
       joined({"MAIN.FRM", "GLOBAL.BAS", "RigErr.bas", "frmRigErr.frm",
               "ProjWinSize=152,402,248,215", "ProjWinShow=2"})},
      {joined({"MAIN.FRM", "C:\\OLD\\RIGERR.BAS", "GLOBAL.BAS"}),
       joined({"MAIN.FRM", "GLOBAL.BAS", "RigErr.bas", "frmRigErr.frm"})},
      {joined({"MAIN.FRM", "  projwinsize=1,2,3,4"}),
       joined({"MAIN.FRM", "RigErr.bas", "frmRigErr.frm", "  projwinsize=1,2,3,4"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rig(kApply, c.text, true), c.expected);
    // The notes quote the line as written to the project, so here they show bare names without
    // "Module=" or "Form=".
    EXPECT_EQ(noteLines(), (Lines{noteLine("Included aux module: RigErr.bas"),
                                  noteLine("Included aux module: frmRigErr.frm")}));
  }
}

TEST_F(ProjectRig, RemoveDropsEveryLineNamingAnAuxiliaryFileWithANote) {
  // The file name decides, not the module name: modRigErr2 goes too, because its file is
  // rigerr.bas. MAIN.BAS is listed but was never written to App, and that neither stops the
  // removal nor adds a line to the log.
  const std::string text =
      joined({"Type=Exe", "Module=modRigErr; ..\\Common\\RIGERR.BAS", "Module=modMain; MAIN.BAS",
              "Form=D:\\elsewhere\\FRMRIGERR.FRM", "Module=modRigErr2; other\\rigerr.bas"});
  EXPECT_EQ(rig(kRemove, text, false), joined({"Type=Exe", "Module=modMain; MAIN.BAS"}));
  EXPECT_EQ(logLines(),
            (Lines{infoLine("Begin Project: " + project),
                   noteLine("Removed aux module: Module=modRigErr; ..\\Common\\RIGERR.BAS"),
                   noteLine("Removed aux module: Form=D:\\elsewhere\\FRMRIGERR.FRM"),
                   noteLine("Removed aux module: Module=modRigErr2; other\\rigerr.bas"),
                   infoLine("End Project")}));
}

TEST_F(ProjectRig, TheProjectKeepsItsLineEnd) {
  const std::string aux = "Module=modRigErr; RigErr.bas";
  // Added lines take the line end the project already uses. A last line without one is completed
  // first, as "Last=1" becomes "Last=1\r\n" before the module line follows. An empty project has
  // nothing to go by and gets CR LF.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Type=Exe\nModule=modMain; MAIN.BAS\n",
       "Type=Exe\nModule=modMain; MAIN.BAS\n" + aux + "\nForm=frmRigErr.frm\n"},
      {"Type=Exe\rModule=modMain; MAIN.BAS",
       "Type=Exe\rModule=modMain; MAIN.BAS\r" + aux + "\rForm=frmRigErr.frm\r"},
      {"Type=Exe\r\nLast=1", "Type=Exe\r\nLast=1\r\n" + aux + "\r\nForm=frmRigErr.frm\r\n"},
      {"", aux + "\r\nForm=frmRigErr.frm\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rig(kApply, c.text, false), c.expected);
  }
}

// Merge lists the runtime only for code that calls it; Remove takes it out only when no code
// calls it any more. Comments and string literals are no calls.
TEST_F(ProjectRig, MergeAndRemoveFollowWhetherTheCodeCallsTheRuntime) {
  const std::string listed =
      joined({"Type=Exe", "Module=modMain; Main.bas", kAuxLine, kAuxFormLine});
  const std::string bare = joined({"Type=Exe", "Module=modMain; Main.bas"});
  // Names match without regard to case, so rigerr_tfquiet counts as a use of the public variable
  // RigErr_tfQuiet. priHidden does not count, since the runtime declares it Private and other
  // modules cannot call it.
  const struct {
    std::string code;
    bool tfCalls;
  } cases[] = {
      {"    RigErr_Push \"Main\"", true},    {"    If rigerr_tfquiet Then Exit Sub", true},
      {"    ' RigErr_Push \"Main\"", false}, {"    Rem RigErr_Push", false},
      {"    MsgBox \"RigErr_Push\"", false}, {"    priHidden", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The answer depends on the module's text on disk, so the file named by the project line must
    // be written before either mode runs.
    dir.write("App/Main.bas",
              joined({"Attribute VB_Name = \"modMain\"", "Sub Main()", c.code, "End Sub"}));
    EXPECT_EQ(rig(kRemove, listed, false), c.tfCalls ? listed : bare);
    if (c.tfCalls) {
      // Finding the text at exactly the length of an empty note means that it starts right after
      // the note's prefix. What follows the opening parenthesis is left open.
      EXPECT_EQ(noteLines()[0].find("Aux modules kept: the project's code still calls them ("),
                noteLine("").size());
    }
    EXPECT_EQ(rig(kMerge, bare, false), c.tfCalls ? listed : bare);
    if (!c.tfCalls) {
      EXPECT_EQ(noteLines(), Lines{noteLine("No module calls the aux modules; none added")});
    }
    EXPECT_FALSE(log_tfErrorRaised());
  }
}

TEST_F(ProjectRig, AnUnchangedProjectIsNotRewritten) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"}, "\n");
  // The file is written here instead of through rig(), because its stamp has to be taken between
  // the writing and the run. Equal text alone could not tell an untouched file from one rewritten
  // with the same bytes.
  project = dir.write("App/Proj.vbp", text);
  ageFile(project);
  const FileStamp before = stampOf(project);

  (void)project_Rig(kRemove, project, {}, false);

  EXPECT_EQ(dir.read("App/Proj.vbp"), text);
  EXPECT_EQ(stampOf(project), before);
  EXPECT_FALSE(log_tfErrorRaised());
}

TEST_F(ProjectRig, ABackupDirectoryNameKeepsACopyBesideTheProject) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"});
  const std::string rigged = rig(kApply, text, false, "ZINTHBKA");
  EXPECT_NE(rigged, text);
  EXPECT_EQ(dir.read("App/ZINTHBKA/Proj.vbp"), text);
  // The backup holds the project file only, although the same run also placed the runtime files in
  // App.
  EXPECT_EQ(dir.names("App/ZINTHBKA"), Lines{"Proj.vbp"});

  // A later run keeps the earlier copy: the newer one goes to a numbered directory beside it.
  (void)rig(kApply, "Type=Dll\r\n", false, "ZINTHBKA");
  (void)rig(kApply, "Type=OleDll\r\n", false, "ZINTHBKA");
  EXPECT_EQ(dir.read("App/ZINTHBKA/Proj.vbp"), text);
  EXPECT_EQ(dir.read("App/ZINTHBKA.1/Proj.vbp"), "Type=Dll\r\n");
  EXPECT_EQ(dir.read("App/ZINTHBKA.2/Proj.vbp"), "Type=OleDll\r\n");
  // A rewrite that changes nothing makes no copy.
  (void)rig(kApply, rigged, false, "ZINTHBKA");
  // Of the four runs, three changed the project and took ZINTHBKA, .1 and .2 in turn. The fourth
  // starts from text that is already rigged, so a .3 would mean a copy made for nothing.
  EXPECT_FALSE(std::filesystem::exists(dir.file("App/ZINTHBKA.3")));
  EXPECT_TRUE(tmp.names().empty());
}

TEST_F(ProjectRig, WithoutABackupNothingIsLeftInTheTemporaryDirectory) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"});
  EXPECT_NE(rig(kApply, text, false), text);
  EXPECT_TRUE(tmp.names().empty());
  // The full listing of App also proves that no intermediate file of the replacement stays beside
  // the project.
  EXPECT_EQ(dir.names("App"), (Lines{"Proj.vbp", "RigErr.bas", "frmRigErr.frm"}));
}

// Every write of the rewrite failing in turn: the project and its earlier backup stay whole, and
// the aux modules are noted as included only when the project file lists them.
TEST_F(ProjectRig, AFailedWriteLeavesTheProjectAndItsBackupIntact) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"});
  const std::string earlier = "Type=Exe\r\n";
  // Round n lets the nth write fail, so the rounds walk through the writes of the rewrite in
  // order. The loop ends with the first run that raises no error, when n has passed the last
  // write.
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    // Each round needs a fresh App: runtime copies or a numbered backup left from the round before
    // would change which writes take place and so shift the count.
    std::filesystem::remove_all(dir.file("App"));
    dir.write("App/ZINTHBKA/Proj.vbp", earlier);
    project = dir.write("App/Proj.vbp", text);
    startLog();
    // Armed after the set-up and disarmed straight after the call, so that the count covers
    // project_Rig alone.
    platform::testing::failNthWrite(failAt);
    (void)project_Rig(kApply, project, "ZINTHBKA", false);
    platform::testing::failNthWrite(0);
    if (!log_tfErrorRaised()) break;  // no write left to fail

    const std::string after = dir.read("App/Proj.vbp");
    const bool tfRigged = after != text;
    // A write can also fail once the project has been replaced. The new text must then be
    // complete, never cut short, and the old text must already be in ZINTHBKA.1, since the earlier
    // backup occupies ZINTHBKA.
    if (tfRigged) {
      EXPECT_EQ(after, text + kAuxLine + "\r\n" + kAuxFormLine + "\r\n");
      EXPECT_EQ(dir.read("App/ZINTHBKA.1/Proj.vbp"), text);
    } else {
      EXPECT_EQ(noteLines(), Lines{});
    }
    EXPECT_EQ(dir.read("App/ZINTHBKA/Proj.vbp"), earlier);
    EXPECT_TRUE(tempFilesIn("App").empty());
    EXPECT_TRUE(tempFilesIn("App/ZINTHBKA").empty());
    EXPECT_LT(failAt, 20);
  }
}

TEST_F(ProjectRig, AReadOnlyProjectThatMustChangeIsAnError) {
  // On POSIX, renaming a new file over a read-only one needs only a writable directory, so an
  // atomic replacement would not fail by itself here. The run must still end with error 70, and
  // without notes of modules that were not included.
  project = dir.write("App/Proj.vbp", "Type=Exe\r\n");
  ::chmod(project.c_str(), 0444);
  (void)project_Rig(kApply, project, {}, false);
  EXPECT_EQ(dir.read("App/Proj.vbp"), "Type=Exe\r\n");
  EXPECT_EQ(logLines().back(), errorLine("Error: Permission denied (70)"));
  EXPECT_EQ(noteLines(), Lines{});
}

}  // namespace
