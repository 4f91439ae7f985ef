#pragma once
// Shared fixture of the job and job-step runner tests: a private temporary directory
// that is also the program's directory and the temporary-files directory, a fixed clock,
// error events wired to the rig log, and a recording front end.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "log/FakeFrontEnd.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/Process.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"

namespace runnertest {

using Lines = std::vector<std::string>;

// 2023-05-01 12:00:00 UTC: the frames' date-time, whatever the locale makes of it.
inline constexpr std::time_t kFixedTime = 1682942400;

inline const std::string kBegin = "'+++ Zinth Begin +++";
inline const std::string kEnd = "'+++ Zinth End +++";

// Lines joined with CR LF, each ended by one.
inline std::string crlf(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

class RunnerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ResetForTesting();
    rigerr_ResetForTesting();
    log_InstallErrorEventSink();
    platform::setApplicationDirectoryForTesting(tmp_.path());
    previousClock_ = platform::setClock([] { return kFixedTime; });
    previousBeep_ = platform::setBeep([] {});
    previousFrontEnd_ = uilink_SetFrontEnd(&fe_);
  }
  void TearDown() override {
    uilink_SetFrontEnd(previousFrontEnd_);
    platform::setBeep(previousBeep_);
    platform::setClock(previousClock_);
    platform::setApplicationDirectoryForTesting("");
    rigerr::setErrorEventSink({});
    log_ResetForTesting();
    rigerr_ResetForTesting();
  }

  // The lines of a file inside the temporary directory; none when it is missing.
  // The file's lines; a job log's closing summary (from "Summary:" on) is left out.
  [[nodiscard]] Lines lines(const std::string& name) const {
    Lines all;
    try {
      all = platform::readLines(tmp_.file(name));
    } catch (...) {
      return {};
    }
    const auto summary = std::find(all.begin(), all.end(), "        Summary:");
    all.erase(summary, all.end());
    return all;
  }
  [[nodiscard]] static std::string dateTime() { return platform::sLongDateTime(kFixedTime); }

  // A keyed project listing the given modules (project-file lines such as "Module=a; a.bas").
  std::string writeProject(const std::string& name, const Lines& moduleLines) const {
    Lines projectLines = {"Type=Exe"};
    projectLines.insert(projectLines.end(), moduleLines.begin(), moduleLines.end());
    projectLines.push_back("Name=\"Test\"");
    return tmp_.write(name, crlf(projectLines));
  }

  TempDir tmp_;
  ScopedEnv tmpDir_{"TMPDIR", tmp_.makeDir("tmp").c_str()};
  FakeFrontEnd fe_;

 private:
  platform::ClockFn previousClock_;
  platform::BeepFn previousBeep_;
  FrontEnd* previousFrontEnd_ = nullptr;
};

// The begin block "In <proc>", the exit block "Out" and the end block "Done" (after a
// label, so the end block shows that labels stand at the left margin).
inline const std::string kTemplate =
    crlf({"[ProcBegin_Block]", "In %ProcID%", "[ProcExit_Block]", "Out", "[ProcEnd_Block]",
          "Exit %ProcType%", "Trap:", "Done"});

// A module of one procedure, and the same module as the template above rigs it.
inline std::string plainModule(const std::string& name, const std::string& proc) {
  return crlf({"Attribute VB_Name = \"" + name + "\"", "Option Explicit", "",
               "Public Sub " + proc + "()", "    Debug.Print 1", "End Sub"});
}
inline std::string riggedModule(const std::string& name, const std::string& proc) {
  return crlf({"Attribute VB_Name = \"" + name + "\"", "Option Explicit", "",
               "Public Sub " + proc + "()", "    " + kBegin, "    In " + proc, "    " + kEnd,
               "    Debug.Print 1", "    " + kBegin, "    Exit Sub", "Trap:", "    Done",
               "    " + kEnd, "End Sub"});
}

}  // namespace runnertest
