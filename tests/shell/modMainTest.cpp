#include "shell/modMain.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "log/modRigLog.h"
#include "platform/DeferredSync.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zinth-shell-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class CurrentDirectory {
 public:
  explicit CurrentDirectory(const fs::path& dir) : saved_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~CurrentDirectory() { fs::current_path(saved_); }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  fs::path saved_;
};

// Sets or unsets an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

struct NoDisplay {
  EnvVar display{"DISPLAY", nullptr};
  EnvVar wayland{"WAYLAND_DISPLAY", nullptr};
};

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

CommandLineParms parse(const std::string& line) {
  platform::setCommandLine(line);
  CommandLineParms p;
  priGetCommandLineParms(p.tfShowHelp, p.sJobFileSpec, p.sProjectFileSpec, p.sTemplateFileSpec,
                         p.nRigMode, p.sIniFileSpec);
  return p;
}

class ModMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rigerr_ResetForTesting();
    // Main ends the program through main_End; here the test goes on.
    previousEnd_ =
        main_SetProcessEnd([this](int nExitStatus) { endStatuses_.push_back(nExitStatus); });
  }
  void TearDown() override {
    main_SetProcessEnd(previousEnd_);
    platform::setCommandLine("");
    platform::setApplicationDirectoryForTesting("");
    rigerr::setErrorEventSink({});
    log_ResetForTesting();
    rigerr_ResetForTesting();
  }
  // Full path of a name in the current (temporary) directory, as the parser should give it.
  [[nodiscard]] std::string inCwd(const std::string& name) const {
    return name.empty() ? "" : cwd_ + "/" + name;
  }

  TempDir tmp_;
  CurrentDirectory inTmp_{tmp_.path()};
  std::string cwd_ = fs::current_path().string();
  std::vector<int> endStatuses_;

 private:
  ProcessEndFn previousEnd_;
};

// Accepted command lines: the fields they give. Names are relative to the current
// directory and come back absolute and lower-cased (no such files exist).
TEST_F(ModMainTest, AcceptedCommandLinesGiveTheirFields) {
  struct Row {
    const char* line;
    const char* job;
    const char* project;
    const char* templ;
    std::int16_t mode;
    const char* ini;
  };
  const Row rows[] = {
      {"", "", "", "", 0, ""},
      {"    ", "", "", "", 0, ""},
      {"  Job.RIJ   ", "job.rij", "", "", 0, ""},
      {"sub\\Job.RIJ", "sub/job.rij", "", "", 0, ""},
      {"proj.vbp /apply tmpl.rig", "", "proj.vbp", "tmpl.rig", 1, ""},
      {"/REMOVE Tmpl.rig proj.vbp", "", "proj.vbp", "tmpl.rig", 2, ""},
      {"proj.vbp   /remove   tmpl.rig", "", "proj.vbp", "tmpl.rig", 2, ""},
      {"/mErGe tmpl.rig proj.vbp", "", "proj.vbp", "tmpl.rig", 3, ""},
      // A job file followed by a mode switch is an ad-hoc run of that "project".
      {"job.rij /apply tmpl.rig", "", "job.rij", "tmpl.rig", 1, ""},
      {"/INI other.ini", "", "", "", 0, "other.ini"},
      {"job.rij /ini other.ini", "job.rij", "", "", 0, "other.ini"},
      {"/ini other.ini proj.vbp /merge t.rig", "", "proj.vbp", "t.rig", 3, "other.ini"},
      // The last mode switch wins for mode and template.
      {"proj.vbp /apply a.rig /MERGE b.rig", "", "proj.vbp", "b.rig", 3, ""},
      {"/ini a.ini /ini b.ini", "", "", "", 0, "b.ini"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const CommandLineParms p = parse(row.line);
    EXPECT_FALSE(p.tfShowHelp);
    EXPECT_EQ(p.sJobFileSpec, inCwd(row.job));
    EXPECT_EQ(p.sProjectFileSpec, inCwd(row.project));
    EXPECT_EQ(p.sTemplateFileSpec, inCwd(row.templ));
    EXPECT_EQ(p.nRigMode, row.mode);
    EXPECT_EQ(p.sIniFileSpec, inCwd(row.ini));
  }
}

// A token consumed by a switch is never read again, whatever it holds; a token of
// another "/" form is positional.
TEST_F(ModMainTest, ConsumedTokensAreNeverReadAgain) {
  CommandLineParms p = parse("/INI /?");
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sIniFileSpec, "/?");

  p = parse("/apply /remove proj.vbp");
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.nRigMode, 1);
  EXPECT_EQ(p.sTemplateFileSpec, "/remove");
  EXPECT_EQ(p.sProjectFileSpec, inCwd("proj.vbp"));

  p = parse("/apply tmpl.rig /Bogus");
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sProjectFileSpec, "/bogus");
}

