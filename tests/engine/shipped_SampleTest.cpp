// End to end: the real zinthwiz, run without a display as a user runs it, rigs a scratch
// copy of samples/tally with each shipped template (Apply, Apply again, Remove, Merge),
// from the command line and through the shipped jobs, and an installed copy of the
// program finds its files beside itself. The project files and logs a run leaves are
// compared byte for byte with tests/golden-shipped/ (see shipped_SampleSupport.h for
// what is made constant). ZINTH_UPDATE_GOLDEN=1 writes them instead; read every changed
// line before checking them in.
//
//   tests/golden-shipped/<template>/<apply|remove|merge>/   project, modules, logs, console
//   tests/golden-shipped/mak/                                the old-form project
//   tests/golden-shipped/jobs/<job>/                         job runs

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/shipped_SampleSupport.h"

namespace {

namespace fs = std::filesystem;
using shipped::kGolden;
using shipped::kModules;
using shipped::kSource;
using shipped::readBytes;

class SampleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kSource / "samples" / "tally", dir_.file("tally"));
    dir_.write("zinth.ini", "[Setup]\r\nJobLogFileSpec=" + dir_.file("joblog.txt") + "\r\n");
  }

  [[nodiscard]] std::string project(const std::string& name = "Tally.vbp") const {
    return dir_.file("tally/" + name);
  }
  [[nodiscard]] static std::string templ(const std::string& name) {
    return (kSource / "templates" / (name + ".rig")).string();
  }

  // Runs zinthwiz without a display and with the test's settings file, after deleting
  // the step log, so that the step log holds this run only. The exit status comes back.
  int run(const std::string& args, const std::string& program = ZINTHWIZ_PATH,
          const std::string& settings = " /INI zinth.ini", const std::string& env = "") {
    fs::remove(dir_.file("tally/zinth_steplog.txt"));
    const std::string command = "cd '" + dir_.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                env + " '" + program + "' " + args + settings +
                                " >console.txt 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  [[nodiscard]] std::string normalized(const std::string& text) const {
    return shipped::normalized(text, dir_.path());
  }

  // The project file and the modules as the last run left them.
  [[nodiscard]] std::vector<std::string> files(const std::string& projectName = "Tally.vbp") const {
    std::vector<std::string> result{normalized(dir_.read("tally/" + projectName))};
    for (const char* module : kModules) result.push_back(dir_.read(std::string("tally/") + module));
    return result;
  }

  // The same files from the checked output.
  [[nodiscard]] static std::vector<std::string> goldenFiles(const std::string& golden) {
    std::vector<std::string> result{readBytes(kGolden / golden / "Tally.vbp")};
    for (const char* module : kModules) result.push_back(readBytes(kGolden / golden / module));
    return result;
  }

  void checkFiles(const std::string& golden, const std::string& projectName = "Tally.vbp") {
    shipped::check(golden + "/" + projectName, normalized(dir_.read("tally/" + projectName)));
    for (const char* module : kModules) {
      shipped::check(golden + "/" + module, dir_.read(std::string("tally/") + module));
    }
  }

  void checkLogs(const std::string& golden) {
    shipped::check(golden + "/steplog.txt", normalized(dir_.read("tally/zinth_steplog.txt")));
    shipped::check(golden + "/joblog.txt", normalized(dir_.read("joblog.txt")));
    shipped::check(golden + "/console.txt", normalized(dir_.read("console.txt")));
  }

  // The backup directory holds exactly these files, as given.
  void expectBackups(const std::string& backupDir, const std::vector<std::string>& expected) {
    std::vector<std::string> backups{normalized(dir_.read("tally/" + backupDir + "/Tally.vbp"))};
    for (const char* module : kModules)
      backups.push_back(dir_.read("tally/" + backupDir + "/" + module));
    EXPECT_TRUE(backups == expected) << backupDir << " does not hold the files as they were";
    EXPECT_EQ(dir_.names("tally/" + backupDir).size(), 5u);
  }

  [[nodiscard]] std::string console() const { return dir_.read("console.txt"); }

  TempDir dir_;
};

class ShippedTemplateRun : public SampleRun, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedTemplateRun, ApplyApplyRemoveMergeGiveTheCheckedFiles) {
  const std::string t = GetParam();
  const std::vector<std::string> original = files();

