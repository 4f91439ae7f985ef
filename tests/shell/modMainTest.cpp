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

// The arguments as a shell passes them, one token each.
CommandLineParms parse(std::vector<std::string> args) {
  platform::setCommandLine(std::move(args));
  return main_ParseCommandLine();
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
// directory and come back absolute, spelled as written (no such files exist).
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
      {"  Job.RIJ   ", "Job.RIJ", "", "", 0, ""},
      {"sub\\Job.RIJ", "sub/Job.RIJ", "", "", 0, ""},
      {"proj.vbp /apply tmpl.rig", "", "proj.vbp", "tmpl.rig", 1, ""},
      {"/REMOVE Tmpl.rig proj.vbp", "", "proj.vbp", "Tmpl.rig", 2, ""},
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

// Each argument is one token, blanks and all; "/PROJECT" gives a job its project.
TEST_F(ModMainTest, ArgumentsAreTokensAsTheShellGivesThem) {
  CommandLineParms p = parse({"My Projects/App.vbp", "/APPLY", "err trap.rig", "/INI", "a b.ini"});
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sProjectFileSpec, inCwd("My Projects/App.vbp"));
  EXPECT_EQ(p.sTemplateFileSpec, inCwd("err trap.rig"));
  EXPECT_EQ(p.sIniFileSpec, inCwd("a b.ini"));

  p = parse({"", "jobs/Apply Job.rij", "/project", "Old App/Old.vbp", ""});
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sJobFileSpec, inCwd("jobs/Apply Job.rij"));
  EXPECT_EQ(p.sJobProjectSpec, inCwd("Old App/Old.vbp"));
  EXPECT_EQ(p.sFault, "");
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

  // An absolute path is a file, not a switch.
  p = parse("/apply tmpl.rig " + cwd_ + "/Proj.vbp");
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sProjectFileSpec, inCwd("Proj.vbp"));
}

