// The console front end: plain lines or a live line, message boxes, beeps, Ctrl+C.

#include "shell/ConsoleFrontEnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "log/modRigLog.h"
#include "platform/Path.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"

namespace {

using std::chrono::milliseconds;

// One rig step with a module and a procedure, ending in the outcome.
void playRun(FrontEnd& fe, const std::string& sRigStep) {
  fe.pubProgressMeterInit("", "Working...");
  fe.pubViewLogFileInit();
  fe.pubProgressMeterUpdate("", "", 1);
  fe.pubProgressMeterUpdate(sRigStep, "", 0);
  fe.pubProgressMeterUpdate("", "main.frm (Form_Load)", 0);
  fe.pubProgressMeterUpdate("", "", 45);
  fe.pubProgressMeterUpdate("", "", 250);  // beyond 100: the bar stays
  fe.pubViewLogFileEnable();
  fe.pubProgressMeterHide("", "Completed...");
}

TEST(ConsoleFrontEnd, WithoutATerminalPrintsOnePlainLinePerRigStepAndTheOutcome) {
  std::ostringstream out;
  ConsoleFrontEnd console(out, false, 80, milliseconds(0));
  // A control character in a file name must not reach a script's log.
  playRun(console, "p.vbp: /apply e\x1b[31mx.rig");
  EXPECT_EQ(out.str(), "p.vbp: /apply e?[31mx.rig\nCompleted...\n");
}

TEST(ConsoleFrontEnd, OnATerminalRedrawsOneLiveLine) {
  std::ostringstream out;
  ConsoleFrontEnd console(out, true, 70, milliseconds(0));
  playRun(console, "p.vbp: /apply t.rig");
  const std::string text = out.str();
  std::vector<std::string> drawn;
  for (std::size_t at = 0; (at = text.find("\r\x1b[K", at)) != std::string::npos;) {
    at += 4;
    drawn.push_back(text.substr(at, text.find('\r', at) - at));
  }
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn.front(), "[--------------------]   0%  Working...");
  // Cut to the terminal's width less one, so the line never wraps.
  EXPECT_EQ(drawn[drawn.size() - 2],
            std::string("[#########-----------]  45%  p.vbp: /apply t.rig  main.frm (Form_Load)")
                .substr(0, 69));
  EXPECT_EQ(drawn.back(), "Completed...\n");
  EXPECT_EQ(text.find('\n'), text.size() - 1);
}

// Without a terminal nobody answers: the prompt counts as cancelled, and a halt that
// follows names the step that asked.
TEST(ConsoleFrontEnd, ProjectPromptsWithoutATerminalCountAsCancelled) {
  std::ostringstream out;
  ConsoleFrontEnd console(out, false, 80, milliseconds(0));
  console.install();
  JobStep jobStep;
  jobStep.sJobStepName = "Nightly";
  EXPECT_EQ(uilink_sProjectFileSpec(jobStep), "");
  EXPECT_EQ(out.str(), "");
  (void)platform::messageBox("Job contains no runable steps", platform::MsgIcon::Critical,
                             platform::MsgButtons::Ok, "Zinth Job Halted");
  EXPECT_EQ(out.str(),
            "Nightly: asks for its project; no terminal to ask on (give one with /PROJECT "
            "projectfile)\nZinth Job Halted: Job contains no runable steps\n");
}

// On a terminal the user answers; an empty answer (or none) cancels.
TEST(ConsoleFrontEnd, ProjectPromptsAreAnsweredOnTheTerminal) {
  const std::string cwd = platform::currentDirectory();
  struct Row {
    const char* input;
    std::string expected;
  };
  const Row rows[] = {
      {"/srv/vb/App.vbp\n", "/srv/vb/App.vbp"},
      {"  'My Apps/Old App.vbp'  \n", cwd + "/My Apps/Old App.vbp"},
      {"\n", ""},
      {"", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.input);
    std::ostringstream out;
    std::istringstream in(row.input);
    ConsoleFrontEnd console(out, false, 80, milliseconds(0));
    console.setProjectInput(&in);
    console.install();
    JobStep jobStep;
    jobStep.sJobStepName = "Nightly";
    EXPECT_EQ(uilink_sProjectFileSpec(jobStep), row.expected);
    EXPECT_EQ(out.str(), "Project for Nightly (empty to cancel): ");
  }
}

// Installed, the console takes the message boxes and beeps; gone, it gives them back.
TEST(ConsoleFrontEnd, MessageBoxesArePrintedAndAnsweredOk) {
  int nOuterCalls = 0;
  const auto outer = platform::setMessageBox(
      [&](std::string_view, platform::MsgIcon, platform::MsgButtons, std::string_view) {
        ++nOuterCalls;
        return platform::MsgAnswer::Cancel;
      });
  const auto outerBeep = platform::setBeep([] {});
  {
    std::ostringstream out;
    ConsoleFrontEnd console(out, true, 80, milliseconds(0));
    console.install();
    EXPECT_EQ(uilink_FrontEnd(), &console);
    console.pubProgressMeterInit("", "Working...");
    out.str("");
    EXPECT_EQ(platform::messageBox("Log error: /x/job.log\nsee\ttab", platform::MsgIcon::Critical,
                                   platform::MsgButtons::Ok, "Zinth Job Halted"),
              platform::MsgAnswer::Ok);
    // The live line is cleared first.
    EXPECT_EQ(out.str(), "\r\x1b[KZinth Job Halted: Log error: /x/job.log\nsee?tab\n");
    out.str("");
    platform::beep();
    EXPECT_EQ(out.str(), "\a");
  }
  EXPECT_EQ(uilink_FrontEnd(), nullptr);
  (void)platform::messageBox("x", platform::MsgIcon::None, platform::MsgButtons::Ok, "");
  EXPECT_EQ(nOuterCalls, 1);
  platform::setBeep(outerBeep);
  platform::setMessageBox(outer);
}

TEST(ConsoleFrontEnd, BeepsAreSilentWithoutATerminal) {
  std::ostringstream out;
  ConsoleFrontEnd console(out, false, 80, milliseconds(0));
  console.pubBeep();
  EXPECT_EQ(out.str(), "");
}

// Ctrl+C is the Cancel button: one Cancel event in the run's log, however often it comes,
// and only while a job runs.
TEST(ConsoleFrontEnd, CtrlCCancelsTheRunningJobOnce) {
  TempDir tmp;
  log_ResetForTesting();
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  {
    std::ostringstream out;
    ConsoleFrontEnd console(out, false, 80, milliseconds(0));
    console.install();
    std::raise(SIGINT);  // before the job: kept for it
    console.pubDoEvents();
    EXPECT_FALSE(log_tfCancelled());

    console.pubViewLogFileInit();
    log_InitJob(tmp.file("job.log"));
    EXPECT_TRUE(log_tfCancelled());
    std::raise(SIGINT);
    EXPECT_TRUE(log_tfCancelled());
    EXPECT_EQ(platform::readLines(tmp.file("job.log")),
              std::vector<std::string>{"*   [Cancel button pressed]"});

    // After the job's end a Ctrl+C changes nothing.
    console.pubViewLogFileEnable();
    log_InitJob(tmp.file("job2.log"));
    std::raise(SIGINT);
    EXPECT_FALSE(log_tfCancelled());
  }
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  log_ResetForTesting();
}

}  // namespace