  ASSERT_EQ(run(project() + " /APPLY " + templ(t)), 0) << console();
  checkFiles(t + "/apply");
  checkLogs(t + "/apply");
  expectBackups("ZINTHBKA", original);
  const std::vector<std::string> applied = files();

  ASSERT_EQ(run(project() + " /APPLY " + templ(t)), 0) << console();
  EXPECT_TRUE(files() == applied) << "Apply twice differs from Apply once";

  ASSERT_EQ(run(project() + " /REMOVE " + templ(t)), 0) << console();
  checkFiles(t + "/remove");
  checkLogs(t + "/remove");
  expectBackups("ZINTHBKR", applied);
  EXPECT_EQ(files()[0], original[0]) << "Remove does not give the project file back";

  ASSERT_EQ(run(project() + " /APPLY " + templ(t)), 0) << console();
  EXPECT_TRUE(files() == applied) << "Apply after Remove differs from Apply";

  ASSERT_EQ(run(project() + " /MERGE " + templ(t)), 0) << console();
  checkFiles(t + "/merge");
  checkLogs(t + "/merge");
  const std::vector<std::string> merged = files();
  ASSERT_EQ(run(project() + " /REMOVE " + templ(t)), 0) << console();
  const std::vector<std::string> afterRemove = files();
  EXPECT_TRUE(std::equal(merged.begin() + 1, merged.end(), afterRemove.begin() + 1))
      << "Remove found blocks in merged modules";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedTemplateRun, ::testing::Values("errtrap", "trace"));

TEST_F(SampleRun, TheOldFormProjectIsRiggedLikeTheKeyedOne) {
  const std::string original = dir_.read("tally/Tally.mak");
  ASSERT_EQ(run(project("Tally.mak") + " /APPLY " + templ("errtrap")), 0) << console();
  shipped::check("mak/Tally.mak", normalized(dir_.read("tally/Tally.mak")));
  shipped::check("mak/steplog.txt", normalized(dir_.read("tally/zinth_steplog.txt")));
  const std::vector<std::string> applied = files("Tally.mak");
  const std::vector<std::string> expected = goldenFiles("errtrap/apply");
  EXPECT_TRUE(std::equal(applied.begin() + 1, applied.end(), expected.begin() + 1))
      << "the modules differ from those of the keyed project";

  ASSERT_EQ(run(project("Tally.mak") + " /REMOVE " + templ("errtrap")), 0) << console();
  EXPECT_EQ(dir_.read("tally/Tally.mak"), original);
}

// The shipped jobs ask for their project; without a window nobody can answer, so a batch
// run uses a copy whose Project line names the project in front of "/PROMPT", as the job
// files and the user guide say. The copies lie in an installed program directory, so the
// templates are found relative to the jobs as they are shipped.
TEST_F(SampleRun, TheShippedJobsRunAsTheUserGuideDescribes) {
  const fs::path programDir = dir_.file(".local/lib/zinth");
  fs::create_directories(programDir);
  fs::copy(kSource / "templates", programDir / "templates", fs::copy_options::recursive);
  fs::copy(kSource / "jobs", programDir / "jobs", fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(programDir / "jobs")) {
    const std::string text = readBytes(entry.path());
    std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << std::regex_replace(
        text, std::regex("Project = /PROMPT"), "Project = " + project() + " /PROMPT");
  }
  const auto job = [&](const std::string& name) {
    return (programDir / "jobs" / (name + ".rij")).string();
  };

  ASSERT_EQ(run(job("errtrap-apply")), 0) << console();
  EXPECT_TRUE(files() == goldenFiles("errtrap/apply"));
  ASSERT_EQ(run(job("errtrap-upgrade")), 0) << console();
  EXPECT_TRUE(files() == goldenFiles("errtrap/apply"));
  checkLogs("jobs/upgrade");
  ASSERT_EQ(run(job("errtrap-remove")), 0) << console();
  EXPECT_TRUE(files() == goldenFiles("errtrap/remove"));
  ASSERT_EQ(run(job("errtrap-apply")), 0) << console();
  ASSERT_EQ(run(job("errtrap-merge")), 0) << console();
  EXPECT_TRUE(files() == goldenFiles("errtrap/merge"));
  ASSERT_EQ(run(job("trace-apply")), 0) << console();
  ASSERT_EQ(run(job("trace-remove")), 0) << console();
  EXPECT_TRUE(files() == goldenFiles("errtrap/merge")) << "tracing left something behind";

  // The job as shipped, run without a window: the prompt is answered Cancel, the step has
  // no project and the job halts.
  EXPECT_EQ(run((kSource / "jobs" / "errtrap-apply.rij").string()), 2);
  shipped::check("jobs/prompt/joblog.txt", normalized(dir_.read("joblog.txt")));
  shipped::check("jobs/prompt/console.txt", normalized(console()));
}

