// The run driver: the ad-hoc job step, the outcome's message box, meter caption and exit
// status, and the run-in-progress flag.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/RunnerFixture.h"
#include "log/FakeFrontEnd.h"
#include "log/modRigLog.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"
#include "shell/WindowSystem.h"
#include "shell/modMain.h"

namespace {

using runnertest::crlf;
using runnertest::plainModule;
using runnertest::riggedModule;

struct ShownBox {
  std::string text;
  platform::MsgIcon icon;
  std::string title;
};

class MainRig : public ::testing::Test {
 protected:
  void SetUp() override {
    rigerr_ResetForTesting();
    log_ResetForTesting();
    // Start the program once without a display (it explains itself and returns), so the
    // job log lies where the settings file says.
    tmp_.write("z.ini", crlf({"[Setup]", "JobLogFileSpec=" + tmp_.file("job.log")}));
    platform::setApplicationDirectoryForTesting(tmp_.path());
    platform::setCommandLine("/INI " + tmp_.file("z.ini"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    (void)Main();
    (void)testing::internal::GetCapturedStdout();
    (void)testing::internal::GetCapturedStderr();

    previousFrontEnd_ = uilink_SetFrontEnd(&fe_);
    previousBeep_ = platform::setBeep([this] { ++nBeeps_; });
    previousBox_ = platform::setMessageBox([this](std::string_view text, platform::MsgIcon icon,
                                                  platform::MsgButtons, std::string_view title) {
      boxes_.push_back({std::string(text), icon, std::string(title)});
      return platform::MsgAnswer::Ok;
    });
    tmp_.write("t.rig", runnertest::kTemplate);
    tmp_.write("p/a.bas", plainModule("modA", "A"));
    tmp_.write("p/P.vbp", crlf({"Type=Exe", "Module=modA; a.bas"}));
  }
  void TearDown() override {
    platform::setMessageBox(previousBox_);
    platform::setBeep(previousBeep_);
    uilink_SetFrontEnd(previousFrontEnd_);
    platform::setCommandLine("");
    platform::setApplicationDirectoryForTesting("");
    rigerr::setErrorEventSink({});
    log_ResetForTesting();
    rigerr_ResetForTesting();
  }
  RigOutcome rigProject(const std::string& templ) {
    return main_Rig("", "", tmp_.file("p/P.vbp"), tmp_.file(templ), kRigModeApply);
  }
  [[nodiscard]] bool called(const std::string& call) const {
    return std::find(fe_.calls.begin(), fe_.calls.end(), call) != fe_.calls.end();
  }

  TempDir tmp_;
  ScopedEnv tmpDir_{"TMPDIR", tmp_.makeDir("tmp").c_str()};
  ScopedEnv display_{"DISPLAY", nullptr};
  ScopedEnv wayland_{"WAYLAND_DISPLAY", nullptr};
  FakeFrontEnd fe_;
  std::vector<ShownBox> boxes_;
  int nBeeps_ = 0;

 private:
  FrontEnd* previousFrontEnd_ = nullptr;
  platform::BeepFn previousBeep_;
  platform::MessageBoxFn previousBox_;
};

// The ad-hoc step is named after the project, appends to the step log beside it and
// backs up into ZINTHBKA.
TEST_F(MainRig, AnAdHocRunRigsTheProjectAndCompletes) {
  tmp_.write("p/zinth_steplog.txt", "earlier run\r\n");
  bool tfRunningDuringRun = false;
  fe_.onDoEvents = [&] { tfRunningDuringRun = tfRunningDuringRun || main_tfRunInProgress(); };

  const RigOutcome outcome = rigProject("t.rig");
  EXPECT_EQ(outcome, RigOutcome::Completed);
  EXPECT_EQ(main_nExitStatus(outcome), kExitCompleted);
  EXPECT_TRUE(tfRunningDuringRun);
  EXPECT_FALSE(main_tfRunInProgress());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(nBeeps_, 1);
  EXPECT_EQ(fe_.calls.front(), "DoEvents");
  EXPECT_TRUE(called("MeterInit||Working..."));
  EXPECT_EQ(fe_.calls.back(), "MeterHide||Completed...");

  EXPECT_EQ(tmp_.read("p/a.bas"), riggedModule("modA", "A"));
  EXPECT_EQ(tmp_.read("p/ZINTHBKA/a.bas"), plainModule("modA", "A"));
  const std::vector<std::string> stepLog = platform::readLines(tmp_.file("p/zinth_steplog.txt"));
  ASSERT_GE(stepLog.size(), 4u);
  EXPECT_EQ(stepLog[0], "earlier run");
  EXPECT_EQ(stepLog[3].substr(stepLog[3].size() - 8), "]: P.vbp");
  EXPECT_TRUE(called("ViewLogAdd|" + tmp_.file("job.log") + "|(Job)"));
}

TEST_F(MainRig, AHaltedRunShowsTheHaltMessage) {
  const std::string spec = tmp_.file("missing.rij");
  const RigOutcome outcome = main_Rig(spec, "", "", "", 0);
  EXPECT_EQ(outcome, RigOutcome::Halted);
  EXPECT_EQ(main_nExitStatus(outcome), kExitHalted);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Error preparing job steps: " + spec);
  EXPECT_EQ(boxes_[0].title, "Zinth Job Halted");
  EXPECT_EQ(boxes_[0].icon, platform::MsgIcon::Critical);
  EXPECT_EQ(fe_.calls.back(), "MeterHide||Halted...");
  EXPECT_FALSE(main_tfRunInProgress());
}

TEST_F(MainRig, ACancelledRunShowsNoMessage) {
  fe_.onDoEvents = [] {
    if (!log_sCurrModuleName().empty() && log_sCancelMessage().empty()) {
      log_LogEvent_Cancel("[Cancel button pressed]");
    }
  };
  const RigOutcome outcome = rigProject("t.rig");
  EXPECT_EQ(outcome, RigOutcome::Cancelled);
  EXPECT_EQ(main_nExitStatus(outcome), kExitCancelled);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(fe_.calls.back(), "MeterHide||Cancelled...");
}

// A run whose only step failed ran to its end, but with errors, and says where they are; a
// script must not take it for a success.
TEST_F(MainRig, ARunWhoseStepFailedCompletesWithErrors) {
  const RigOutcome outcome = rigProject("missing.rig");
  EXPECT_EQ(outcome, RigOutcome::CompletedWithErrors);
  EXPECT_EQ(main_nExitStatus(outcome), kExitError);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(fe_.calls.back(),
            "MeterHide||Completed with errors: 1 error; see " + tmp_.file("p/zinth_steplog.txt"));
  EXPECT_EQ(tmp_.read("p/a.bas"), plainModule("modA", "A"));
}

TEST_F(MainRig, AnUnwritableJobLogHalts) {
  tmp_.write("z.ini", crlf({"[Setup]", "JobLogFileSpec=" + tmp_.file("no/dir/job.log")}));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  (void)Main();
  (void)testing::internal::GetCapturedStdout();
  (void)testing::internal::GetCapturedStderr();
  const RigOutcome outcome = rigProject("t.rig");
  EXPECT_EQ(outcome, RigOutcome::Halted);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Log error: " + tmp_.file("no/dir/job.log"));
  EXPECT_EQ(tmp_.read("p/a.bas"), plainModule("modA", "A"));
}

// With a display, the registered window system takes the place of the console.
class FakeWindowSystem : public WindowSystem {
 public:
  explicit FakeWindowSystem(FrontEnd& fe) : fe_(fe) {}
  void loadWindows() override { calls.push_back("load"); }
  int runInteractive() override {
    calls.push_back("interactive");
    return 7;
  }
  void showRunPage() override { calls.push_back("run page"); }
  FrontEnd* frontEnd() override { return &fe_; }
  void end() override { calls.push_back("end"); }

  std::vector<std::string> calls;

 private:
  FrontEnd& fe_;
};

TEST_F(MainRig, WithADisplayTheWindowSystemTakesTheRoads) {
  ScopedEnv display("DISPLAY", ":0");
  FakeWindowSystem windows(fe_);
  main_SetWindowSystem(&windows);
  std::vector<int> ends;
  const ProcessEndFn previousEnd =
      main_SetProcessEnd([&](int nStatus) { ends.push_back(nStatus); });

  platform::setCommandLine("/INI " + tmp_.file("z.ini"));
  EXPECT_EQ(Main(), 7);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"load", "interactive"}));
  EXPECT_TRUE(ends.empty());