TEST_F(ModMainTest, MalformedOrHelpLinesAskForHelp) {
  const char* lines[] = {
      "/?",
      "job.rij /?",
      "/? proj.vbp /apply tmpl.rig",
      "/INI",
      "/apply",
      "job.rij /ini",
      "/APPLY tmpl.rig /REMOVE",
      "myproject.vbp /apply",
      "/apply tmpl.rig",
      "/apply tmpl.rig a.vbp b.vbp",
      "job1.rij job2.rij",
      "job.rij /bogus",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(parse(line).tfShowHelp);
  }
}

TEST_F(ModMainTest, ExistingFilesKeepTheirLetterCase) {
  writeBytes(tmp_.path() / "MyProj.VBP", "");
  const CommandLineParms p = parse("myproj.vbp /APPLY New.RIG");
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sProjectFileSpec, inCwd("MyProj.VBP"));
  EXPECT_EQ(p.sTemplateFileSpec, inCwd("new.rig"));
}

TEST_F(ModMainTest, ReadingAgainClearsEarlierResults) {
  (void)parse("proj.vbp /apply tmpl.rig /ini a.ini");
  const CommandLineParms p = parse("");
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sProjectFileSpec, "");
  EXPECT_EQ(p.sTemplateFileSpec, "");
  EXPECT_EQ(p.nRigMode, 0);
  EXPECT_EQ(p.sIniFileSpec, "");
}

const char* const kHelpWithoutArguments =
    "Syntax:\n"
    "\n"
    "     ZINTH  jobfilename\n"
    "            -- or --\n"
    "     ZINTH  projectfilename  /APPLY | /REMOVE | /MERGE  templatefilename\n"
    "\n"
    "\n"
    "Example:\n"
    "\n"
    "     ZINTH  C:\\DATA\\MYRIGJOB.RIJ\n"
    "\n"
    "     ZINTH  C:\\VB\\MYPROJECT.VBP  /APPLY  C:\\VB\\MYTEMPLATE.RIG\n"
    "\n"
    "____________________________________________________________\n"
    "\n"
    "Current command-line arguments are:\n"
    "\n";