// The command-line examples of the documentation: the syntax help, a line that is not
// understood, and a run whose template is missing (the job runs to its end, the step
// fails, the exit status says so).
TEST_F(SampleRun, TheCommandLineBehavesAsDocumented) {
  EXPECT_EQ(run("/?", ZINTHWIZ_PATH, ""), 0);
  shipped::check("cli/help/console.txt", console());
  EXPECT_EQ(run(project() + " /APPLY"), 64);

  EXPECT_EQ(run(project() + " /APPLY nothere.rig"), 1);
  shipped::check("cli/missing-template/console.txt", normalized(console()));
  shipped::check("cli/missing-template/joblog.txt", normalized(dir_.read("joblog.txt")));
  shipped::check("cli/missing-template/steplog.txt",
                 normalized(dir_.read("tally/zinth_steplog.txt")));
  EXPECT_EQ(dir_.read("tally/Tally.vbp"), readBytes(kSource / "samples" / "tally" / "Tally.vbp"));
}

// The value of a CMAKE_COMMAND entry in the build directory's cache, or empty.
std::string cmakeOfBuild(const fs::path& buildDir) {
  std::ifstream cache(buildDir / "CMakeCache.txt");
  for (std::string line; std::getline(cache, line);) {
    if (line.rfind("CMAKE_COMMAND:INTERNAL=", 0) == 0) return line.substr(line.find('=') + 1);
  }
  return {};
}