  windows.calls.clear();
  fe_.calls.clear();
  platform::setCommandLine(tmp_.file("p/P.vbp") + " /apply " + tmp_.file("t.rig") + " /INI " +
                           tmp_.file("z.ini"));
  EXPECT_EQ(Main(), kExitCompleted);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"load", "run page", "end"}));
  EXPECT_EQ(ends, std::vector<int>{kExitCompleted});
  EXPECT_TRUE(called("MeterInit||Working..."));
  EXPECT_TRUE(called("MeterHide||Completed..."));
  EXPECT_EQ(tmp_.read("p/a.bas"), riggedModule("modA", "A"));

  main_SetProcessEnd(previousEnd);
  main_SetWindowSystem(nullptr);
}

// --- A run that fails or stops anywhere leaves a project that compiles ---

// A project of three modules (one in a folder of its own) and a template whose runtime module
// the rigged code calls.
class RunSafety : public MainRig {
 protected:
  void SetUp() override {
    MainRig::SetUp();
    tmp_.write("rt/Rt.bas", kRuntime);
    tmp_.write("rt.rig", crlf({"[AuxModules]", "Module=modRt; rt/Rt.bas"}) + runnertest::kTemplate);
  }
  static constexpr const char* kNames[3] = {"a", "sub/b", "c"};
  [[nodiscard]] static std::string plain(int i) {
    return plainModule(std::string("mod") + kNames[i], "P" + std::to_string(i));
  }
  [[nodiscard]] static std::string rigged(int i) {
    return riggedModule(std::string("mod") + kNames[i], "P" + std::to_string(i));
  }
  // Writes the project afresh, plain or as an Apply leaves it, with nothing left of other runs.
  void writeProject(bool tfRigged) {
    std::filesystem::remove_all(tmp_.file("p"));
    std::string lines = crlf(
        {"Type=Exe", "Module=moda; a.bas", "Module=modsub/b; sub\\b.bas", "Module=modc; c.bas"});
    for (int i = 0; i < 3; ++i) {
      tmp_.write(std::string("p/") + kNames[i] + ".bas", tfRigged ? rigged(i) : plain(i));
    }
    if (tfRigged) {
      lines += kAuxLine + "\r\n";
      tmp_.write("p/Rt.bas", kRuntime);
    }
    tmp_.write("p/P.vbp", lines);
    projectBefore_ = lines;
  }
  RigOutcome rig(std::int16_t nRigMode) {
    log_ResetForTesting();
    return main_Rig("", "", tmp_.file("p/P.vbp"), tmp_.file("rt.rig"), nRigMode);
  }
  // Every file whole (as it was or as rigged), every backup a whole copy of the file as it
  // was, nothing temporary left, and no rigged module in a project that does not list the
  // runtime module it calls.
  void expectComplete(bool tfStartedRigged) {
    const std::string project = tmp_.read("p/P.vbp");
    const bool tfListed = project.find(kAuxLine) != std::string::npos;
    EXPECT_TRUE(project == projectBefore_ ||
                project == crlf({"Type=Exe", "Module=moda; a.bas", "Module=modsub/b; sub\\b.bas",
                                 "Module=modc; c.bas"}) ||
                project == projectBefore_ + kAuxLine + "\r\n")
        << project;
    if (tfListed) {
      EXPECT_EQ(tmp_.read("p/Rt.bas"), kRuntime);
    }
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(kNames[i]);
      const std::string text = tmp_.read(std::string("p/") + kNames[i] + ".bas");
      EXPECT_TRUE(text == plain(i) || text == rigged(i)) << text;
      EXPECT_TRUE(text != rigged(i) || tfListed) << "a rigged module calls a runtime not listed";
    }
    for (const char* dir : {"p", "p/sub"}) {
      for (const std::string& backupDir : tmp_.names(dir)) {
        if (backupDir.rfind("ZINTHBK", 0) != 0) continue;
        const std::string sub = std::string(dir) + "/" + backupDir;
        for (const std::string& name : tmp_.names(sub)) {
          const std::string copy = tmp_.read(sub + "/" + name);
          if (name == "P.vbp") {
            EXPECT_EQ(copy, projectBefore_);
          } else {
            const int i = name == "a.bas" ? 0 : name == "b.bas" ? 1 : 2;
            EXPECT_EQ(copy, tfStartedRigged ? rigged(i) : plain(i)) << sub << "/" << name;
          }
        }
      }
      for (const std::string& name : tmp_.names(dir)) EXPECT_NE(name.rfind("~TMP", 0), 0U) << name;
    }
    EXPECT_TRUE(tmp_.names("tmp").empty());
  }

  static inline const std::string kRuntime =
      crlf({"Attribute VB_Name = \"modRt\"", "Public Sub In(ByVal s As String)", "End Sub",
            "Public Sub Out()", "End Sub", "Public Sub Done()", "End Sub"});
  static inline const std::string kAuxLine = "Module=modRt; Rt.bas";
  std::string projectBefore_;
};

