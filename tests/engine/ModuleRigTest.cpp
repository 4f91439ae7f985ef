// Rewriting a module file: the kept backup copy, the line end the module uses, the
// atomic replacement, and a module left alone when its text does not change.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/EngineTestSupport.h"
#include "engine/modRigModule.h"
#include "platform/AtomicFile.h"

namespace {

using namespace enginetest;

const std::string kTemplate =
    joined({"[ProcBegin_Block]", "On Error GoTo ErrTrap", "[ProcEnd_Block]", "Exit %ProcType%",
            "ErrTrap:", "Resume Next"});

const Lines kModuleLines = {"Attribute VB_Name = \"modMain\"",
                            "Option Explicit",
                            "",
                            "Public Sub Main()",
                            "    Dim x As Long",
                            "End Sub",
                            "",
                            "Private Function Twice(ByVal n As Long, _",
                            "        ByVal m As Long) As Long",
                            "    Twice = n * 2",
                            "End Function"};

std::string moduleText(const std::string& lineEnd) {
  std::string text;
  for (const std::string& line : kModuleLines) text += line + lineEnd;
  return text;
}

class ModuleRig : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    loadTemplate(kTemplate);
  }

  // What the stream rigging makes of the text (its log goes to a scratch log).
  std::string streamRigged(const std::string& text, std::int16_t mode, const std::string& lineEnd) {
    log_InitJob(scratch.file("expect.log"));
    std::istringstream in(text);
    std::ostringstream out;
    EXPECT_TRUE(module_RigStream(in, out, mode, "Main.bas", lineEnd));
    startLog();
    return out.str();
  }

  std::string rig(std::int16_t mode, const std::string& text, const std::string& backup = {}) {
    module = dir.write("App/Main.bas", text);
    startLog();
    module_Rig(mode, module, backup);
    return dir.read("App/Main.bas");
  }

  // Every write of the run fails in turn: the module's, the backup's and the log's.
  void expectFailedWritesLeaveModuleAndBackupComplete(int nWrites);

  std::string module;
};

TEST_F(ModuleRig, ApplyRewritesTheModuleAndKeepsTheBackupBesideIt) {
  const std::string text = moduleText("\r\n");
  const std::string expected = streamRigged(text, kApply, "\r\n");
  ASSERT_NE(expected, text);

  EXPECT_EQ(rig(kApply, text, "ZINTHBKA"), expected);

  EXPECT_EQ(dir.read("App/ZINTHBKA/Main.bas"), text);
  EXPECT_EQ(dir.names("App"), (Lines{"Main.bas", "ZINTHBKA"}));
  EXPECT_EQ(dir.names("App/ZINTHBKA"), Lines{"Main.bas"});
  EXPECT_TRUE(tmp.names().empty());
  const Lines log = logLines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), infoLine("Begin Module: Main.bas"));
  EXPECT_EQ(log.back(), infoLine("End Module"));
  EXPECT_FALSE(log_tfErrorRaised());
}

TEST_F(ModuleRig, WithoutABackupNoCopyIsLeftAnywhere) {
  const std::string text = moduleText("\r\n");
  EXPECT_EQ(rig(kApply, text), streamRigged(text, kApply, "\r\n"));
  EXPECT_EQ(dir.names("App"), Lines{"Main.bas"});
  EXPECT_TRUE(tmp.names().empty());
}