// cmake --install puts the shipped files, and only those, into one program directory; the
// program, started through its link in bin/ from another directory, reads its settings
// and writes its job log there, and the templates work from there. Made read-only, as a
// system-wide install is for its users, it gives each user settings and logs of their
// own, and a gallery job takes its project from /PROJECT.
TEST_F(SampleRun, AnInstalledProgramFindsItsFilesBesideItself) {
  const fs::path buildDir = fs::path(ZINTHWIZ_PATH).parent_path();
  const std::string cmake = cmakeOfBuild(buildDir);
  if (cmake.empty()) GTEST_SKIP() << "no CMake cache beside " << ZINTHWIZ_PATH;
  const std::string prefix = dir_.file("prefix");
  const std::string command = "'" + cmake + "' --install '" + buildDir.string() + "' --prefix '" +
                              prefix + "' >" + dir_.file("install.txt") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << dir_.read("install.txt");

  const fs::path programDir = fs::path(prefix) / "lib" / "zinth";
  std::vector<std::string> installed;
  for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
    if (!entry.is_directory())
      installed.push_back(entry.path().lexically_relative(prefix).string());
  }
  std::sort(installed.begin(), installed.end());
  std::vector<std::string> expected = {"bin/zinthwiz",
                                       "lib/zinth/ZINTH.HLP",
                                       "lib/zinth/ZINTH.INI",
                                       "lib/zinth/docs/README.md",
                                       "lib/zinth/docs/command-line-and-logs.md",
                                       "lib/zinth/docs/jobs-and-settings.md",
                                       "lib/zinth/docs/template-reference.md",
                                       "lib/zinth/docs/user-guide.md",
                                       "lib/zinth/zinthwiz",
                                       "share/man/man1/zinthwiz.1"};
  for (const char* job : {"errtrap-apply", "errtrap-merge", "errtrap-remove", "errtrap-upgrade",
                          "trace-apply", "trace-remove"}) {
    expected.push_back(std::string("lib/zinth/jobs/") + job + ".rij");
  }
  for (const char* file : {"Tally.mak", "Tally.vbp", "clsLedger.cls", "ctlGauge.ctl",
                           "frmTally.frm", "modTally.bas"}) {
    expected.push_back(std::string("lib/zinth/samples/tally/") + file);
  }
  for (const char* file :
       {"errtrap.rig", "errtrap/ZinthErr.bas", "trace.rig", "trace/ZinthTrace.bas"}) {
    expected.push_back(std::string("lib/zinth/templates/") + file);
  }
  // A build with windows has the card program and the wizard's windows module.
  if (fs::exists(fs::path(prefix) / "bin" / "zinthcard")) {
    for (const char* file : {"bin/zinthcard", "lib/zinth/zinthcard", "share/man/man1/zinthcard.1",
                             "lib/zinth/zinthwiz-windows.so"}) {
      expected.push_back(file);
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(installed, expected);
  EXPECT_EQ(readBytes(programDir / "ZINTH.INI"), readBytes(kSource / "ZINTH.INI"));
  ASSERT_TRUE(fs::is_symlink(fs::path(prefix) / "bin" / "zinthwiz"));

  // As a package builds it: everything below the staging directory, nothing beside.
  const std::string staged = "DESTDIR='" + dir_.file("stage") + "' '" + cmake + "' --install '" +
                             buildDir.string() + "' --prefix /usr >" + dir_.file("stage.txt") +
                             " 2>&1";
  ASSERT_EQ(std::system(staged.c_str()), 0) << dir_.read("stage.txt");
  std::vector<std::string> stagedFiles;
  for (const auto& entry : fs::recursive_directory_iterator(dir_.file("stage"))) {
    if (!entry.is_directory()) {
      stagedFiles.push_back(entry.path().lexically_relative(dir_.file("stage/usr")).string());
    }
  }
  std::sort(stagedFiles.begin(), stagedFiles.end());
  EXPECT_EQ(stagedFiles, installed);

  // A project in a folder with blanks.
  fs::rename(dir_.file("tally"), dir_.file("My Projects"));
  fs::create_directory(dir_.file("tally"));
  fs::rename(dir_.file("My Projects"), dir_.file("tally/My Projects"));
  const std::string spaced = dir_.file("tally/My Projects/Tally.vbp");
  const std::string installedTemplate = (programDir / "templates" / "errtrap.rig").string();
  ASSERT_EQ(run("'" + spaced + "' /APPLY " + installedTemplate, prefix + "/bin/zinthwiz", ""), 0)
      << console();
  EXPECT_TRUE(fs::exists(programDir / "ZINTH_JOBLOG.TXT"))
      << "the job log is not beside the program";
  // The project lists its own copy of the runtime module; the program's folder keeps its own.
  EXPECT_NE(dir_.read("tally/My Projects/Tally.vbp").find("Module=modZinthErr; ZinthErr.bas\r\n"),
            std::string::npos);
  EXPECT_EQ(dir_.read("tally/My Projects/ZinthErr.bas"),
            readBytes(programDir / "templates" / "errtrap" / "ZinthErr.bas"));
  EXPECT_EQ(readBytes(programDir / "templates" / "errtrap" / "ZinthErr.bas"),
            readBytes(kSource / "templates" / "errtrap" / "ZinthErr.bas"));

  // Read-only, as for the users of a system-wide install.
  fs::remove(programDir / "ZINTH_JOBLOG.TXT");
  const std::string home = dir_.file("home");
  const std::string env = "HOME='" + home + "' XDG_CONFIG_HOME= XDG_STATE_HOME=";
  fs::permissions(programDir, fs::perms::owner_write, fs::perm_options::remove);
  const int status = run(
      "'" + (programDir / "jobs" / "errtrap-remove.rij").string() + "' /PROJECT '" + spaced + "'",
      prefix + "/bin/zinthwiz", "", env);
  fs::permissions(programDir, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(status, 0) << console();
  EXPECT_EQ(dir_.read("tally/My Projects/frmTally.frm").find("Zinth Begin"), std::string::npos);
  EXPECT_FALSE(fs::exists(programDir / "ZINTH_JOBLOG.TXT"));
  EXPECT_TRUE(fs::exists(home + "/.local/state/zinth/ZINTH_JOBLOG.TXT"));
  EXPECT_NE(dir_.read("home/.config/zinth/ZINTH.INI")
                .find("Default = " + (programDir / "jobs" / "errtrap-apply.rij").string()),
            std::string::npos);
}

}  // namespace