TEST_F(ModMainTest, HelpTextListsTheArgumentsLowerCased) {
  EXPECT_EQ(main_sParmsHelpTitle(), "Zinth - Batch Command-line Arguments");
  struct Row {
    const char* line;
    const char* lastLine;
  };
  const Row rows[] = {
      {"", ""},
      {"   /?  ", "/?  "},
      // Windows-1252 capitals fold too: 0xC0 -> 0xE0.
      {"Job.RIJ   /Apply  \xC0"
       "B.rig /?",
       "job.rij  /apply  \xE0"
       "b.rig  /?  "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    platform::setCommandLine(row.line);
    EXPECT_EQ(main_sParmsHelpText(), std::string(kHelpWithoutArguments) + row.lastLine);
  }
}

TEST_F(ModMainTest, HelpGoesToStandardOutputWithoutADisplay) {
  NoDisplay noDisplay;
  platform::setCommandLine("/?");
  testing::internal::CaptureStdout();
  priShowParmsHelp();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Zinth - Batch Command-line Arguments\n\n" + main_sParmsHelpText() + "\n");
}

TEST_F(ModMainTest, HelpIsAnInformationBoxWithADisplay) {
  EnvVar display("DISPLAY", ":0");
  platform::setCommandLine("/?");
  int calls = 0;
  const auto previous =
      platform::setMessageBox([&](std::string_view text, platform::MsgIcon icon,
                                  platform::MsgButtons buttons, std::string_view title) {
        ++calls;
        EXPECT_EQ(text, main_sParmsHelpText());
        EXPECT_EQ(icon, platform::MsgIcon::Information);
        EXPECT_EQ(buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(title, "Zinth - Batch Command-line Arguments");
        return platform::MsgAnswer::Ok;
      });
  testing::internal::CaptureStdout();
  priShowParmsHelp();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  platform::setMessageBox(previous);
  EXPECT_EQ(calls, 1);
}

struct MainRun {
  int status;
  std::string out;
  std::string err;
};

MainRun runMain(const std::string& line) {
  platform::setCommandLine(line);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = Main();
  std::string out = testing::internal::GetCapturedStdout();
  return {status, out, testing::internal::GetCapturedStderr()};
}

class ModMainStartTest : public ModMainTest {
 protected:
  void SetUp() override {
    ModMainTest::SetUp();
    fs::create_directory(appDir_);
    platform::setApplicationDirectoryForTesting(appDir_.string());
  }
  [[nodiscard]] std::string app(const std::string& name) const {
    return appDir_.string() + "/" + name;
  }

  NoDisplay noDisplay_;
  fs::path appDir_ = tmp_.path() / "App";
};

TEST_F(ModMainStartTest, DefaultsLieInTheApplicationDirectory) {
  (void)runMain("");
  EXPECT_EQ(platform::appTitle(), "Zinth");
  EXPECT_EQ(main_sAppDir(), app(""));
  EXPECT_EQ(main_sIniFileSpec(), app("ZINTH.INI"));
  EXPECT_EQ(main_sJobLogFileSpec(), app("ZINTH_JOBLOG.TXT"));
  EXPECT_EQ(main_sHelpFileSpec(), app("ZINTH.HLP"));
  EXPECT_FALSE(main_tfRunInProgress());
}

TEST_F(ModMainStartTest, JobLogComesFromTheSettingsFileAsWritten) {
  struct Row {
    const char* setup;
    std::string expected;
  };
  const Row rows[] = {
      {"[Setup]\r\nJobLogFileSpec= logs\\Job.txt \r\n", "logs\\Job.txt"},
      {"[Setup]\r\nJobLogFileSpec=\r\n", app("ZINTH_JOBLOG.TXT")},
      {"[Other]\r\nJobLogFileSpec=x.txt\r\n", app("ZINTH_JOBLOG.TXT")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setup);
    writeBytes(appDir_ / "ZINTH.INI", row.setup);
    (void)runMain("");
    EXPECT_EQ(main_sJobLogFileSpec(), row.expected);
  }
}

TEST_F(ModMainStartTest, NamedSettingsFileIsMadeAbsolute) {
  writeBytes(tmp_.path() / "other.ini", "[Setup]\r\nJobLogFileSpec=/var/log/zj.txt\r\n");
  (void)runMain("/INI Other.ini");
  EXPECT_EQ(main_sIniFileSpec(), inCwd("other.ini"));
  EXPECT_EQ(main_sJobLogFileSpec(), "/var/log/zj.txt");
}

// Which road a command line takes, seen through its exit status and the batch flag.
TEST_F(ModMainStartTest, RoadsGiveTheirExitStatus) {
  struct Row {
    const char* line;
    int status;
    bool tfBatchMode;
    std::string err;
  };
  const char* const kNeedsDisplay =
      "Zinth: the wizard window needs a display (DISPLAY or WAYLAND_DISPLAY).\n";
  const Row rows[] = {
      {"/?", kExitCompleted, false, ""},
      {"job.rij /apply t.rig /?", kExitCompleted, false, ""},
      {"/apply", kExitUsage, false, ""},
      // The "/?" here is the template file behind "/apply", not a request for help.
      {"/apply /?", kExitUsage, false, ""},
      {"", kExitError, false, kNeedsDisplay},
      {"/INI /?", kExitError, false, kNeedsDisplay},
      // Batch runs of files that do not exist: the job halts; the step fails before its rig
      // step begins, and the job log tells.
      {"job.rij", kExitHalted, true,
       "Zinth Job Halted: Error preparing job steps: " + inCwd("job.rij") + "\nHalted...\n"},
      {"p.vbp /merge t.rig", kExitError, true,
       "Completed with errors: 1 error; see " + app("ZINTH_JOBLOG.TXT") + "\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    rigerr_ResetForTesting();
    endStatuses_.clear();
    const MainRun run = runMain(row.line);
    EXPECT_EQ(run.status, row.status);
    // Every road but the interactive one ends the program with its status.
    const bool tfInteractive = row.err == kNeedsDisplay;
    EXPECT_EQ(endStatuses_, tfInteractive ? std::vector<int>{} : std::vector<int>{row.status});
    EXPECT_EQ(rigerr_State.tfBatchMode, row.tfBatchMode);
    EXPECT_EQ(run.err, row.err);
    const bool tfHelpShown = !run.out.empty();
    EXPECT_EQ(tfHelpShown, !row.tfBatchMode);
  }
}

// A rig step flushes each file it writes only when the settings file asks for it;
// otherwise its writes reach the disk together, at the end of the step.
TEST_F(ModMainStartTest, FlushEachFileSettingIsHonoured) {
  struct Row {
    const char* setting;
    bool tfFlushEachFile;
  };
  const Row rows[] = {{"", false}, {"FlushEachFile=0\r\n", false}, {"FlushEachFile=1\r\n", true}};
  int nRow = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.setting);
    const fs::path project = tmp_.path() / ("p" + std::to_string(++nRow));
    fs::create_directory(project);
    writeBytes(project / "Proj.vbp", "Type=Exe\r\nModule=modMain; Main.bas\r\n");
    const std::string sModule =
        "Attribute VB_Name = \"modMain\"\r\nSub Main()\r\n  x = 1\r\nEnd Sub\r\n";
    writeBytes(project / "Main.bas", sModule);
    writeBytes(appDir_ / "ZINTH.INI", std::string("[Setup]\r\n") + row.setting);
    const int nFlushes = platform::testing::fileFlushCount();
    const int nSyncs = platform::testing::fileSystemSyncCount();
    const MainRun run = runMain((project / "Proj.vbp").string() + " /apply " ZINTH_SOURCE_DIR
                                                                  "/templates/errtrap.rig");
    EXPECT_EQ(run.status, kExitCompleted) << run.err;
    EXPECT_NE(readBytes(project / "Main.bas"), sModule);  // rigged
    EXPECT_EQ(readBytes(project / "ZINTHBKA" / "Main.bas"), sModule);
    const int nFlushed = platform::testing::fileFlushCount() - nFlushes;
    const int nSynced = platform::testing::fileSystemSyncCount() - nSyncs;
    // Backups of module and project, module, project, the runtime module copied in.
    EXPECT_EQ(nFlushed, row.tfFlushEachFile ? 5 : 0);
    EXPECT_EQ(nSynced, row.tfFlushEachFile ? 0 : 1);
  }
  platform::setFlushEachFile(false);
}

// The built program, started as a user would start it, without a display.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// args are passed through the shell: quote them.
ProgramRun runProgram(const std::string& args, const fs::path& dir) {
  const fs::path errFile = dir / "stderr.txt";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" ZINTHWIZ_PATH "' " + args +
                              " 2>'" + errFile.string() + "'";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, n);
  const int rc = pclose(pipe);
  if (WIFEXITED(rc)) run.status = WEXITSTATUS(rc);
  run.err = readBytes(errFile);
  return run;
}

TEST_F(ModMainTest, ProgramShowsHelpAndExitsWithItsStatus) {
  ProgramRun run = runProgram("'/?' Job.RIJ", tmp_.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Zinth - Batch Command-line Arguments\n\n" +
                         std::string(kHelpWithoutArguments) + "/?  job.rij  \n");
  EXPECT_EQ(run.err, "");

  run = runProgram("/apply", tmp_.path());
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.out.find("Current command-line arguments are:\n\n/apply  \n"), std::string::npos);

  run = runProgram("", tmp_.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Syntax:"), std::string::npos);
  EXPECT_EQ(run.err, "Zinth: the wizard window needs a display (DISPLAY or WAYLAND_DISPLAY).\n");
}

}  // namespace