// A request for help, or a malformed line and the one fault it names.
TEST_F(ModMainTest, MalformedOrHelpLinesAskForHelp) {
  struct Row {
    const char* line;
    bool tfHelpAsked;
    const char* fault;
  };
  const Row rows[] = {
      {"/?", true, ""},
      {"job.rij /?", true, ""},
      {"/? proj.vbp /apply tmpl.rig", true, ""},
      {"-h", true, ""},
      {"job.rij --help", true, ""},
      {"/INI", false, "/INI needs a settings file"},
      {"/apply", false, "/APPLY needs a template file"},
      {"job.rij /ini", false, "/INI needs a settings file"},
      {"/APPLY tmpl.rig /Remove", false, "/REMOVE needs a template file"},
      {"myproject.vbp /apply", false, "/APPLY needs a template file"},
      {"/merge tmpl.rig", false, "/MERGE needs a project file"},
      {"/apply tmpl.rig a.vbp b.vbp", false, "two project files given: a.vbp, b.vbp"},
      {"job1.rij job2.rij", false, "two job files given: job1.rij, job2.rij"},
      {"job.rij /Bogus", false, "unknown switch /Bogus"},
      {"job.rij --verbose", false, "unknown switch --verbose"},
      {"job.rij /project", false, "/PROJECT needs a project file"},
      {"/project p.vbp", false, "/PROJECT needs a job file"},
      {"p.vbp /remove t.rig /project q.vbp", false,
       "/PROJECT goes with a job file, not with /REMOVE"},
      // Only the first fault is named.
      {"/foo a.rij b.rij", false, "unknown switch /foo"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    platform::setCommandLine(row.line);
    const CommandLineParms p = main_ParseCommandLine();
    EXPECT_TRUE(p.tfShowHelp);
    EXPECT_EQ(p.tfHelpAsked, row.tfHelpAsked);
    EXPECT_EQ(p.sFault, row.fault);
  }
}

// Existing components take their real letter case; the rest is spelled as written.
TEST_F(ModMainTest, SpecsKeepTheirLetterCase) {
  fs::create_directory(tmp_.path() / "VB Apps");
  writeBytes(tmp_.path() / "VB Apps" / "MyProj.VBP", "");
  const CommandLineParms p = parse({"vb apps/myproj.vbp", "/APPLY", "Templates/New.RIG"});
  EXPECT_FALSE(p.tfShowHelp);
  EXPECT_EQ(p.sProjectFileSpec, inCwd("VB Apps/MyProj.VBP"));
  EXPECT_EQ(p.sTemplateFileSpec, inCwd("Templates/New.RIG"));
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
    "     zinthwiz  jobfilename  [/PROJECT projectfilename]\n"
    "            -- or --\n"
    "     zinthwiz  projectfilename  /APPLY | /REMOVE | /MERGE  templatefilename\n"
    "     either form may add  /INI settingsfilename\n"
    "\n"
    "Example:\n"
    "\n"
    "     zinthwiz  ~/data/myrigjob.rij\n"
    "\n"
    "     zinthwiz  ~/vb/MyProject.vbp  /APPLY  ~/vb/mytemplate.rig\n"
    "\n"
    "____________________________________________________________\n"
    "\n"
    "Current command-line arguments are:\n"
    "\n";

// The arguments as written, two blanks after each; one with a blank in double quotes.
TEST_F(ModMainTest, HelpTextListsTheArgumentsAsWritten) {
  EXPECT_EQ(main_sParmsHelpTitle(), "Zinth - Batch Command-line Arguments");
  struct Row {
    std::vector<std::string> args;
    const char* lastLine;
  };
  const Row rows[] = {
      {{}, ""},
      {{"/?"}, "/?  "},
      {{"Job.RIJ", "/Apply",
        "\xC0"
        "B.rig",
        "/?"},
       "Job.RIJ  /Apply  \xC0"
       "B.rig  /?  "},
      {{"My Projects/App.vbp", "/APPLY"}, "\"My Projects/App.vbp\"  /APPLY  "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lastLine);
    platform::setCommandLine(row.args);
    EXPECT_EQ(main_sParmsHelpText(), std::string(kHelpWithoutArguments) + row.lastLine);
  }
}

// The fault goes first, on standard error.
TEST_F(ModMainTest, HelpGoesToStandardOutputWithoutADisplay) {
  NoDisplay noDisplay;
  platform::setCommandLine("/?");
  for (const std::string fault : {"", "unknown switch /x"}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    priShowParmsHelp(fault);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Zinth - Batch Command-line Arguments\n\n" + main_sParmsHelpText() + "\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              fault.empty() ? "" : "Zinth: " + fault + "\n");
  }
}

TEST_F(ModMainTest, HelpIsAnInformationBoxWithADisplay) {
  EnvVar display("DISPLAY", ":0");
  platform::setCommandLine("/?");
  int calls = 0;
  const auto previous =
      platform::setMessageBox([&](std::string_view text, platform::MsgIcon icon,
                                  platform::MsgButtons buttons, std::string_view title) {
        ++calls;
        EXPECT_EQ(text, "/APPLY needs a template file\n\n" + main_sParmsHelpText());
        EXPECT_EQ(icon, platform::MsgIcon::Information);
        EXPECT_EQ(buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(title, "Zinth - Batch Command-line Arguments");
        return platform::MsgAnswer::Ok;
      });
  testing::internal::CaptureStdout();
  priShowParmsHelp("/APPLY needs a template file");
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

// A system-wide install: the program's directory is not the user's to write, so the
// settings are the user's own copy of the shipped ones (the gallery still naming the
// shipped jobs) and the logs go to the user's state directory. "/INI" still wins.
TEST_F(ModMainStartTest, ReadOnlyProgramDirectoryGivesTheUserFilesOfTheirOwn) {
  writeBytes(appDir_ / "ZINTH.INI",
             "; shipped\r\n[Setup]\r\nMaxRecentFiles = 4\r\n[JobGallery]\r\n"
             "Default = jobs/a.rij\r\n  jobs/b.rij\r\n/opt/c.rij\r\n[Other]\r\nx = y\n");
  const std::string config = (tmp_.path() / "config").string();
  const std::string state = (tmp_.path() / "home/.local/state").string();
  EnvVar configHome("XDG_CONFIG_HOME", config.c_str());
  EnvVar stateHome("XDG_STATE_HOME", nullptr);
  EnvVar home("HOME", (tmp_.path() / "home").c_str());
  fs::permissions(appDir_, fs::perms::owner_write, fs::perm_options::remove);
  (void)runMain("");
  fs::permissions(appDir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(main_sIniFileSpec(), config + "/zinth/ZINTH.INI");
  EXPECT_EQ(readBytes(main_sIniFileSpec()),
            "; shipped\r\n[Setup]\r\nMaxRecentFiles = 4\r\n[JobGallery]\r\nDefault = " +
                app("jobs/a.rij") + "\r\n  " + app("jobs/b.rij") +
                "\r\n/opt/c.rij\r\n[Other]\r\nx = y\n");
  EXPECT_EQ(main_sJobLogFileSpec(), state + "/zinth/ZINTH_JOBLOG.TXT");
  EXPECT_EQ(rigerr_sLogFileSpec(), state + "/zinth/ZINTH.ERR");
  EXPECT_TRUE(fs::is_directory(state + "/zinth"));

  // The user's copy is theirs from now on.
  writeBytes(main_sIniFileSpec(), "[Setup]\r\nJobLogFileSpec=/tmp/mine.txt\r\n");
  fs::permissions(appDir_, fs::perms::owner_write, fs::perm_options::remove);
  (void)runMain("");
  EXPECT_EQ(main_sJobLogFileSpec(), "/tmp/mine.txt");
  (void)runMain("/INI other.ini");
  fs::permissions(appDir_, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(main_sIniFileSpec(), inCwd("other.ini"));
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
      "Zinth: the wizard window needs a display (no DISPLAY or WAYLAND_DISPLAY is set).\n";
  const Row rows[] = {
      {"/?", kExitCompleted, false, ""},
      {"job.rij /apply t.rig /?", kExitCompleted, false, ""},
      {"--version", kExitCompleted, false, ""},
      {"/apply", kExitUsage, false, "Zinth: /APPLY needs a template file\n"},
      // The "/?" here is the template file behind "/apply", not a request for help.
      {"/apply /?", kExitUsage, false, "Zinth: /APPLY needs a project file\n"},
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
    // A batch run's output ends with its summary.
    const std::size_t nSummary = run.err.find("Summary:\n");
    EXPECT_EQ(nSummary != std::string::npos, row.tfBatchMode);
    EXPECT_EQ(run.err.substr(0, nSummary), row.err);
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
ProgramRun runProgram(const std::string& args, const fs::path& dir,
                      const std::string& env = "env -u DISPLAY -u WAYLAND_DISPLAY ") {
  const fs::path errFile = dir / "stderr.txt";
  const std::string command =
      env + "'" ZINTHWIZ_PATH "' " + args + " 2>'" + errFile.string() + "' </dev/null";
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
  ProgramRun run = runProgram("'/?' 'My Job.RIJ'", tmp_.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Zinth - Batch Command-line Arguments\n\n" +
                         std::string(kHelpWithoutArguments) + "/?  \"My Job.RIJ\"  \n");
  EXPECT_EQ(run.err, "");

  for (const char* help : {"-h", "--help"}) {
    run = runProgram(help, tmp_.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Syntax:"), std::string::npos);
  }

  run = runProgram("--version", tmp_.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, main_sVersionLine() + "\n");
  EXPECT_EQ(run.out.rfind("zinthwiz (Zinth) ", 0), 0U);

  run = runProgram("'My App.vbp' /apply", tmp_.path());
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.err, "Zinth: /APPLY needs a template file\n");
  EXPECT_NE(run.out.find("Current command-line arguments are:\n\n\"My App.vbp\"  /apply  \n"),
            std::string::npos);

  run = runProgram("", tmp_.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Syntax:"), std::string::npos);
  EXPECT_EQ(run.err,
            "Zinth: the wizard window needs a display (no DISPLAY or WAYLAND_DISPLAY is set).\n");
}

// A display that does not answer: the window toolkit is never started on it (it would
// abort); a batch run reports on the console, an interactive start explains and ends.
TEST_F(ModMainTest, ProgramWithADeadDisplayFallsBackToTheConsole) {
  const std::string dead = "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:77 ";
  ProgramRun run = runProgram("", tmp_.path(), dead);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Zinth: the wizard window needs a display (cannot open display :77).\n");

  // The job log stays in the scratch directory.
  writeBytes(tmp_.path() / "z.ini", "[Setup]\r\nJobLogFileSpec=" + inCwd("job.txt") + "\r\n");
  run = runProgram("p.vbp /apply t.rig /INI z.ini", tmp_.path(), dead);
  EXPECT_EQ(run.status, 1);
  // The console's report follows the one line about the display.
  EXPECT_EQ(run.err.rfind("Zinth: cannot open display :77; reporting on the console.\n", 0), 0U);
  EXPECT_NE(run.err.find("\nCompleted with errors: "), std::string::npos) << run.err;
}

}  // namespace
