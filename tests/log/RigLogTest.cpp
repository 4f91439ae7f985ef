/*
 * Drives the run log through its log_ functions and checks three results: the exact bytes in the
 * log file, the error, cancelled and halted flags with their messages, and the calls that reach
 * the front end. The log and the front-end link are process-wide, so the fixture resets the one
 * and swaps a recording fake into the other around each test. A test usually names a log file in a
 * temporary directory through log_InitJob or log_InitJobStep, raises events, and reads the file
 * back while the log is still in use. Reading the cancelled flag yields to the front end, so it
 * can add to the recorded calls or even raise a cancel. The last test enters from the other side,
 * with an error trapped by rigerr::guard that has to arrive here as an error event.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "log/FakeFrontEnd.h"
#include "log/modRigLog.h"
#include "log/modUILink.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/VbError.h"
#include "rigerr/ProcScope.h"
#include "rigerr/modRigErr.h"

namespace {

// Gives each test a fresh log state, its own directory and a recording front end. Since gtest
// builds a new fixture object per test, dir_ and fake_ never carry anything over.
class RigLogTest : public ::testing::Test {
 protected:
  // The reset comes first because flags, messages and the current log file live outside the
  // fixture and would otherwise come from whatever ran before.
  void SetUp() override {
    log_ResetForTesting();
    previous_ = uilink_SetFrontEnd(&fake_);
  }
  // The link holds a plain pointer to fake_, so the former front end must go back before the
  // fixture is destroyed; a later event would otherwise call into a dead object.
  void TearDown() override {
    uilink_SetFrontEnd(previous_);
    log_ResetForTesting();
  }
  [[nodiscard]] std::string spec(const std::string& name) const { return dir_.file(name); }
  // Returns a marker instead of an empty string when there is no file, so a test can tell a log
  // that was deleted from one that was created and left empty.
  [[nodiscard]] static std::string contents(const std::string& spec) {
    return platform::fileExists(spec) ? platform::readFile(spec) : "<missing>";
  }
  // log_tfCancelled runs the front end's DoEvents, so this check can itself add entries to
  // fake_.calls. Tests that look at the calls afterwards therefore compare just the first entry,
  // or clear the list beforehand.
  void expectFlags(bool tfError, bool tfCancelled, bool tfHalted) {
    EXPECT_EQ(log_tfErrorRaised(), tfError);
    EXPECT_EQ(log_tfCancelled(), tfCancelled);
    EXPECT_EQ(log_tfHalted(), tfHalted);
  }

  TempDir dir_;
  FakeFrontEnd fake_;
  FrontEnd* previous_ = nullptr;
};

using LogFn = void (*)(const std::string&);

// Pins the layout byte for byte, including the CR LF line end and a byte above 127 that must pass
// through unconverted.
TEST_F(RigLogTest, EachEventKindPutsItsTextInItsOwnColumn) {
  struct Case {
    const char* kind;
    LogFn log;
    std::string text;
    std::string line;
  };
  // The text starts at offset 2 for a halt, 4 for a cancel, 6 for an error, 8 for info and 10 for
  // a note, and info is the one kind without an asterisk. Leading spaces in the text are kept, so
  // the six before End Module plus the column of 8 give the 14 expected.
  const std::vector<Case> cases = {
      {"Note", log_LogEvent_Note, "x", "*         x"},
      {"Note keeps bytes", log_LogEvent_Note, "caf\xE9", "*         caf\xE9"},
      {"Info", log_LogEvent_Info, "      End Module", std::string(14, ' ') + "End Module"},
      {"Info empty", log_LogEvent_Info, "", std::string(8, ' ')},
      {"Error", log_LogEvent_Error, "Error: Overflow (6)", "*     Error: Overflow (6)"},
      {"Cancel", log_LogEvent_Cancel, "[Cancel button pressed]", "*   [Cancel button pressed]"},
      {"Halt", log_LogEvent_Halt, "Job contains no runable steps: a.rij",
       "* Job contains no runable steps: a.rij"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Starts the log afresh for each row; without it the line of the row before would still be in
    // the file, and a flag raised by one kind would carry into the next.
    log_InitJob(spec("job.log"));
    c.log(c.text);
    EXPECT_EQ(contents(spec("job.log")), c.line + "\r\n");
  }
}

// The file is read through a second open while the log is still current, so a line held back in a
// buffer would show up here as missing.
TEST_F(RigLogTest, EveryLineIsOnDiskWhenTheCallReturns) {
  log_InitJob(spec("job.log"));
  log_LogEvent_Info("one");
  EXPECT_EQ(contents(spec("job.log")), "        one\r\n");
  log_LogEvent_Note("two");
  EXPECT_EQ(contents(spec("job.log")), "        one\r\n*         two\r\n");
  expectFlags(false, false, false);
}

// One open per log, not per line: a file moved away during the run goes on receiving
// lines until the log is retargeted.
TEST_F(RigLogTest, TheCurrentLogStaysOpenAndAFailedWriteStillHalts) {
  log_InitJob(spec("job.log"));
  log_LogEvent_Info("one");
  ASSERT_EQ(::rename(spec("job.log").c_str(), spec("moved.log").c_str()), 0);
  log_LogEvent_Info("two");
  EXPECT_EQ(contents(spec("moved.log")), "        one\r\n        two\r\n");
  EXPECT_EQ(contents(spec("job.log")), "<missing>");
  // Naming the very same path again is enough to let go of the moved file: the next event creates
  // a new job.log instead of adding to moved.log.
  log_SetLogFileSpec(spec("job.log"));
  log_LogEvent_Info("three");
  EXPECT_EQ(contents(spec("job.log")), "        three\r\n");
  expectFlags(false, false, false);

  // Makes the next write fail. The event is an info line, which raises no flag by itself, so all
  // three flags below must come from the failed write; the call with 0 disarms the seam again.
  platform::testing::failNthWrite(1);
  log_LogEvent_Info("four");
  platform::testing::failNthWrite(0);
  expectFlags(true, true, true);
  EXPECT_EQ(log_sHaltMessage(), "Log error: " + spec("job.log"));
  // The failed line leaves no partial text behind the last complete one.
  EXPECT_EQ(contents(spec("job.log")), "        three\r\n");
}

// An error alone must not look like a cancel or a halt, or one failing step would end the whole
// job. The reset has to drop the message together with the flag.
TEST_F(RigLogTest, ErrorSetsOnlyTheErrorFlagAndResetClearsIt) {
  log_InitJob(spec("job.log"));
  log_LogEvent_Error("Error: Overflow (6)");
  expectFlags(true, false, false);
  EXPECT_EQ(log_sErrorMessage(), "Error: Overflow (6)");
  log_ResetError();
  expectFlags(false, false, false);
  EXPECT_EQ(log_sErrorMessage(), "");
}

TEST_F(RigLogTest, CancelSetsTheCancelledFlagAndShowsCancelling) {
  log_InitJob(spec("job.log"));
  log_LogEvent_Cancel("[Cancel button pressed]");
  expectFlags(false, true, false);
  EXPECT_EQ(log_sCancelMessage(), "[Cancel button pressed]");
  // The first entry is compared because expectFlags may already have added a DoEvents behind it.
  // The empty field is the status caption; the text goes into the meter caption.
  EXPECT_EQ(fake_.calls.front(), "MeterUpdate||Cancelling...|0");
}

// Walks one halt through the three ways of starting over: log_ResetError and log_InitJobStep clear
// the error part and leave cancelled and halted up, while log_InitJob clears everything.
TEST_F(RigLogTest, HaltSetsAllThreeFlagsAndOutlastsResetAndStepInit) {
  log_InitJob(spec("job.log"));
  log_LogEvent_Halt("Error reading job definition: a.rij");
  expectFlags(true, true, true);
  // The error and cancel messages get a fixed text, and the reason for the halt is kept in the
  // halt message alone.
  EXPECT_EQ(log_sErrorMessage(), "Halted...");
  EXPECT_EQ(log_sCancelMessage(), "Halted...");
  EXPECT_EQ(log_sHaltMessage(), "Error reading job definition: a.rij");
  EXPECT_EQ(fake_.calls.front(), "MeterUpdate||Halting...|0");

  log_ResetError();
  expectFlags(false, true, true);
  EXPECT_EQ(log_sErrorMessage(), "");
  EXPECT_EQ(log_sCancelMessage(), "Halted...");

  // Raises the error flag again so that the step init has something to clear; after the reset
  // above, the check would pass without it.
  log_LogEvent_Error("Error: Overflow (6)");
  log_InitJobStep(spec("step.log"), false);
  expectFlags(false, true, true);
  EXPECT_EQ(log_sHaltMessage(), "Error reading job definition: a.rij");

  log_InitJob(spec("job.log"));
  expectFlags(false, false, false);
  EXPECT_EQ(log_sCancelMessage(), "");
  EXPECT_EQ(log_sHaltMessage(), "");
}

TEST_F(RigLogTest, UnwritableLogTurnsIntoTheLogErrorState) {
  // The directory is never created, so opening the log for an event must fail, whereas
  // log_InitJob, which merely deletes, succeeds.
  const std::string sBad = spec("missing/job.log");
  log_InitJob(sBad);  // deleting a file that is not there is no error
  expectFlags(false, false, false);

  // The halt's own text can't be written, and the log error then replaces it in all three
  // messages, so the user learns which file was at fault.
  log_LogEvent_Halt("Error initializing job log: " + sBad);
  expectFlags(true, true, true);
  const std::string sMessage = "Log error: " + sBad;
  EXPECT_EQ(log_sErrorMessage(), sMessage);
  EXPECT_EQ(log_sCancelMessage(), sMessage);
  EXPECT_EQ(log_sHaltMessage(), sMessage);

  // Later events keep writing where they can; the state stays until the next job.
  log_SetLogFileSpec(spec("job.log"));
  log_LogEvent_Info("after");
  EXPECT_EQ(contents(spec("job.log")), "        after\r\n");
  expectFlags(true, true, true);
  log_InitJob(spec("job.log"));
  expectFlags(false, false, false);
}

// The same failure reached through a step log and the plainest event. Even an empty text makes a
// line of eight spaces, so the event still has to open the file.
TEST_F(RigLogTest, FirstEventIntoAMissingDirectorySetsTheLogError) {
  const std::string sBad = spec("missing/step.log");
  log_InitJobStep(sBad, true);
  log_LogEvent_Info("");
  expectFlags(true, true, true);
  EXPECT_EQ(log_sHaltMessage(), "Log error: " + sBad);
}

// With false the earlier content stays and new lines follow it; with true the file is removed
// first. Each row uses a file of its own, so neither depends on the other.
TEST_F(RigLogTest, StepLogIsAppendedToOrStartedAfresh) {
  struct Case {
    bool tfDeleteLog;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {false, "old\r\n        new\r\n"},
      {true, "        new\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tfDeleteLog);
    const std::string sStep = spec(c.tfDeleteLog ? "fresh.log" : "kept.log");
    // Written past the log, so this line has no column indent and is easy to tell from an event's
    // line.
    platform::appendLine(sStep, "old");
    log_InitJobStep(sStep, c.tfDeleteLog);
    log_LogEvent_Info("new");
    EXPECT_EQ(contents(sStep), c.expected);
    EXPECT_EQ(log_sLogFileSpec(), sStep);
  }
}

TEST_F(RigLogTest, InitJobStartsAFreshJobLog) {
  platform::appendLine(spec("job.log"), "last run");
  log_InitJob(spec("job.log"));
  // The old file is gone as soon as the job starts, and the new one appears with the first event.
  // A job that logs nothing therefore leaves no job log.
  EXPECT_EQ(contents(spec("job.log")), "<missing>");
  log_LogEvent_Info("this run");
  EXPECT_EQ(contents(spec("job.log")), "        this run\r\n");
}

// Switching back from the step log to the job log must keep the error flag, since that is how the
// caller still learns that the step failed. log_InitJobStep would have cleared it.
TEST_F(RigLogTest, SetLogFileSpecOnlyRetargetsTheLog) {
  log_InitJob(spec("job.log"));
  log_InitJobStep(spec("step.log"), false);
  log_LogEvent_Error("Error: Overflow (6)");  // a step's error goes into the step log
  log_SetLogFileSpec(spec("job.log"));
  EXPECT_TRUE(log_tfErrorRaised());
  log_LogEvent_Note("Error in job step; see log for details");
  EXPECT_EQ(contents(spec("step.log")), "*     Error: Overflow (6)\r\n");
  EXPECT_EQ(contents(spec("job.log")), "*         Error in job step; see log for details\r\n");
}

TEST_F(RigLogTest, ReportCurrRigStepWritesItsCommandLineForm) {
  log_InitJobStep(spec("step.log"), true);
  // Both specs are cut down to the part after the last backslash, with their letter case kept.
  log_ReportCurrRigStep("C:\\Src\\Proj.VBP", "C:\\T\\Err.RIG", kRigModeRemove);
  EXPECT_EQ(contents(spec("step.log")),
            "            Begin Rig Step: Proj.VBP: /remove Err.RIG\r\n");
  // The same caption goes to the meter as the status caption, without the Begin Rig Step prefix.
  EXPECT_EQ(fake_.calls, std::vector<std::string>{"MeterUpdate|Proj.VBP: /remove Err.RIG||0"});
}

TEST_F(RigLogTest, ModeWordFollowsTheRigModeAndAnUnknownModeKeepsIt) {
  struct Case {
    std::int16_t nRigMode;
    std::string caption;
  };
  // The order of the rows matters. Mode 7 comes after a merge and is expected to repeat /merge,
  // and kRigModeNone comes after a remove and is expected to repeat /remove.
  const std::vector<Case> cases = {
      {kRigModeApply, "P.vbp: /apply t.RIG"},
      {kRigModeMerge, "P.vbp: /merge t.RIG"},
      {7, "P.vbp: /merge t.RIG"},
      {kRigModeRemove, "P.vbp: /remove t.RIG"},
      {kRigModeNone, "P.vbp: /remove t.RIG"},
  };
  log_InitJobStep(spec("step.log"), true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nRigMode);
    fake_.calls.clear();
    log_ReportCurrRigStep("/src/P.vbp", "t.RIG", c.nRigMode);
    EXPECT_EQ(fake_.calls, std::vector<std::string>{"MeterUpdate|" + c.caption + "||0"});
  }
}

// The offsets in the log grow by two per level: 12 for a rig step, 14 for a module, 16 for a
// procedure.
TEST_F(RigLogTest, ModuleAndProcedureFeedTheLogAndTheMeter) {
  log_InitJobStep(spec("step.log"), true);
  log_ReportCurrRigStep("/src/p.vbp", "/src/t.rig", kRigModeApply);
  log_ReportCurrModule("/Src/Main.FRM");
  EXPECT_EQ(log_sCurrModuleName(), "Main.FRM");  // letter case of the spec kept
  log_ReportCurrModule("C:\\Src\\main.frm");
  // Drops the calls made for the rig step and the modules, so the comparison below sees the
  // procedure's update alone.
  fake_.calls.clear();
  log_ReportCurrProc("Form_Load");
  EXPECT_EQ(log_sCurrProcName(), "Form_Load");
  // Module and procedure go into the meter caption and leave the status caption empty, the reverse
  // of a rig step. The module shown is the last one reported, main.frm.
  EXPECT_EQ(fake_.calls, std::vector<std::string>{"MeterUpdate||main.frm (Form_Load)|0"});

  // A new module, and a new rig step, forget the names below them.
  log_ReportCurrModule("/src/other.bas");
  EXPECT_EQ(log_sCurrProcName(), "");
  // Reported while other.bas is current, so the empty name below shows that the new rig step
  // cleared it.
  log_ReportCurrRigStep("/src/p.vbp", "/src/t.rig", kRigModeApply);
  EXPECT_EQ(log_sCurrModuleName(), "");

  EXPECT_EQ(contents(spec("step.log")),
            "            Begin Rig Step: p.vbp: /apply t.rig\r\n"
            "              Begin Module: Main.FRM\r\n"
            "              Begin Module: main.frm\r\n"
            "                Begin Procedure: Form_Load\r\n"
            "              Begin Module: other.bas\r\n"
            "            Begin Rig Step: p.vbp: /apply t.rig\r\n");
}

// The flag has to be read after the yield: a cancel raised during DoEvents must be seen by the
// same call, not by the next one.
TEST_F(RigLogTest, TfCancelledYieldsOnceAndSeesACancelFromInside) {
  log_InitJobStep(spec("step.log"), true);
  EXPECT_FALSE(log_tfCancelled());
  EXPECT_EQ(fake_.calls, std::vector<std::string>{"DoEvents"});

  fake_.calls.clear();
  fake_.onDoEvents = [] { log_LogEvent_Cancel("[Cancel button pressed]"); };
  EXPECT_TRUE(log_tfCancelled());
  // A single DoEvents, followed by the cancel's own meter update, shows that the function does not
  // yield a second time once the cancel has come in.
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"DoEvents", "MeterUpdate||Cancelling...|0"}));
  EXPECT_EQ(contents(spec("step.log")), "*   [Cancel button pressed]\r\n");
}

TEST_F(RigLogTest, AMissingOrFailingFrontEndChangesNothingInTheLog) {
  // The first pass has no front end and the second has one that throws on each call. Both must
  // produce the same log, since progress display is not allowed to disturb a run.
  for (const bool tfFrontEnd : {false, true}) {
    SCOPED_TRACE(tfFrontEnd);
    fake_.tfFail = true;
    uilink_SetFrontEnd(tfFrontEnd ? &fake_ : nullptr);
    // Also clears the cancel left by the first pass; without it the log_tfCancelled check below
    // would fail in the second.
    log_InitJob(spec("job.log"));
    log_ReportCurrRigStep("/src/p.vbp", "/src/t.rig", kRigModeApply);
    log_ReportCurrModule("/src/m.bas");
    log_ReportCurrProc("Main");
    EXPECT_FALSE(log_tfCancelled());
    log_LogEvent_Cancel("[Cancel button pressed]");
    EXPECT_TRUE(log_tfCancelled());
    EXPECT_EQ(contents(spec("job.log")),
              "            Begin Rig Step: p.vbp: /apply t.rig\r\n"
              "              Begin Module: m.bas\r\n"
              "                Begin Procedure: Main\r\n"
              "*   [Cancel button pressed]\r\n");
  }
  // Guards against an empty proof: the fake records a call before it throws, so an empty list
  // would mean that the second pass never reached it.
  EXPECT_FALSE(fake_.calls.empty());
}

TEST_F(RigLogTest, TrappedErrorInAnyProcedureBecomesAnErrorEvent) {
  rigerr_ResetForTesting();
  // Points the error module's own log file into the temporary directory, away from any default
  // place.
  rigerr_State.sLogFileSpec = spec("zinth.err");
  // Called for its return value, the sink in use, because log_InstallErrorEventSink is about to
  // replace it and the test must put it back.
  const rigerr::ErrorEventSink previousSink = rigerr::setErrorEventSink({});
  log_InstallErrorEventSink();
  log_InitJob(spec("job.log"));

  // The guard swallows the error and hands it to the sink, so nothing is thrown into the test and
  // the event is the one trace left.
  rigerr::guard("modTest", "priOpen", [] { throw vb::VbError(vb::kErrFileNotFound); });

  rigerr::setErrorEventSink(previousSink);
  rigerr_ResetForTesting();
  EXPECT_EQ(contents(spec("job.log")), "*     Error: File not found (53)\r\n");
  EXPECT_TRUE(log_tfErrorRaised());
  EXPECT_EQ(log_sErrorMessage(), "Error: File not found (53)");
}

}  // namespace
