// The project's module list: which modules a rig step rigs, and the note for each one
// it leaves out.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/EngineTestSupport.h"
#include "engine/modRigProject.h"
#include "platform/Path.h"

namespace {

using namespace enginetest;

// Writes small projects and modules to a temporary directory, lets project_GetModules() list them
// and checks the listed paths, their total size, the format flag and the notes in the rig log. The
// constants here are module texts whose first lines decide the type that a filter sees. Each test
// first calls loadTemplate(), which sets the aux modules and filters and starts a fresh log, and
// then list(). Listed modules and notes both follow the order of the project's lines, and the
// current directory must come out unchanged where a test moves it.
const std::string kForm = joined({"VERSION 5.00", "Begin VB.Form frmMain", "End"});
const std::string kMdiForm = joined({"VERSION 5.00", "Begin VB.MDIForm mdiMain", "End"});
const std::string kOldForm = joined({"VERSION 2.00", "Begin Form Form1", "End"});
const std::string kClass = joined({"VERSION 1.0 CLASS", "BEGIN", "END"});
const std::string kControl = joined({"VERSION 5.00", "Begin VB.UserControl ctlX", "End"});
const std::string kPage = joined({"VERSION 5.00", "Begin VB.PropertyPage pgX", "End"});
const std::string kStandard = joined({"Attribute VB_Name = \"modMain\"", "Option Explicit"});

// The letter case differs on purpose from the RigErr.bas and RIGERR.BAS written by the tests,
// which must be recognized as aux modules all the same.
const std::string kTemplate = joined({"[AuxModules]", "Module=modRigErr; rigerr.bas"});

class ProjectModules : public EngineFixture {
 protected:
  struct Listing {
    Lines modules;
    // Starts at a value no listing can give, so the 0 expected for an unreadable project must have
    // been set by the call.
    std::int64_t bytes = -1;
    bool oldFormat = false;
  };