TEST_F(ModuleRig, TheModuleKeepsItsLineEnd) {
  for (const std::string lineEnd : {"\n", "\r"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CR");
    const std::string text = moduleText(lineEnd);
    const std::string rigged = rig(kApply, text);
    EXPECT_EQ(rigged, streamRigged(text, kApply, lineEnd));
    EXPECT_EQ(rigged.find(lineEnd == "\n" ? '\r' : '\n'), std::string::npos);
  }
}

// A module of several hundred kilobytes reaches the file in many pieces, whole and in order.
TEST_F(ModuleRig, ALargeModuleComesOutWhole) {
  std::string text = moduleText("\r\n");
  for (int i = 0; i < 3000; ++i) {
    text += "Public Function F" + std::to_string(i) + "(ByVal n As Long) As Long\r\n" + "    F" +
            std::to_string(i) + " = n + " + std::to_string(i) + "\r\nEnd Function\r\n";
  }
  const std::string rigged = rig(kApply, text);
  ASSERT_GT(rigged.size(), std::size_t{300000});
  EXPECT_EQ(rigged, streamRigged(text, kApply, "\r\n"));
}

// Nothing to keep a copy of: a run that changes nothing leaves no backup behind.
TEST_F(ModuleRig, AnUnchangedModuleIsNeitherRewrittenNorBackedUp) {
  const std::string text = moduleText("\r\n");
  module = dir.write("App/Main.bas", text);
  ageFile(module);
  const FileStamp before = stampOf(module);

  module_Rig(kRemove, module, "ZINTHBKR");

  EXPECT_EQ(dir.read("App/Main.bas"), text);
  EXPECT_EQ(stampOf(module), before);
  EXPECT_FALSE(std::filesystem::exists(dir.file("App/ZINTHBKR")));
  EXPECT_EQ(logLines().back(), infoLine("End Module"));
  EXPECT_FALSE(log_tfErrorRaised());
}

TEST_F(ModuleRig, ALastLineWithoutALineEndGetsOne) {
  const std::string text = "Option Explicit\n\nSub Main()\nEnd Sub";
  EXPECT_EQ(rig(kRemove, text), text + "\n");
}

TEST_F(ModuleRig, AMissingModuleIsAnError) {
  module = dir.file("App/Gone.bas");
  module_Rig(kApply, module, {});
  EXPECT_TRUE(log_tfErrorRaised());
  EXPECT_EQ(logLines(),
            (Lines{infoLine("Begin Module: Gone.bas"), errorLine("Error: File not found (53)")}));
}

// Every write of the run fails in turn: the module's, the backup's and the log's. The copy an
// earlier run left is never touched; this run's copy goes beside it.
// Both ways of keeping the copy: the module itself under a second name, and (where the file system
// has no such links) a copy written from the text read.
TEST_F(ModuleRig, AFailedWriteAnywhereLeavesTheModuleAndItsBackupComplete) {
  for (const bool tfLinks : {true, false}) {
    SCOPED_TRACE(tfLinks ? "linked" : "copied");
    platform::testing::refuseLinks(!tfLinks);
    // The module's own write fails, and without links the backup copy's too.
    expectFailedWritesLeaveModuleAndBackupComplete(tfLinks ? 1 : 2);
    platform::testing::refuseLinks(false);
  }
}

// A module with a second name elsewhere gets a copy of its own: a change through that name must
// not reach the backup.
TEST_F(ModuleRig, TheBackupIsTheOldFileItselfOrAnExactCopyWithItsMode) {
  const std::string text = moduleText("\r\n") + "' \xe9\xe8 \x80\r\n";
  for (const int nCase : {0, 1, 2}) {
    const bool tfLinks = nCase == 0;
    SCOPED_TRACE(nCase == 0 ? "linked" : nCase == 1 ? "no links here" : "a second name");
    std::filesystem::remove_all(dir.file("App"));
    std::filesystem::remove(dir.file("Other.bas"));
    module = dir.write("App/Main.bas", text);
    std::filesystem::permissions(module, std::filesystem::perms(0640));
    if (nCase == 2) std::filesystem::create_hard_link(module, dir.file("Other.bas"));
    const FileStamp old = stampOf(module);
    platform::testing::refuseLinks(nCase == 1);
    startLog();
    EXPECT_TRUE(module_Rig(kApply, module, "ZINTHBKA"));
    platform::testing::refuseLinks(false);

    const std::string backup = dir.file("App/ZINTHBKA/Main.bas");
    EXPECT_EQ(dir.read("App/ZINTHBKA/Main.bas"), text);
    EXPECT_EQ(std::filesystem::status(backup).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::filesystem::status(module).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(dir.read("App/Main.bas"), streamRigged(text, kApply, "\r\n"));
    EXPECT_EQ(std::filesystem::hard_link_count(backup), 1u);
    EXPECT_EQ(std::filesystem::hard_link_count(module), 1u);
    EXPECT_EQ(stampOf(backup) == old, tfLinks);  // no bytes written again
    EXPECT_FALSE(log_tfErrorRaised());
  }
}

void ModuleRig::expectFailedWritesLeaveModuleAndBackupComplete(int nWrites) {
  const std::string text = moduleText("\r\n");
  const std::string earlier = "earlier copy\r\n";
  const std::string rigged = streamRigged(text, kApply, "\r\n");
  int diskFullRuns = 0;
  bool finished = false;
  for (int n = 1; n <= 1000 && !finished; ++n) {
    SCOPED_TRACE(n);
    std::filesystem::remove_all(dir.file("App/ZINTHBKA.1"));
    dir.write("App/ZINTHBKA/Main.bas", earlier);
    module = dir.write("App/Main.bas", text);
    startLog();
    platform::testing::failNthWrite(n);
    module_Rig(kApply, module, "ZINTHBKA");
    platform::testing::failNthWrite(0);

    const std::string after = dir.read("App/Main.bas");
    EXPECT_EQ(dir.read("App/ZINTHBKA/Main.bas"), earlier);
    const bool tfCopied = std::filesystem::exists(dir.file("App/ZINTHBKA.1/Main.bas"));
    if (tfCopied) {
      EXPECT_EQ(dir.read("App/ZINTHBKA.1/Main.bas"), text);
    }
    EXPECT_TRUE(after == text || tfCopied);
    EXPECT_TRUE(tempFilesIn("App").empty());
    EXPECT_TRUE(tempFilesIn("App/ZINTHBKA").empty());
    EXPECT_TRUE(tempFilesIn("App/ZINTHBKA.1").empty());
    if (scratch.read("rig.log").find(errorLine("Error: Disk full (61)")) != std::string::npos) {
      ++diskFullRuns;
      EXPECT_EQ(after, text);
      EXPECT_TRUE(log_tfErrorRaised());
    } else if (!log_tfHalted()) {  // a failed log line halts the run instead
      EXPECT_EQ(after, rigged);
      finished = true;
    }
  }
  EXPECT_TRUE(finished);
  // The module goes out in large pieces: each of the writes failed once.
  EXPECT_GE(diskFullRuns, nWrites);
}

}  // namespace
