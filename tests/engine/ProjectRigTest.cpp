// Rewriting the project file: the template's auxiliary modules added or removed, every
// other line and the file's line end kept, the file replaced atomically.

#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTestSupport.h"
#include "engine/modRigProject.h"
#include "platform/Text.h"

namespace {

using namespace enginetest;

class ProjectRig : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    loadTemplate(
        joined({"[AuxModules]", "Module=modRigErr; lib\\RigErr.bas", "Form=lib\\frmRigErr.frm"}));
    rigErr = dir.file("rig/lib/RigErr.bas");
    frmRigErr = dir.file("rig/lib/frmRigErr.frm");
  }

  // Rigs the project written as text; returns the file's text afterwards.
  std::string rig(std::int16_t mode, const std::string& text, bool oldFormat,
                  const std::string& backupDirName = {}) {
    project = dir.write("App/Proj.vbp", text);
    startLog();
    project_Rig(mode, project, backupDirName, oldFormat);
    return dir.read("App/Proj.vbp");
  }

  std::string project;
  std::string rigErr;  // the template's auxiliary modules, as the loader resolved them
  std::string frmRigErr;
};

TEST_F(ProjectRig, ApplyMovesAuxiliaryLinesToTheEndOfAKeyedProject) {
  const std::string text =
      joined({"Type=Exe", "Module=modRigErr; ..\\Common\\RIGERR.BAS", "Module=modMain; MAIN.BAS",
              "Form=frmMain.frm", "Startup=\"frmMain\""});
  for (const std::int16_t mode : {kApply, kMerge}) {
    SCOPED_TRACE(mode);
    const std::string expected =
        joined({"Type=Exe", "Module=modMain; MAIN.BAS", "Form=frmMain.frm", "Startup=\"frmMain\"",
                "Module=modRigErr; " + rigErr, "Form=" + frmRigErr});
    EXPECT_EQ(rig(mode, text, false), expected);
    EXPECT_EQ(logLines(),
              (Lines{infoLine("Begin Project: " + project),
                     noteLine("Included aux module: Module=modRigErr; " + rigErr),
                     noteLine("Included aux module: Form=" + frmRigErr), infoLine("End Project")}));
    EXPECT_EQ(rig(mode, expected, false), expected);  // applying twice equals applying once
    EXPECT_FALSE(log_tfErrorRaised());
  }
}

TEST_F(ProjectRig, KeyedProjectGetsItsAuxiliaryLinesBeforeTheFirstSection) {
  const std::string text =
      joined({"Type=Exe", "Module=modMain; MAIN.BAS", "", "[MS Transaction Server]",
              "AutoRefresh=1", "  [Other Tool]  ", "Module=modRigErr; c:\\rig\\rigerr.bas"});
  EXPECT_EQ(rig(kApply, text, false),
            joined({"Type=Exe", "Module=modMain; MAIN.BAS", "", "Module=modRigErr; " + rigErr,
                    "Form=" + frmRigErr, "[MS Transaction Server]", "AutoRefresh=1",
                    "  [Other Tool]  "}));
}

TEST_F(ProjectRig, OldFormProjectGetsBareSpecsBeforeProjWinSize) {
  const std::string specRigErr = rigErr;
  const std::string specFrm = frmRigErr;
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {joined({"MAIN.FRM", "GLOBAL.BAS", "ProjWinSize=152,402,248,215", "ProjWinShow=2"}),
       joined({"MAIN.FRM", "GLOBAL.BAS", specRigErr, specFrm, "ProjWinSize=152,402,248,215",
               "ProjWinShow=2"})},
      {joined({"MAIN.FRM", "C:\\OLD\\RIGERR.BAS", "GLOBAL.BAS"}),
       joined({"MAIN.FRM", "GLOBAL.BAS", specRigErr, specFrm})},
      {joined({"MAIN.FRM", "  projwinsize=1,2,3,4", "[Other]"}),
       joined({"MAIN.FRM", specRigErr, specFrm, "  projwinsize=1,2,3,4", "[Other]"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rig(kApply, c.text, true), c.expected);
    EXPECT_EQ(noteLines(), (Lines{noteLine("Included aux module: " + specRigErr),
                                  noteLine("Included aux module: " + specFrm)}));
  }
}

TEST_F(ProjectRig, RemoveDropsEveryLineNamingAnAuxiliaryFileWithANote) {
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
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Type=Exe\nModule=modMain; MAIN.BAS\n",
       "Type=Exe\nModule=modMain; MAIN.BAS\nModule=modRigErr; " + rigErr + "\nForm=" + frmRigErr +
           "\n"},
      {"Type=Exe\rModule=modMain; MAIN.BAS",
       "Type=Exe\rModule=modMain; MAIN.BAS\rModule=modRigErr; " + rigErr + "\rForm=" + frmRigErr +
           "\r"},
      {"Type=Exe\r\nLast=1",
       "Type=Exe\r\nLast=1\r\nModule=modRigErr; " + rigErr + "\r\nForm=" + frmRigErr + "\r\n"},
      {"", "Module=modRigErr; " + rigErr + "\r\nForm=" + frmRigErr + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rig(kApply, c.text, false), c.expected);
  }
}

