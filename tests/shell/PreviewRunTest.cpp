// "/DIFF" and "/CHECK" runs of the built program on the shipped sample: the diff rebuilds what a
// real run writes, the project and the logs stay untouched, and /CHECK's exit status tells CI.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/DirListing.h"
#include "platform/FileSystem.h"
#include "shell/BatchRunSupport.h"
#include "shell/modMain.h"

namespace {

using batchtest::Lines;
namespace fs = std::filesystem;

const fs::path kSource = ZINTH_SOURCE_DIR;

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool pritfOwnFile(const fs::path& relative) {
  for (const fs::path& part : relative) {
    std::string name = part.string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "zinth_steplog.txt" || name.rfind("zinthbk", 0) == 0) return true;
  }
  return false;
}

class PreviewRun : public batchtest::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    for (const char* dir : {"real", "prev"}) {
      fs::copy(kSource / "samples/tally", tmp_.file(dir), fs::copy_options::recursive);
    }
    fs::copy(kSource / "templates", tmp_.file("tpl"), fs::copy_options::recursive);
  }
  [[nodiscard]] std::string project(const std::string& dir) const {
    return tmp_.file(dir + "/Tally.vbp");
  }
  [[nodiscard]] std::string tpl() const { return tmp_.file("tpl/errtrap.rig"); }

  [[nodiscard]] std::map<std::string, std::string> listing(const std::string& dir) const {
    return testutil::listing(tmp_.file(dir));
  }
  // The project's own files (no logs or backups), by relative path.
  [[nodiscard]] std::map<std::string, std::string> projectFiles(const std::string& dir) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tmp_.file(dir))) {
      const fs::path relative = fs::relative(entry.path(), tmp_.file(dir));
      if (entry.is_regular_file() && !pritfOwnFile(relative)) {
        files[relative.string()] = readBytes(entry.path());
      }
    }
    return files;
  }
  // Applies the diff in the directory as a user would: patch -p1.
  void patch(const std::string& dir, const std::string& diff) const {
    tmp_.write("the.diff", diff);
    const std::string command = "cd '" + tmp_.file(dir) + "' && patch -s -p1 < '" +
                                tmp_.file("the.diff") + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << diff;
  }
  // Runs the preview in prev and checks that nothing on disk moved, the program's own folder
  // (job log, error log) included.
  batchtest::ProgramRun preview(const std::string& mode, const std::string& sw) {
    const auto projectBefore = listing("prev");
    const auto appBefore = listing("app");
    const batchtest::ProgramRun run = this->run({project("prev"), mode, tpl(), sw});
    EXPECT_EQ(listing("prev"), projectBefore);
    EXPECT_EQ(listing("app"), appBefore);
    EXPECT_TRUE(tempFilesLeft().empty());
    return run;
  }
};

// Apply, Remove, Apply again and Merge: each step's diff, patched into the preview copy, gives
// the files the real run writes, byte for byte.
TEST_F(PreviewRun, DiffPatchedGivesWhatTheRealRunWrites) {
  ASSERT_EQ(run({project("real"), "/APPLY", tpl()}).status, 0);  // a job log exists to keep
  ASSERT_EQ(run({project("real"), "/REMOVE", tpl()}).status, 0);
  for (const std::string mode : {"/APPLY", "/REMOVE", "/APPLY", "/MERGE"}) {
    SCOPED_TRACE(mode);
    const batchtest::ProgramRun diff = preview(mode, "/DIFF");
    EXPECT_EQ(diff.status, 0) << diff.err;
    EXPECT_NE(diff.out.find("+++ b/"), std::string::npos);
    EXPECT_NE(diff.summary.find("Summary:"), std::string::npos);
    ASSERT_EQ(run({project("real"), mode, tpl()}).status, 0);
    patch("prev", diff.out);
    EXPECT_EQ(projectFiles("prev"), projectFiles("real"));
  }
}