// One failure injected into each write of an Apply in turn (modules, runtime copy, project
// file, backups, logs): the run never reports success, and the project is whole and compiles.
TEST_F(RunSafety, AFailedWriteAnywhereInAnApplyIsReportedAndLeavesAWholeProject) {
  int nFailedRuns = 0;
  for (int n = 1; n < 500; ++n) {
    SCOPED_TRACE(n);
    writeProject(false);
    platform::testing::failNthWrite(n);
    const RigOutcome outcome = rig(kRigModeApply);
    platform::testing::failNthWrite(0);
    if (outcome == RigOutcome::Completed) {
      // Past the last write: the run went through.
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tmp_.read(std::string("p/") + kNames[i] + ".bas"), rigged(i));
      break;
    }
    ++nFailedRuns;
    EXPECT_NE(main_nExitStatus(outcome), kExitCompleted);
    expectComplete(false);
  }
  EXPECT_GT(nFailedRuns, 20);
}

// A cancel after any number of modules of an Apply or a Remove: the modules done are rigged or
// cleaned, the others untouched, and the project lists the runtime while any module calls it.
TEST_F(RunSafety, ACancelAtEveryModuleBoundaryLeavesAProjectThatCompiles) {
  for (const std::int16_t nRigMode : {kRigModeApply, kRigModeRemove}) {
    for (int nModulesDone = 0; nModulesDone <= 3; ++nModulesDone) {
      SCOPED_TRACE(std::to_string(nRigMode) + " after " + std::to_string(nModulesDone));
      const bool tfRigged = nRigMode == kRigModeRemove;
      writeProject(tfRigged);
      fe_.calls.clear();
      // The bar moves once when the rig step begins, then once after each module.
      fe_.onDoEvents = [this, nModulesDone] {
        const auto nBar = std::count_if(fe_.calls.begin(), fe_.calls.end(), [](const auto& c) {
          return c.rfind("MeterUpdate|||", 0) == 0;
        });
        if (nBar - 1 >= nModulesDone && !log_tfHalted())
          log_LogEvent_Cancel("[Cancel button pressed]");
      };
      const RigOutcome outcome = rig(nRigMode);
      fe_.onDoEvents = nullptr;
      EXPECT_EQ(outcome, RigOutcome::Cancelled);
      expectComplete(tfRigged);
      for (int i = 0; i < 3; ++i) {
        const bool tfDone = i < nModulesDone;
        EXPECT_EQ(tmp_.read(std::string("p/") + kNames[i] + ".bas"),
                  tfDone != tfRigged ? rigged(i) : plain(i));
      }
    }
  }
}

}  // namespace