  // Works under the template loaded last and adds to the current log, so loadTemplate() has to
  // come first.
  Listing list(const std::string& projectSpec) {
    LineList modules;
    Listing result;
    project_GetModules(projectSpec, modules, result.bytes, result.oldFormat);
    result.modules = modules.toVector();
    return result;
  }
};

TEST_F(ProjectModules, KeyedProjectListsItsModulesAndNotesEverySkipInTableOrder) {
  loadTemplate(kTemplate + joined({"[ModuleFilters]", "Exclude = UserControl"}));
  const std::string app = dir.makeDir("App");
  dir.write("App/frmMain.frm", kForm);
  dir.write("App/MAIN.BAS", kStandard);
  dir.write("Common/RigErr.bas", kStandard);
  // The length is given because a plain literal would end at its first character, the zero byte.
  // The note counts bytes from 1 and therefore reports ASC 0 in byte 1.
  dir.write("App/Binary.bas", std::string("\0\1\2 binary", 10));
  dir.write("App/ctlX.ctl", kControl);
  const std::string readOnly = dir.write("App/ReadOnly.cls", kClass);
  ::chmod(readOnly.c_str(), 0444);
  // Reference, Object, Type and Startup lines yield neither a module nor a note. The lower-case
  // key and the blanks around the modMain line must not keep it from being listed.
  const std::string project = dir.write(
      "App/Proj.vbp",
      joined({"Type=Exe",
              "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#STDOLE2.TLB#OLE",
              "Object={F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0; COMDLG32.OCX",
              "Form=frmMain.frm", "  module=modMain; MAIN.BAS  ", "Module=modOld; OLD.BAS",
              "Module=modRigErr; ..\\Common\\RigErr.bas", "Class=clsRO; ReadOnly.cls",
              "Module=modBin; Binary.bas", "UserControl=ctlX.ctl", "Startup=\"frmMain\""}));
  // With the current directory elsewhere, the relative names can be found only if they are taken
  // from the project's directory.
  ScopedCurrentDir elsewhere(dir.makeDir("Elsewhere"));

  const Listing listing = list(project);

  EXPECT_FALSE(listing.oldFormat);
  EXPECT_EQ(listing.modules, (Lines{app + "/frmMain.frm", app + "/MAIN.BAS"}));
  // Skipped modules do not count towards the bytes, only the two that are listed.
  EXPECT_EQ(listing.bytes, static_cast<std::int64_t>(kForm.size() + kStandard.size()));
  EXPECT_EQ(logLines(), (Lines{infoLine("Begin Module List: " + project),
                               noteLine("Skipped non-existent module: " + app + "/OLD.BAS"),
                               noteLine("Skipped aux module: " + dir.file("Common/RigErr.bas")),
                               noteLine("Skipped read-only module: " + app + "/ReadOnly.cls"),
                               noteLine("Skipped non-text module: " + app +
                                        "/Binary.bas - Found a non-standard text character "
                                        "(ASC 0) in byte 1"),
                               noteLine("Skipped filtered module: " + app + "/ctlX.ctl"),
                               infoLine("End Module List")}));
  EXPECT_FALSE(log_tfErrorRaised());
  EXPECT_EQ(platform::currentDirectory(), dir.file("Elsewhere"));
}

TEST_F(ProjectModules, OldFormProjectTestsForTextAndPassesSettingsOver) {
  loadTemplate(kTemplate + joined({"[ModuleFilters]", "Exclude = Form"}));
  const std::string app = dir.makeDir("App");
  dir.write("App/GLOBAL.BAS", kStandard);
  // This file has zero bytes but is noted as an aux module, so that test comes before the one for
  // text.
  dir.write("App/THREED.VBX", std::string("MZ\0\0", 4));
  dir.write("App/grid.ocx", "x");
  // Both aux and read-only: the note names the aux reason, which shows that it is tested first.
  const std::string auxReadOnly = dir.write("App/RIGERR.BAS", kStandard);
  ::chmod(auxReadOnly.c_str(), 0444);
  const std::string readOnly = dir.write("App/Locked.bas", kStandard);
  ::chmod(readOnly.c_str(), 0444);
  // "Attribute VB_" fills 13 bytes, so the zero is byte 14 of 18, the position the note reports.
  dir.write("App/Binary.bas", std::string("Attribute VB_\0Name", 18));
  dir.write("App/Empty.bas", "");
  // Blanks alone are refused too. No single byte is at fault, and the note gives 0 for both the
  // character and the position.
  dir.write("App/Blanks.bas", " \t\r\n  ");
  dir.write("App/MAIN.FRM", kOldForm);
  // The older format has bare file names without keys. The empty line and the two ProjWin settings
  // leave no note.
  const std::string project = dir.write(
      "App/PROJ.MAK", joined({"MAIN.FRM", "GLOBAL.BAS", "OLD.BAS", "THREED.VBX", "GRID.OCX", "",
                              "RIGERR.BAS", "LOCKED.BAS", "BINARY.BAS", "EMPTY.BAS", "BLANKS.BAS",
                              "ProjWinSize=152,402,248,215", "ProjWinShow=2"}));

  const Listing listing = list(project);

  EXPECT_TRUE(listing.oldFormat);
  EXPECT_EQ(listing.modules, Lines{app + "/GLOBAL.BAS"});
  EXPECT_EQ(listing.bytes, static_cast<std::int64_t>(kStandard.size()));
  // Files that exist are noted with the spelling on disk, such as grid.ocx for GRID.OCX, while the
  // missing OLD.BAS keeps the project's spelling.
  EXPECT_EQ(
      noteLines(),
      (Lines{noteLine("Skipped filtered module: " + app + "/MAIN.FRM"),
             noteLine("Skipped non-existent module: " + app + "/OLD.BAS"),
             noteLine("Skipped aux module: " + app + "/THREED.VBX"),
             noteLine("Skipped aux module: " + app + "/grid.ocx"),
             noteLine("Skipped aux module: " + app + "/RIGERR.BAS"),
             noteLine("Skipped read-only module: " + app + "/Locked.bas"),
             noteLine("Skipped non-text module: " + app +
                      "/Binary.bas - Found a non-standard text character (ASC 0) in byte 14"),
             noteLine("Skipped non-text module: " + app + "/Empty.bas - "),
             noteLine("Skipped non-text module: " + app +
                      "/Blanks.bas - Found a non-standard text character (ASC 0) in byte 0")}));
  EXPECT_FALSE(log_tfErrorRaised());
}

TEST_F(ProjectModules, TheTextTestLooksAtTheFirst300BytesOnly) {
  loadTemplate(kTemplate);
  const std::string app = dir.makeDir("App");
  // The zero is byte 301, just past the part that is tested, so the module is listed.
  dir.write("App/LATE.BAS", std::string(300, 'x') + std::string("\0", 1));
  dir.write("App/FIRST.BAS", std::string("\x01", 1) + "text");
  // Bytes from 0x7F upwards count as text, so accented letters do not shut a module out.
  dir.write("App/HIGH.BAS", "caf\xE9\x7F\x80");
  const std::string project =
      dir.write("App/PROJ.MAK", joined({"LATE.BAS", "FIRST.BAS", "HIGH.BAS"}));

  EXPECT_EQ(list(project).modules, (Lines{app + "/LATE.BAS", app + "/HIGH.BAS"}));
  EXPECT_EQ(noteLines(), Lines{noteLine("Skipped non-text module: " + app +
                                        "/FIRST.BAS - Found a non-standard text character "
                                        "(ASC 1) in byte 1")});
}

TEST_F(ProjectModules, FiltersByModuleTypeAndFileNamePattern) {
  dir.write("App/main.frm", kForm);
  dir.write("App/mdi.frm", kMdiForm);
  dir.write("App/old.frm", kOldForm);
  // The Begin line starts at byte 303, too late to be seen: this file counts as a standard module
  // despite its extension.
  dir.write("App/late.frm", std::string(300, '\'') + "\r\nBegin VB.Form late\r\n");
  // The type is recognized in any letter case, so "Exclude = Form" removes this file as well.
  dir.write("App/lower.frm", "begin vb.form lower\r\n");
  dir.write("App/cls1.cls", kClass);
  dir.write("App/ctl.ctl", kControl);
  dir.write("App/page.pag", kPage);
  dir.write("App/modA.bas", kStandard);
  dir.write("App/MODB.BAS", kStandard);
  dir.write("App/mod7.bas", kStandard);
  dir.write("App/util.bas", kStandard);
  const std::string project = dir.write(
      "App/Proj.vbp", joined({"Form=main.frm", "Form=mdi.frm", "Form=old.frm", "Form=late.frm",
                              "Form=lower.frm", "Class=C; cls1.cls", "UserControl=ctl.ctl",
                              "PropertyPage=page.pag", "Module=A; modA.bas", "Module=B; MODB.BAS",
                              "Module=S; mod7.bas", "Module=U; util.bas"}));
  // Include filters add up, and an exclude wins over them. With "[a-m]*.frm" included, main, mdi,
  // late and lower remain; excluding "[!l]*" then drops main and mdi. '#' stands for one digit,
  // which takes out mod7.bas but not modA.bas, and each '?' for exactly one character, so five of
  // them miss the four-letter names.
  const struct {
    Lines filters;
    Lines listed;
  } cases[] = {
      {{"Exclude = Form"},
       {"late.frm", "cls1.cls", "ctl.ctl", "page.pag", "modA.bas", "MODB.BAS", "mod7.bas",
        "util.bas"}},
      {{"Include = mod*.bas"}, {"modA.bas", "MODB.BAS", "mod7.bas"}},
      {{"Include = class"}, {"cls1.cls"}},
      {{"Include = UserControl", "Include = PropertyPage", "Include = standard"},
       {"late.frm", "ctl.ctl", "page.pag", "modA.bas", "MODB.BAS", "mod7.bas", "util.bas"}},
      {{"Exclude = mod#.bas", "Include = mod*"}, {"modA.bas", "MODB.BAS"}},
      {{"Include = [a-m]*.frm", "Exclude = [!l]*"}, {"late.frm", "lower.frm"}},
      {{"Include = ?????.bas"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filters.front());
    std::string rig = "[ModuleFilters]\r\n";
    for (const std::string& filter : c.filters) rig += filter + "\r\n";
    // Loading anew for each case replaces the filters of the case before and clears any log lines
    // it left.
    loadTemplate(rig);
    Lines expected;
    for (const std::string& name : c.listed) expected.push_back(dir.file("App/" + name));
    EXPECT_EQ(list(project).modules, expected);
    EXPECT_FALSE(log_tfErrorRaised());
  }
}

TEST_F(ProjectModules, RelativeSpecsAreTakenFromTheProjectDirectoryInAnyLetterCase) {
  loadTemplate(kTemplate);
  dir.write("app/shared/Util.bas", kStandard);
  dir.write("app/src/Forms/Main.frm", kForm);
  dir.write("app/src/Sub/deep/Mod.bas", kStandard);
  // Covers parent and current directory prefixes, mixed separators and an absolute path, each with
  // letter case that differs from the disk.
  const std::string project = dir.write(
      "app/src/Proj.vbp", joined({"Module=modUtil; ..\\SHARED\\UTIL.BAS", "Form=forms\\MAIN.FRM",
                                  "Module=modDeep; .\\sub/DEEP\\mod.BAS",
                                  "Module=modAbs; " + dir.file("app/shared/util.bas"),
                                  "Module=modGone; ..\\Missing\\Gone.BAS"}));
  ScopedCurrentDir elsewhere(dir.path());

  // Util.bas appears twice because two lines name it; duplicates are not merged.
  EXPECT_EQ(list(project).modules,
            (Lines{dir.file("app/shared/Util.bas"), dir.file("app/src/Forms/Main.frm"),
                   dir.file("app/src/Sub/deep/Mod.bas"), dir.file("app/shared/Util.bas")}));
  EXPECT_EQ(noteLines(),
            Lines{noteLine("Skipped non-existent module: " + dir.file("app/Missing/Gone.BAS"))});
  EXPECT_EQ(platform::currentDirectory(), dir.path());
}

TEST_F(ProjectModules, AnUnreadableProjectIsAnErrorAndListsNothing) {
  loadTemplate(kTemplate);
  ScopedCurrentDir elsewhere(dir.path());
  const std::string project = dir.file("App/Missing.vbp");

  const Listing listing = list(project);

  EXPECT_TRUE(listing.modules.empty());
  EXPECT_EQ(listing.bytes, 0);
  EXPECT_TRUE(log_tfErrorRaised());
  // The listing breaks off at the error, so no "End Module List" line follows.
  EXPECT_EQ(logLines(), (Lines{infoLine("Begin Module List: " + project),
                               errorLine("Error: File not found (53)")}));
  EXPECT_EQ(platform::currentDirectory(), dir.path());
}

TEST_F(ProjectModules, AMalformedFilterIsAnErrorAfterTheListIsComplete) {
  // The bracket is never closed. loadTemplate() asserts that loading raises no error, so the bad
  // pattern shows up only when the modules are listed.
  loadTemplate("[ModuleFilters]\r\nExclude = [z-\r\n");
  dir.write("App/modA.bas", kStandard);
  const std::string project = dir.write("App/Proj.vbp", joined({"Module=A; modA.bas"}));

  const Listing listing = list(project);

  // The module is listed although the error is raised, so a caller has to check the error flag and
  // not just whether the list is empty.
  EXPECT_EQ(listing.modules, Lines{dir.file("App/modA.bas")});
  EXPECT_TRUE(log_tfErrorRaised());
  EXPECT_EQ(logLines().back(), infoLine("End Module List"));
}

}  // namespace