// A project that takes a module from a folder beside its own: the paths start at the folder
// that holds both (patch refuses "../"), standard error says so, and patch -p1 there gives
// what the real run writes.
TEST_F(PreviewRun, AModuleBesideTheProjectFolderMovesThePathsBase) {
  for (const char* dir : {"real", "prev"}) {
    const std::string app = std::string(dir) + "/app";
    fs::create_directories(tmp_.file(app));
    fs::create_directories(tmp_.file(std::string(dir) + "/common"));
    for (const char* file : {"Tally.vbp", "frmTally.frm", "clsLedger.cls", "ctlGauge.ctl"}) {
      fs::rename(tmp_.file(std::string(dir) + "/" + file), tmp_.file(app + "/" + file));
    }
    fs::rename(tmp_.file(std::string(dir) + "/modTally.bas"),
               tmp_.file(std::string(dir) + "/common/modTally.bas"));
    std::string vbp = tmp_.read(app + "/Tally.vbp");
    const std::string line = "Module=modTally; modTally.bas";
    vbp.replace(vbp.find(line), line.size(), "Module=modTally; ..\\common\\modTally.bas");
    tmp_.write(app + "/Tally.vbp", vbp);
  }
  const batchtest::ProgramRun diff =
      run({tmp_.file("prev/app/Tally.vbp"), "/APPLY", tpl(), "/DIFF"});
  ASSERT_EQ(diff.status, 0) << diff.err;
  EXPECT_NE(diff.out.find("+++ b/common/modTally.bas"), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("+++ b/app/frmTally.frm"), std::string::npos);
  EXPECT_EQ(diff.out.find("../"), std::string::npos);
  EXPECT_NE(diff.err.find("paths are relative to"), std::string::npos) << diff.err;
  ASSERT_EQ(run({tmp_.file("real/app/Tally.vbp"), "/APPLY", tpl()}).status, 0);
  patch("prev", diff.out);
  EXPECT_EQ(projectFiles("prev"), projectFiles("real"));
}

