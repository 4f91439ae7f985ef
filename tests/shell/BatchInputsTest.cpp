// Batch runs on inputs that are not what they seem: definition and project files that
// cannot be read, entries that are no modules, planted links, log and backup names that
// lead elsewhere, over-long lines and job files whose sections would be lost.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "shell/BatchRunSupport.h"

namespace {

using batchtest::crlf;
using batchtest::Lines;
using batchtest::plainSub;
using batchtest::riggedSub;
using batchtest::operator+;
namespace fs = std::filesystem;

const Lines kHead = {"Attribute VB_Name = \"modA\"", "Option Explicit", ""};
const std::string kNote = "*" + std::string(15, ' ');     // a Note of a module list or module
const std::string kJobNote = "*" + std::string(11, ' ');  // a Note of the job definition
const std::string kError = "*     Error: ";

class BatchInputs : public batchtest::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    tmp_.write("tpl/t.rig", crlf(Lines{"[AuxModules]", "Module=modRigErr; rigerr.bas"} +
                                 batchtest::kTemplateBlocks));
    tmp_.write("tpl/rigerr.bas", crlf(Lines{"Attribute VB_Name = \"modRigErr\""}));
    tmp_.write("p/modA.bas", crlf(plainA()));
  }
  [[nodiscard]] std::string tpl() const { return tmp_.file("tpl/t.rig"); }
  [[nodiscard]] std::string aux() const { return "Module=modRigErr; rigerr.bas"; }
  [[nodiscard]] static Lines plainA() { return kHead + plainSub("Hello", "Debug.Print \"hi\""); }
  [[nodiscard]] static Lines riggedA() { return kHead + riggedSub("Hello", "Debug.Print \"hi\""); }
  // A keyed project listing modA and the given lines.
  std::string project(const Lines& more = {}) const {
    return tmp_.write("p/x.vbp", crlf(Lines{"Type=Exe", "Module=modA; modA.bas"} + more));
  }
  [[nodiscard]] Lines stepLog() const { return log("p/zinth_steplog.txt"); }
  [[nodiscard]] static Lines logAt(const std::string& spec) {
    try {
      return batchtest::maskFrames(platform::readLines(spec));
    } catch (...) {
      return {};
    }
  }
  static bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// A template, job or project file that cannot be read fails its step or job with an Error
// line; nothing is rigged with an empty template, and nothing waits on a FIFO.
TEST_F(BatchInputs, DefinitionAndProjectFilesThatCannotBeReadAreErrors) {
  const std::string vbp = project();
  const std::string folder = tmp_.makeDir("folder.rig");
  const std::string fifo = tmp_.file("fifo.rig");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string locked = tmp_.write("locked.rig", crlf(batchtest::kTemplateBlocks));
  fs::permissions(locked, fs::perms::none);
  struct Case {
    Lines args;
    std::string error;
    int status;
  } cases[] = {
      {{vbp, "/APPLY", folder}, "Path/File access error (75)", 1},
      {{vbp, "/APPLY", fifo}, "Path/File access error (75)", 1},
      {{vbp, "/APPLY", locked}, "Permission denied (70)", 1},
      // A project that is no regular file is not there: the job log says so, and no step
      // log is written beside it.
      {{tmp_.makeDir("p/folder.vbp"), "/APPLY", tpl()}, "File not found (53)", 1},
      {{fifo + ".vbp", "/APPLY", tpl()}, "File not found (53)", 1},
      {{tmp_.makeDir("folder.rij")}, "Path/File access error (75)", 2},
  };
  ASSERT_EQ(::mkfifo((fifo + ".vbp").c_str(), 0644), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    // Root reads whatever the permission bits say.
    if (c.error.rfind("Permission", 0) == 0 && ::geteuid() == 0) continue;
    const batchtest::ProgramRun run = this->run(c.args);
    EXPECT_EQ(run.status, c.status);
    const std::string stepLogSpec =
        fs::path(c.args.front()).parent_path().string() + "/zinth_steplog.txt";
    const Lines logs =
        c.status == 2 || c.error == "File not found (53)" ? jobLog() : logAt(stepLogSpec);
    EXPECT_TRUE(has(logs, kError + c.error)) << ::testing::PrintToString(logs);
    EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(plainA()));
    EXPECT_EQ(tmp_.read("p/x.vbp"), crlf({"Type=Exe", "Module=modA; modA.bas"}));
    std::error_code ec;
    fs::remove(stepLogSpec, ec);
  }
  // Settings that cannot be read halt the run before it begins.
  const std::string ini = tmp_.makeDir("zinth.ini");
  const batchtest::ProgramRun halted = run({"/INI", ini, vbp, "/APPLY", tpl()});
  EXPECT_EQ(halted.status, 2);
  EXPECT_EQ(halted.err, "Zinth Job Halted: Error reading settings file: " + ini +
                            " - Path/File access error (75)\nHalted...\n");
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(plainA()));
}

