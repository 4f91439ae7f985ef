/*
 * Checks how reported errors turn into log lines, how the log file gets its name, what happens
 * when it cannot be written, and how registered explanations replace error descriptions. The log
 * tests build a call stack with push and pop, report through the dispatcher, then compare the
 * whole file read back or the fields of rigerr_State. The table tests register texts with
 * ExplainError and look them up with ErrorTable, directly or through the dispatcher. Recorded
 * beeps and boxes in events show whether a call stayed silent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RigErrFixture.h"
#include "platform/VbError.h"
#include "rigerr/modRigErr.h"

namespace rigerrtest {
namespace {

using RigErrLog = RigErrTest;

// Field order is title, number, description, origin, trap, full stack, date and time, with only
// the number unquoted. Origin and trap are equal here because the reporting procedure is itself on
// top of the stack.
const std::string kExampleLine =
    "\"Zinth\",53,\"File not found\",\"modRigJob(job_Rig)\",\"modRigJob(job_Rig)\","
    "\"frmMain(cmdStart_Click),modMain(main_Rig),modRigJob(job_Rig)\",\"19980316\",\"142530\"";

TEST_F(RigErrLog, LineLayoutAndAppending) {
  std::filesystem::path spec = logSpec();
  {
    // Binary mode keeps the CR LF as written, and the enclosing block closes the stream before the
    // dispatcher appends to the same file.
    std::ofstream earlier(spec, std::ios::binary);
    earlier << "earlier run\r\n";
  }
  push("frmMain", "cmdStart_Click");
  push("modMain", "main_Rig");
  push("modRigJob", "job_Rig");
  dispatch(rigerr::LOG_ERR, "modRigJob", "job_Rig", 53, "File not found");
  pop("modRigJob", "job_Rig");
  dispatch(rigerr::LOG_ERR, "modMain", "main_Rig", 5, "second");
  EXPECT_EQ(readFile(spec.string()),
            "earlier run\r\n" + kExampleLine +
                "\r\n\"Zinth\",5,\"second\",\"modMain(main_Rig)\",\"modMain(main_Rig)\","
                "\"frmMain(cmdStart_Click),modMain(main_Rig)\",\"19980316\",\"142530\"\r\n");
  EXPECT_EQ(rigerr_State.sLastLogFile, spec.string());
  EXPECT_TRUE(events.empty());
}

TEST_F(RigErrLog, FieldsOfErrorOnEmptyStack) {
  struct Case {
    std::int32_t nErr;
    std::string sDescription, sFields;
  };
  const Case cases[] = {
      {53, "tab\there\r\nnext", "53,\"tab here  next\""},
      {53, "say \"hi\"", "53,\"say ~hi~\""},
      {53, "caf\xE9 \x7F", "53,\"caf\xE9 \x7F\""},  // bytes above 126 stay as they are
      {53, "", "53,\"<none>\""},
      {-2147221504, "x", "-2147221504,\"x\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sDescription);
    // Logging appends, so the previous case's line must go before the whole file is compared.
    std::filesystem::remove(logSpec());
    dispatch(rigerr::LOG_ERR, "modA", "a", c.nErr, c.sDescription);
    EXPECT_EQ(readFile(logSpec()),
              "\"Zinth\"," + c.sFields + ",\"\",\"\",\"\",\"19980316\",\"142530\"\r\n");
  }
}

TEST_F(RigErrLog, FileNameRule) {
  struct Case {
    std::string sTitle, sName;
  };
  // The title is upper-cased and characters such as blank, slash and bytes above 126 turn into
  // underscores; "My App 2.0" keeps its first eight characters, MY_APP_2. The last title is split
  // into two literals because "\xE91" would be read as one hex escape.
  const Case cases[] = {
      {"Zinth", "ZINTH.ERR"},
      {"My App 2.0", "MY_APP_2.ERR"},
      {"a/b", "A_B.ERR"},
      {"", "ERRORLOG.ERR"},
      {"\xE9t\xE9"
       "1",
       "_T_1.ERR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sTitle);
    platform::setAppTitle(c.sTitle);
    EXPECT_EQ(rigerr_sLogFileSpec(), dir.str() + "/" + c.sName);
  }
  platform::setAppTitle("");
  EXPECT_EQ(rigerr_sLogFileSpec(), dir.str() + "/ERRORLOG.ERR");
  // A file name set in the state wins over the one derived from the title.
  rigerr_State.sLogFileSpec = "/elsewhere/mine.log";
  EXPECT_EQ(rigerr_sLogFileSpec(), "/elsewhere/mine.log");
}

TEST_F(RigErrLog, UnwritableFileIsReportedAndRunGoesOn) {
  // The folder does not exist, so opening the log fails. The box then names LogError's own failure
  // first and the application's error 53 after it.
  rigerr_State.sLogFileSpec = dir.str() + "/missing/ZINTH.ERR";
  push("modRigJob", "job_Rig");
  push("modRigJob", "callee");
  dispatch(rigerr::LOG_ERR, "modRigJob", "job_Rig", 53, "File not found");
  ASSERT_EQ(boxes.size(), 1u);
  const std::string& text = boxes[0].text;
  EXPECT_NE(text.find("\n\nProcedure: LogError\n"), std::string::npos);
  EXPECT_NE(text.find("Error: 53\n\nExplanation: File not found\n\nProcedure: modRigJob(job_Rig)"),
            std::string::npos);
  EXPECT_EQ(rigerr_State.sLastLogFile, rigerr_State.sLogFileSpec);
  EXPECT_EQ(stackNow(), "modRigJob(job_Rig)");  // the re-sync still ran
}

TEST_F(RigErrLog, UnwritableFileInBatchModeBeeps) {
  rigerr_State.tfBatchMode = true;
  rigerr_State.sLogFileSpec = dir.str() + "/missing/ZINTH.ERR";
  dispatch(rigerr::LOG_ERR, "modA", "a", 53, "File not found");
  // The failure to log replaces the record of error 53 with number 999, and beeps stand in for the
  // box.
  EXPECT_EQ(events, kBatchBeeps);
  EXPECT_EQ(rigerr_State.nErrNumber, 999);
}

using RigErrTable = RigErrTest;

TEST_F(RigErrTable, LookUpReplacesDescription) {
  ExplainError(53, "The job file is missing.");
  ExplainError(70, "");
  ExplainError(0, "ignored");
  ExplainError(53, "The job file is gone.");  // registering again replaces
  struct Case {
    std::int32_t number;
    std::string sIn, sOut;
  };
  const Case cases[] = {
      {53, "File not found", "The job file is gone."},
      {53, "", "The job file is gone."},
      {70, "Permission denied", "Permission denied"},  // an empty explanation keeps it
      {70, "", "<none>"},
      {5, "Invalid procedure call or argument", "Invalid procedure call or argument"},
      {0, "", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    std::string text = c.sIn;
    ErrorTable(2, c.number, text);
    EXPECT_EQ(text, c.sOut);
  }
  std::string text = "unchanged";
  // Only command 2 looks up here; command 3 leaves the text alone although 53 has an explanation.
  ErrorTable(3, 53, text);
  EXPECT_EQ(text, "unchanged");
}

TEST_F(RigErrTable, NegativeNumberEmptiesAndTableGrows) {
  for (int n = 1; n <= 85; ++n) ExplainError(n, "e" + std::to_string(n));
  for (int n : {1, 40, 41, 85}) {
    std::string text = "x";
    ErrorTable(2, n, text);
    EXPECT_EQ(text, "e" + std::to_string(n));
  }
  // A negative number clears the whole table: 53 was registered as "e53" in the loop, yet its
  // description now comes back unchanged.
  ExplainError(-1, "");
  std::string text = "File not found";
  ErrorTable(2, 53, text);
  EXPECT_EQ(text, "File not found");
  EXPECT_TRUE(events.empty());
}

TEST_F(RigErrTable, DispatcherRecordsExplanation) {
  ExplainError(53, "The job file is missing.");
  dispatch(rigerr::TRAP_ERR, "modA", "a", 53, "File not found");
  EXPECT_EQ(rigerr_State.sErrText, "The job file is missing.");
}

}  // namespace
}  // namespace rigerrtest