TEST_F(PreviewRun, CheckTellsWhetherTheProjectIsRigged) {
  const batchtest::ProgramRun unrigged = preview("/APPLY", "/CHECK");
  EXPECT_EQ(unrigged.status, 4);
  EXPECT_NE(unrigged.out.find("Tally.vbp\n"), std::string::npos);
  EXPECT_NE(unrigged.out.find("modTally.bas\n"), std::string::npos);

  ASSERT_EQ(run({project("prev"), "/APPLY", tpl()}).status, 0);
  const batchtest::ProgramRun rigged = preview("/APPLY", "/CHECK");
  EXPECT_EQ(rigged.status, 0) << rigged.out;
  EXPECT_EQ(rigged.out, "");

  tmp_.write("prev/modTally.bas",
             tmp_.read("prev/modTally.bas") + "\r\nPublic Sub Added()\r\n    Beep\r\nEnd Sub\r\n");
  const batchtest::ProgramRun added = preview("/APPLY", "/CHECK");
  EXPECT_EQ(added.status, 4);
  EXPECT_EQ(added.out, "modTally.bas\n");

  const batchtest::ProgramRun missing =
      run({project("prev"), "/APPLY", tmp_.file("tpl/missing.rig"), "/CHECK"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
}

// The summary's figures agree with the files and the step log of the same run.
TEST_F(PreviewRun, SummaryAgreesWithTheRun) {
  const auto before = projectFiles("real");
  const batchtest::ProgramRun apply = run({project("real"), "/APPLY", tpl()});
  ASSERT_EQ(apply.status, 0);
  const auto after = projectFiles("real");
  int nChanged = 0;
  int nModules = 0;
  for (const auto& [name, text] : after) {
    const auto found = before.find(name);
    if (found != before.end() && found->second == text) continue;
    ++nChanged;
    if (found != before.end() && name != "Tally.vbp") ++nModules;  // not the runtime's copy
  }
  int nBackups = 0;
  for (const auto& entry : fs::recursive_directory_iterator(tmp_.file("real"))) {
    if (entry.is_regular_file() &&
        entry.path().parent_path().filename().string().rfind("ZINTHBK", 0) == 0) {
      ++nBackups;
    }
  }
  const std::string stepLog = tmp_.read("real/zinth_steplog.txt");
  ASSERT_FALSE(stepLog.empty());
  const auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t pos = stepLog.find(what); pos != std::string::npos;
         pos = stepLog.find(what, pos + 1)) {
      ++n;
    }
    return n;
  };
  const int nTag = count("Found skip tag: ");
  const int nLineCount = count("Skip triggered: line count");
  const int nTrigger = count("Skip triggered: \"");
  const int nRecoded = count("Recoded in-line If: ") + count("Recoded multi-statement line: ");
  const std::string expected = "Summary:\n  Modules rigged:         " + std::to_string(nModules) +
                               "\n  Procedures rigged:      ";
  ASSERT_EQ(apply.summary.substr(0, expected.size()), expected);
  const auto figure = [&](const std::string& label) {
    const std::size_t pos = apply.summary.find(label);
    return pos == std::string::npos ? -1 : std::atoi(apply.summary.c_str() + pos + label.size());
  };
  EXPECT_GT(figure("Procedures rigged:"), 0);
  EXPECT_EQ(figure("Procedures skipped:"), nTag + nLineCount + nTrigger);
  EXPECT_EQ(figure("skip tag: "), nTag);
  EXPECT_EQ(figure("skip trigger: "), nTrigger);
  EXPECT_EQ(figure("line count: "), nLineCount);
  EXPECT_EQ(figure("In-line exits re-coded:"), nRecoded);
  EXPECT_EQ(figure("Files changed:"), nChanged);
  EXPECT_EQ(figure("Backups written:"), nBackups);
  EXPECT_NE(apply.summary.find("  Seconds:"), std::string::npos);
  // The job log ends with the same figures, as Info lines after its frame.
  const std::string jobLog = tmp_.read("app/ZINTH_JOBLOG.TXT");
  EXPECT_NE(jobLog.find("        Summary:\r\n          Modules rigged:         " +
                        std::to_string(nModules) + "\r\n"),
            std::string::npos);
}

// The wizard's preview: paths relative to the folder given, or to the deepest one that holds
// every changed file; the contents before and after; the disk untouched.
TEST(MainPreview, ShowsPathsRelativeToTheBaseOrTheCommonFolder) {
  const TempDir tmp;
  tmp.write("vb/a.bas", "old\n");
  fs::create_directories(tmp.file("vb/sub"));
  const auto run = [&] {
    platform::replaceFileAtomically(tmp.file("vb/a.bas"), "new\n");
    platform::replaceFileAtomically(tmp.file("vb/sub/b.bas"), "b\n");
    return RigOutcome::Completed;
  };
  const PreviewResult common = main_Preview("", run);
  ASSERT_EQ(common.changes.size(), 2u);
  EXPECT_EQ(common.outcome, RigOutcome::Completed);
  EXPECT_EQ(common.changes[0].sShownPath, "a.bas");
  EXPECT_EQ(common.changes[0].before, std::optional<std::string>("old\n"));
  EXPECT_EQ(common.changes[0].after, "new\n");
  EXPECT_EQ(common.changes[1].sShownPath, "sub/b.bas");
  EXPECT_EQ(common.changes[1].before, std::nullopt);
  const PreviewResult based = main_Preview(tmp.file("vb/sub"), run);
  ASSERT_EQ(based.changes.size(), 2u);
  // A file outside the folder given moves the base up: patch and git refuse "../" paths.
  EXPECT_EQ(fs::path(based.sShownBase), fs::path(tmp.file("vb")));
  EXPECT_EQ(based.changes[0].sShownPath, "a.bas");
  EXPECT_EQ(based.changes[1].sShownPath, "sub/b.bas");
  EXPECT_EQ(tmp.read("vb/a.bas"), "old\n");
  EXPECT_FALSE(fs::exists(tmp.file("vb/sub/b.bas")));
}

}  // namespace