// Entries that are no regular files are skipped with a Note, before anything opens them:
// a FIFO, a device, a link to a device, a folder; a module beyond the 16-bit limits is
// refused without being read. The real module is rigged.
TEST_F(BatchInputs, OnlyRegularFilesOfASaneSizeAreModules) {
  ASSERT_EQ(::mkfifo(tmp_.file("p/pipe.bas").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", tmp_.file("p/zero.bas"));
  tmp_.makeDir("p/folder.bas");
  const std::string huge = tmp_.write("p/huge.bas", crlf(kHead));
  fs::resize_file(huge, 32767ULL * 32769ULL + 1);  // sparse: nothing is written
  const std::string vbp =
      project({"Module=pipe; pipe.bas", "Module=dev; /dev/zero", "Module=zero; zero.bas",
               "Module=folder; folder.bas", "Module=huge; huge.bas"});

  const batchtest::ProgramRun run = this->run({vbp, "/APPLY", tpl()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
  const Lines log = stepLog();
  for (const std::string& note : Lines{"Skipped special-file module: " + tmp_.file("p/pipe.bas"),
                                       std::string("Skipped special-file module: /dev/zero"),
                                       "Skipped special-file module: " + tmp_.file("p/zero.bas"),
                                       "Skipped special-file module: " + tmp_.file("p/folder.bas"),
                                       "Skipped oversize module: " + huge}) {
    EXPECT_TRUE(has(log, kNote + note)) << note;
  }
  EXPECT_FALSE(fs::exists("/dev/ZINTHBKA"));
  EXPECT_EQ(tmp_.names("p/ZINTHBKA"), (std::vector<std::string>{"modA.bas", "x.vbp"}));
}

// A binary form listed in a keyed project is left byte for byte, as in the old form; and a
// project that lists itself is never taken for a module.
TEST_F(BatchInputs, BinaryFilesAndTheProjectItselfAreNotRigged) {
  const char kBinary[] =
      "\xFC\x03\x00\x00"
      "Form1\r\nSub Form_Load()\r\nEnd Sub\r\n";
  const std::string binary(kBinary, sizeof kBinary - 1);
  tmp_.write("p/old.frm", binary);
  const Lines projectLines = {"Type=Exe", "Module=modA; modA.bas", "Form=old.frm",
                              "Module=self; X.VBP"};
  const std::string vbp = tmp_.write("p/x.vbp", crlf(projectLines));

  const batchtest::ProgramRun run = this->run({vbp, "/APPLY", tpl()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(tmp_.read("p/old.frm"), binary);
  EXPECT_EQ(tmp_.read("p/x.vbp"), crlf(projectLines + Lines{aux()}));
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/x.vbp"), crlf(projectLines));
  const Lines log = stepLog();
  EXPECT_TRUE(has(log, kNote + "Skipped non-text module: " + tmp_.file("p/old.frm") +
                           " - Found a non-standard text character (ASC 3) in byte 2"));
  EXPECT_TRUE(has(log, kNote + "Skipped project file: " + vbp));
}

// Links planted as a backup copy, as the backup folder or as the step log are never written
// through: nothing outside the project is written. A planted backup copy counts as taken, so
// the originals go to the next numbered backup folder; a planted folder stops the step.
TEST_F(BatchInputs, BackupsAndLogsNeverWriteThroughALink) {
  const std::string outsideFile = tmp_.write("outside/file.txt", "keep\r\n");
  const std::string outsideDir = tmp_.makeDir("outside/dir");
  const struct Case {
    const char* name;
    std::string link;
    std::string target;
    int status;
  } cases[] = {
      {"backup copy", "p/ZINTHBKA/modA.bas", outsideFile, 0},
      {"backup folder", "p/ZINTHBKA", outsideDir, 1},
      {"step log", "p/zinth_steplog.txt", outsideFile, 2},  // a log that cannot be written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(tmp_.file("p/ZINTHBKA"), ec);
    fs::remove(tmp_.file("p/zinth_steplog.txt"), ec);
    fs::create_directories(fs::path(tmp_.file(c.link)).parent_path());
    fs::create_symlink(c.target, tmp_.file(c.link));

    EXPECT_EQ(run({project(), "/APPLY", tpl()}).status, c.status);
    EXPECT_EQ(tmp_.read("outside/file.txt"), "keep\r\n");
    EXPECT_TRUE(tmp_.names("outside/dir").empty());
    EXPECT_TRUE(fs::is_symlink(tmp_.file(c.link)));
    if (c.link == "p/ZINTHBKA") {
      EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(plainA()));
      EXPECT_TRUE(has(stepLog(), kError + "Path/File access error (75)"));
    } else if (c.link != "p/zinth_steplog.txt") {
      EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
      EXPECT_EQ(tmp_.read("p/ZINTHBKA.1/modA.bas"), crlf(plainA()));
      fs::remove_all(tmp_.file("p/ZINTHBKA.1"), ec);
    }
    tmp_.write("p/modA.bas", crlf(plainA()));
  }
}

// A project whose folder is reached through a link is the user's own: it is rigged, and the
// runtime copy and the backups land in the real folder.
TEST_F(BatchInputs, AProjectFolderReachedThroughALinkIsRigged) {
  project();
  fs::create_symlink(tmp_.file("p"), tmp_.file("linked"));

  EXPECT_EQ(run({tmp_.file("linked/x.vbp"), "/APPLY", tpl()}).status, 0);
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/modA.bas"), crlf(plainA()));
  EXPECT_EQ(tmp_.read("p/rigerr.bas"), tmp_.read("tpl/rigerr.bas"));
  EXPECT_EQ(tmp_.read("p/x.vbp"), crlf({"Type=Exe", "Module=modA; modA.bas", aux()}));
}

// A log name that is no regular file is never deleted: a link, a folder, a FIFO, a device.
TEST_F(BatchInputs, OnlyARegularLogFileIsDeleted) {
  const std::string vbp = project();
  const std::string target = tmp_.write("outside/file.txt", "keep\r\n");
  fs::create_symlink(target, tmp_.file("p/link.log"));
  tmp_.makeDir("p/folder.log");
  ASSERT_EQ(::mkfifo(tmp_.file("p/fifo.log").c_str(), 0644), 0);
  Lines names = {"link.log", "folder.log", "fifo.log"};
  // A null device of our own, where the system lets us make one.
  if (::mknod(tmp_.file("p/null.log").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    names.push_back("null.log");
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string job = tmp_.write(
        "job.rij",
        crlf({"[Step]", "Project=" + vbp, "Log=" + name + " /DELETE", "Remove=" + tpl()}));
    // The device takes the lines; the others cannot be written, which halts the run.
    EXPECT_EQ(run({job}).status, name == "null.log" ? 0 : 2);
    EXPECT_TRUE(fs::exists(fs::symlink_status(tmp_.file("p/" + name)))) << name;
    EXPECT_EQ(fs::symlink_status(tmp_.file("p/" + name)).type(),
              name == "link.log"     ? fs::file_type::symlink
              : name == "folder.log" ? fs::file_type::directory
              : name == "fifo.log"   ? fs::file_type::fifo
                                     : fs::file_type::character);
  }
  EXPECT_EQ(tmp_.read("outside/file.txt"), "keep\r\n");
}

// A backup folder name must be a name: one with a separator, "." or ".." is refused with an
// Error line and its step does not run; the job's other steps do.
TEST_F(BatchInputs, BackupFolderNamesWithSeparatorsAreRefused) {
  const std::string vbp = project();
  Lines jobLines;
  for (const char* name : {"..\\..\\x", "sub/bak", "..", "."}) {
    jobLines = jobLines + Lines{std::string("[Bad ") + name + "]", "Project=" + vbp,
                                std::string("BackupDirNameApply=") + name, "Apply=" + tpl()};
  }
  jobLines =
      jobLines + Lines{"[Good]", "Project=" + vbp, "BackupDirNameApply=\\bak\\", "Apply=" + tpl()};
  const std::string job = tmp_.write("job.rij", crlf(jobLines));

  const batchtest::ProgramRun run = this->run({job});
  EXPECT_EQ(run.status, 1);
  const Lines log = jobLog();
  for (const char* name : {"..\\..\\x", "sub/bak", "..", "."}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(has(log, kError + "Backup folder name is not a plain name: " + name + " (52)"));
    EXPECT_TRUE(has(log, kJobNote + "Skipping job step Bad " + name + "..."));
  }
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
  EXPECT_EQ(tmp_.read("p/bak/modA.bas"), crlf(plainA()));
  EXPECT_FALSE(fs::exists(tmp_.file("x")));
  EXPECT_FALSE(fs::exists(tmp_.file("p/sub")));
  EXPECT_EQ(tmp_.names("p"), (std::vector<std::string>{"bak", "modA.bas", "rigerr.bas", "x.vbp",
                                                       "zinth_steplog.txt"}));
}

// A line beyond 32767 characters leaves its procedure unrigged, with its Error line and
// Note; the procedures around it are rigged.
TEST_F(BatchInputs, AnOverLongLineSpoilsOnlyItsProcedure) {
  const std::string longLine = "    s = \"" + std::string(40000, 'x') + "\"";
  const Lines plainLong = {"Public Sub Big()", longLine, "End Sub"};
  tmp_.write("p/modA.bas",
             crlf(kHead + plainSub("One", "x = 1") + plainLong + plainSub("Two", "x = 2")));

  EXPECT_EQ(run({project(), "/APPLY", tpl()}).status, 1);
  EXPECT_EQ(tmp_.read("p/modA.bas"),
            crlf(kHead + riggedSub("One", "x = 1") + plainLong + riggedSub("Two", "x = 2")));
  const Lines log = stepLog();
  EXPECT_TRUE(has(log, kError + "Overflow (6)"));
  EXPECT_TRUE(has(log, kNote + "Skipping to next procedure..."));
  EXPECT_FALSE(has(log, "*" + std::string(13, ' ') + "Skipping to next module..."));
}

// Empty lines in [AuxModules] name no module: the project's blank lines stay.
TEST_F(BatchInputs, EmptyAuxModuleLinesAreIgnored) {
  tmp_.write("tpl/t.rig", crlf(Lines{"[AuxModules]", "Module=modRigErr; rigerr.bas", "",
                                     "Class=Stack; stack.cls"} +
                               batchtest::kTemplateBlocks));
  tmp_.write("tpl/stack.cls", crlf(Lines{"Attribute VB_Name = \"Stack\""}));
  const Lines projectLines = {"Type=Exe", "Module=modA; modA.bas", "", "[MS Transaction Server]",
                              "",         "AutoRefresh=1"};
  const std::string vbp = tmp_.write("p/x.vbp", crlf(projectLines));

  EXPECT_EQ(run({vbp, "/APPLY", tpl()}).status, 0);
  EXPECT_EQ(tmp_.read("p/x.vbp"),
            crlf({"Type=Exe", "Module=modA; modA.bas", "", aux(), "Class=Stack; stack.cls",
                  "[MS Transaction Server]", "", "AutoRefresh=1"}));
}

// Sections that would lose steps ("[]", blanks inside brackets) are noted with their line
// and passed over; a repeated name is a step of its own; every readable step runs in order.
TEST_F(BatchInputs, JobFileSectionsThatWouldLoseStepsAreNoted) {
  const std::string vbp = project();
  tmp_.write("p/y.vbp", crlf({"Module=modA; modA.bas"}));
  const std::string job = tmp_.write(
      "job.rij",
      crlf({"[Settings]", "Title=Odd", "[One]", "Project=" + vbp, "Apply=" + tpl(), "[]",
            "Project=" + vbp, "Remove=" + tpl(), "[Two]", "Project=" + tmp_.file("p/y.vbp"),
            "Remove=" + tpl(), "[ Three ]", "Project=" + vbp, "Remove=" + tpl(), "[one]",
            "Project=" + vbp, "Apply=" + tpl()}));

  const batchtest::ProgramRun run = this->run({job});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "x.vbp: /apply t.rig\ny.vbp: /remove t.rig\nx.vbp: /apply t.rig\nCompleted...\n");
  const Lines log = jobLog();
  EXPECT_TRUE(has(log, kJobNote + "Skipped section [] at line 6: a job step needs a name"));
  EXPECT_TRUE(
      has(log, kJobNote + "Skipped section [ Three ] at line 12: blanks inside the brackets"));
  EXPECT_TRUE(has(
      log,
      kJobNote + "Section [one] at line 15 repeats a step's name; it runs as a step of its own"));
  EXPECT_EQ(tmp_.read("p/modA.bas"), crlf(riggedA()));
}

}  // namespace
