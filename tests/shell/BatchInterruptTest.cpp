// A batch run stopped from outside: Ctrl+C cancels it with every module complete; a kill
// leaves every module as it was or fully rigged, never half-written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shell/BatchRunSupport.h"

namespace {

using batchtest::crlf;
using batchtest::Lines;
using batchtest::operator+;

constexpr int kModules = 80;
constexpr int kProcedures = 20;

class BatchInterrupt : public batchtest::BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    tmp_.write("t.rig", crlf(batchtest::kTemplateBlocks));
    Lines projectLines = {"Type=Exe"};
    for (int j = 0; j < kModules; ++j) {
      projectLines.push_back("Module=m" + std::to_string(j) + "; m" + std::to_string(j) + ".bas");
      tmp_.write(moduleName(j), module(j, 0));
    }
    project_ = tmp_.write("big/big.vbp", crlf(projectLines));
  }
  [[nodiscard]] static std::string moduleName(int j) {
    return "big/m" + std::to_string(j) + ".bas";
  }
  // Module j with its first nRigged procedures rigged and the rest as written: what a
  // module holds when the run stops between two of its procedures.
  [[nodiscard]] static std::string module(int j, int nRigged) {
    Lines lines = {"Attribute VB_Name = \"m" + std::to_string(j) + "\"", "Option Explicit", ""};
    for (int i = 0; i < kProcedures; ++i) {
      const std::string name = "P" + std::to_string(i);
      const std::string body = "Debug.Print " + std::to_string(i);
      lines = lines +
              (i < nRigged ? batchtest::riggedSub(name, body) : batchtest::plainSub(name, body)) +
              Lines{"' ---"};
    }
    return crlf(lines);
  }
  // How many procedures of module j are rigged, or -1 when it is in no complete state.
  [[nodiscard]] int riggedProcedures(int j) const {
    const std::string text = tmp_.read(moduleName(j));
    for (int k = 0; k <= kProcedures; ++k) {
      if (text == module(j, k)) return k;
    }
    return -1;
  }
  // Starts a run and waits until it has begun rigging its fourth module.
  pid_t startAndWaitForModules() {
    const pid_t pid = start({project_, "/APPLY", tmp_.file("t.rig")});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      const Lines stepLog = log("big/zinth_steplog.txt");
      const auto nModules = std::count_if(stepLog.begin(), stepLog.end(), [](const std::string& l) {
        return l.rfind("              Begin Module: ", 0) == 0;
      });
      if (nModules >= 4) break;
      if (waitpid(pid, nullptr, WNOHANG) != 0) {
        ADD_FAILURE() << "the run ended before it could be interrupted";
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pid;
  }

  std::string project_;
};

TEST_F(BatchInterrupt, CtrlCCancelsWithEveryModuleComplete) {
  const pid_t pid = startAndWaitForModules();
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGINT);
  ::kill(pid, SIGINT);  // a second Ctrl+C changes nothing
  const batchtest::ProgramRun cancelled = finish(pid);
  EXPECT_EQ(cancelled.status, 3);
  EXPECT_EQ(cancelled.err, "big.vbp: /apply t.rig\nCancelled...\n");
  const Lines jobLines = jobLog();
  ASSERT_FALSE(jobLines.empty());
  EXPECT_EQ(jobLines.back(), "        Job Cancelled...");
  const Lines stepLog = log("big/zinth_steplog.txt");
  EXPECT_EQ(std::count(stepLog.begin(), stepLog.end(), "*   [Cancel button pressed]"), 1);

  // Modules rigged before the cancel, possibly one stopped between two procedures, and
  // the rest untouched; none half-written, and the project file not rewritten.
  int nFull = 0;
  int nUntouched = 0;
  for (int j = 0; j < kModules; ++j) {
    SCOPED_TRACE(moduleName(j));
    const int k = riggedProcedures(j);
    EXPECT_GE(k, 0);
    nFull += k == kProcedures;
    nUntouched += k == 0;
  }
  EXPECT_GE(nFull, 3);
  EXPECT_GT(nUntouched, 0);
  EXPECT_GE(nFull + nUntouched, kModules - 1);
  EXPECT_FALSE(std::filesystem::exists(tmp_.file("big/ZINTHBKA/big.vbp")));
  EXPECT_TRUE(tempFilesLeft().empty());
}

TEST_F(BatchInterrupt, AKilledRunLeavesEveryModuleOldOrNew) {
  const pid_t pid = startAndWaitForModules();
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGKILL);
  EXPECT_EQ(finish(pid).status, 128 + SIGKILL);
  int nFull = 0;
  for (int j = 0; j < kModules; ++j) {
    SCOPED_TRACE(moduleName(j));
    const int k = riggedProcedures(j);
    EXPECT_TRUE(k == 0 || k == kProcedures) << k;
    nFull += k == kProcedures;
  }
  EXPECT_GE(nFull, 3);
}

}  // namespace