TEST_F(ProjectRig, AnUnchangedProjectIsNotRewritten) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"}, "\n");
  project = dir.write("App/Proj.vbp", text);
  ageFile(project);
  const FileStamp before = stampOf(project);

  project_Rig(kRemove, project, {}, false);

  EXPECT_EQ(dir.read("App/Proj.vbp"), text);
  EXPECT_EQ(stampOf(project), before);
  EXPECT_FALSE(log_tfErrorRaised());
}

TEST_F(ProjectRig, ABackupDirectoryNameKeepsACopyBesideTheProject) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"});
  EXPECT_NE(rig(kApply, text, false, "ZINTHBKA"), text);
  EXPECT_EQ(dir.read("App/ZINTHBKA/Proj.vbp"), text);
  EXPECT_EQ(dir.names("App"), (Lines{"Proj.vbp", "ZINTHBKA"}));
  EXPECT_EQ(dir.names("App/ZINTHBKA"), Lines{"Proj.vbp"});

  // An existing directory is found in any letter case, and its copy replaced.
  (void)rig(kApply, "Type=Dll\r\n", false, "zinthbka");
  EXPECT_EQ(dir.read("App/ZINTHBKA/Proj.vbp"), "Type=Dll\r\n");
  EXPECT_EQ(dir.names("App"), (Lines{"Proj.vbp", "ZINTHBKA"}));
  EXPECT_TRUE(tmp.names().empty());
}

TEST_F(ProjectRig, WithoutABackupNothingIsLeftInTheTemporaryDirectory) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"});
  EXPECT_NE(rig(kApply, text, false), text);
  EXPECT_TRUE(tmp.names().empty());
  EXPECT_EQ(dir.names("App"), Lines{"Proj.vbp"});
}

TEST_F(ProjectRig, AFailedWriteLeavesTheProjectAndItsBackupIntact) {
  const std::string text = joined({"Type=Exe", "Module=modMain; MAIN.BAS"});
  const std::string earlier = "Type=Exe\r\n";
  // Writes: the Begin Project line, the backup copy, two notes, the project file.
  const struct {
    int failAt;
    const char* backup;
    std::string backupAfter;
  } cases[] = {{5, "ZINTHBKA", text}, {2, "ZINTHBKA", earlier}, {4, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failAt);
    dir.write("App/ZINTHBKA/Proj.vbp", earlier);
    project = dir.write("App/Proj.vbp", text);
    startLog();
    platform::testing::failNthWrite(c.failAt);
    project_Rig(kApply, project, c.backup, false);
    platform::testing::failNthWrite(0);

    EXPECT_EQ(dir.read("App/Proj.vbp"), text);
    if (*c.backup != '\0') {
      EXPECT_EQ(dir.read("App/ZINTHBKA/Proj.vbp"), c.backupAfter);
    }
    EXPECT_TRUE(log_tfErrorRaised());
    EXPECT_EQ(logLines().back(), errorLine("Error: Disk full (61)"));
    EXPECT_TRUE(tempFilesIn("App").empty());
    EXPECT_TRUE(tempFilesIn("App/ZINTHBKA").empty());
  }
}

TEST_F(ProjectRig, AReadOnlyProjectThatMustChangeIsAnError) {
  project = dir.write("App/Proj.vbp", "Type=Exe\r\n");
  ::chmod(project.c_str(), 0444);
  project_Rig(kApply, project, {}, false);
  EXPECT_EQ(dir.read("App/Proj.vbp"), "Type=Exe\r\n");
  EXPECT_EQ(logLines().back(), errorLine("Error: Permission denied (70)"));
}

}  // namespace
