/*
 * Exercises the procedure stack, the error dispatcher and the reporting of internal failures.
 * Tests push and pop module and procedure names, send commands through rigerr_Dispatch or the
 * fixture's dispatch, and read the outcome from the stack text, rigerr_State and the recorded
 * beeps and boxes. An error is recorded from the stack as it stood, and only then are abandoned
 * callees dropped, so several tests check both the snapshot and the stack left behind. Batch mode
 * swaps windows for beeps plus a state record, which is why events is compared as well as the
 * text.
 */
#include "rigerr/modRigErr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RigErrFixture.h"
#include "platform/VbError.h"

namespace rigerrtest {
namespace {

const std::string kWarningAB =
    "Zinth's procedure stack is out of sync.  Check the following procedures for improperly "
    "paired PUSH_PROC and POP_PROC commands.\n\nLast Push:\nmodB(b)\n\nThis Pop:\nmodA(a)\n\n"
    "A re-sync will be attempted.";

using RigErrStack = RigErrTest;

TEST_F(RigErrStack, PairedPushPopAndEmptyPopAreSilent) {
  // Popping an empty stack is no mismatch and gives no warning, both before the first push and
  // after the last pop.
  pop("modA", "a");
  push("modA", "a");
  push("modB", "b");
  pop("modB", "b");
  EXPECT_EQ(stackNow(), "modA(a)");
  pop("modA", "a");
  pop("modA", "a");
  EXPECT_EQ(stackNow(), "");
  EXPECT_TRUE(events.empty());
}

TEST_F(RigErrStack, OutOfSyncPopWarnsThenDropsFromTopmostMatch) {
  push("modA", "a");
  push("modA", "a");  // recursion: the upper one is found
  push("modB", "b");
  // The search runs from the top, finds the second of three entries and drops it with modB(b)
  // above it. Matching the lowest modA(a) instead would have emptied the stack.
  pop("modA", "a");
  EXPECT_EQ(stackNow(), "modA(a)");
  ASSERT_EQ(events, (std::vector<std::string>{"beep", "box"}));
  EXPECT_EQ(boxes[0].text, kWarningAB);
  EXPECT_EQ(boxes[0].title, "- Zinth Warning -");
  EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
  EXPECT_EQ(rigerr_State.nErrNumber, 0);  // the box leaves the state record alone
}

TEST_F(RigErrStack, OutOfSyncPopWithoutMatchLeavesStack) {
  push("modB", "b");
  // With no match there is nothing to re-sync to, so the warning appears but modB(b) stays.
  pop("modC", "c");
  EXPECT_EQ(stackNow(), "modB(b)");
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(RigErrStack, OutOfSyncInBatchOrQuietModeBeepsAndRecords) {
  // Either flag alone is enough to suppress the box, so each is tried with the other off.
  for (bool tfBatch : {true, false}) {
    SCOPED_TRACE(tfBatch ? "batch" : "quiet");
    rigerr_ResetForTesting();
    events.clear();
    rigerr_State.tfBatchMode = tfBatch;
    rigerr_State.tfQuietStack = !tfBatch;
    // Stale values are planted to show that the warning overwrites the whole record: origin, trap,
    // stack and time are cleared, not left over from an earlier error.
    rigerr_State.sOrigin = rigerr_State.sTrap = rigerr_State.sStack = "old";
    rigerr_State.dtErrTime = 1;
    push("modA", "a");
    push("modB", "b");
    pop("modA", "a");
    EXPECT_EQ(events, kBatchBeeps);
    EXPECT_EQ(rigerr_State.sAppTitle, "Zinth");
    EXPECT_EQ(rigerr_State.nErrNumber, 999);
    EXPECT_EQ(rigerr_State.sErrText, kWarningAB);
    EXPECT_EQ(rigerr_State.sOrigin + rigerr_State.sTrap + rigerr_State.sStack, "");
    EXPECT_EQ(rigerr_State.dtErrTime, 0);
    EXPECT_EQ(stackNow(), "");
  }
}

TEST_F(RigErrStack, ResyncAndUnwind) {
  for (const char* name : {"a", "b", "a", "c"}) push("modA", name);
  // RESYNC_PROC drops what lies above the topmost match and keeps the match itself, so only
  // modA(c) goes. An unknown name changes nothing, and neither case warns.
  dispatch(rigerr::RESYNC_PROC, "modA", "a");
  EXPECT_EQ(stackNow(), "modA(a),modA(b),modA(a)");
  dispatch(rigerr::RESYNC_PROC, "modA", "zzz");
  EXPECT_EQ(stackNow(), "modA(a),modA(b),modA(a)");
  push("modA", "c");
  // UNWIND_PROC removes the match too: from a, b, a, c it takes b and both entries above it,
  // leaving the first a.
  dispatch(rigerr::UNWIND_PROC, "modA", "b");
  EXPECT_EQ(stackNow(), "modA(a)");
  EXPECT_TRUE(events.empty());
}

TEST_F(RigErrStack, RoomGrowsAndKeepsEntries) {
  std::string sExpected;
  for (int i = 1; i <= 17; ++i) {
    push("modA", "p" + std::to_string(i));
    sExpected += (i > 1 ? ",modA(p" : "modA(p") + std::to_string(i) + ")";
    // The whole stack is compared after every push, so an entry lost when the storage grows shows
    // up at the push that lost it.
    ASSERT_EQ(stackNow(), sExpected);
  }
  for (int i = 17; i >= 1; --i) pop("modA", "p" + std::to_string(i));
  EXPECT_EQ(stackNow(), "");
  EXPECT_TRUE(events.empty());
}

TEST_F(RigErrStack, PushBeyondDepthLimitIsRefusedAndReported) {
  // The stack holds at most 32767 entries; one more push raises Overflow (6) inside ProcStack and
  // is not stored.
  for (int i = 0; i < 32767; ++i) push("modA", "p");
  push("modA", "extra");
  ASSERT_EQ(boxes.size(), 1u);
  const std::string& text = boxes[0].text;
  EXPECT_NE(text.find("Error: 6\n\nExplanation: Overflow\n\nProcedure: ProcStack\n"),
            std::string::npos);
  // No application error is involved, so its number and explanation read N/A, but the refused
  // procedure is still named.
  EXPECT_NE(text.find("Error: N/A\n\nExplanation: N/A\n\nProcedure: modA(extra)"),
            std::string::npos);
  std::string d;
  std::string m;
  std::string p;
  rigerr_Dispatch(rigerr::GET_STACK, 0, d, m, p);
  EXPECT_EQ(m, "modA(p)");
  // Eight characters per entry with its comma, less the missing last comma, give 32767 * 8 - 1 =
  // 262135, so the refused entry added nothing.
  EXPECT_EQ(d.size(), 32767 * std::string("modA(p),").size() - 1);
}

TEST_F(RigErrStack, GetStackGetMarksAndMarkProc) {
  // All three strings are passed by reference and serve as input and output. On an empty stack
  // they all come back empty, even the names passed in.
  std::string d = "x";
  std::string m = "modA";
  std::string p = "a";
  rigerr_Dispatch(rigerr::GET_STACK, 0, d, m, p);
  EXPECT_EQ(d + m + p, "");

  push("modA", "a");
  MarkProc("step1");
  push("modB", "b");
  // An empty mark leaves the entry unmarked, but its place is kept in the list of marks, hence the
  // two commas in ".step1,,.step3".
  MarkProc("");
  push("modC", "c");
  MarkProc("step3");

  struct Case {
    std::string sModule, sProc, sDescription, sTop, sNamed;
  };
  // The module and procedure go in as the name to look for; the top entry comes back in the first
  // and the matching entry in the second, which is empty if the name is not on the stack.
  const Case cases[] = {
      {"modB", "b", "modA(a),modB(b),modC(c)", "modC(c)", "modB(b)"},
      {"modX", "x", "modA(a),modB(b),modC(c)", "modC(c)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sModule);
    d.clear();
    m = c.sModule;
    p = c.sProc;
    rigerr_Dispatch(rigerr::GET_STACK, 0, d, m, p);
    EXPECT_EQ(d, c.sDescription);
    EXPECT_EQ(m, c.sTop);
    EXPECT_EQ(p, c.sNamed);
  }
  rigerr_Dispatch(rigerr::GET_MARKS, 0, d, m, p);
  EXPECT_EQ(d, ".step1,,.step3");

  std::string sJoined;
  // Five stale items make sure the list is resized and overwritten: three entries give four slots,
  // as slot 0 is unused.
  std::vector<std::string> list{"stale", "stale", "stale", "stale", "stale"};
  ProcStack(rigerr::GET_MARKS, "", sJoined, list);
  EXPECT_EQ(list, (std::vector<std::string>{"", ".step1", "", ".step3"}));

  // A slot reused by a push loses its old mark.
  pop("modC", "c");
  push("modD", "d");
  rigerr_Dispatch(rigerr::GET_MARKS, 0, d, m, p);
  EXPECT_EQ(d, ".step1,,");
}

TEST_F(RigErrStack, SplitStackEntry) {
  struct Case {
    std::string text, sModule, sProc, sMark;
  };
  // Without an opening parenthesis all three parts come out empty; without a closing one the rest
  // of the text is the procedure. The mark is returned without its dot.
  const Case cases[] = {
      {"modMain(Main).step2", "modMain", "Main", "step2"},
      {"modMain(Main)", "modMain", "Main", ""},
      {"modMain(Main).", "modMain", "Main", ""},
      {"modMain(Main", "modMain", "Main", ""},
      {"no parenthesis", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Non-empty starting values reveal an output that the function fails to clear.
    std::string m = "x";
    std::string p = "x";
    std::string k = "x";
    SplitStackEntry(c.text, m, p, k);
    EXPECT_EQ(m, c.sModule);
    EXPECT_EQ(p, c.sProc);
    EXPECT_EQ(k, c.sMark);
  }
}

TEST_F(RigErrStack, FindStackEntryAndStackText) {
  // Entries count from 1, with slot 0 as a placeholder, so a found index of 0 can mean no match.
  // Of the two m(a) entries the upper one, 3, is reported.
  const std::vector<std::string> entries{"", "m(a)", "m(b)", "m(a)"};
  int nTop = -1;
  int nFound = -1;
  FindStackEntry("m", "a", entries, nTop, nFound);
  EXPECT_EQ(nTop, 3);
  EXPECT_EQ(nFound, 3);
  FindStackEntry("m", "x", entries, nTop, nFound);
  EXPECT_EQ(nFound, 0);
  EXPECT_EQ(StackText(entries, {"", ".one", "", ".three"}), "m(a).one,m(b),m(a).three");
  // A list holding only the placeholder slot is an empty stack.
  EXPECT_EQ(StackText({""}, {""}), "");
}

using RigErrDispatch = RigErrTest;

TEST_F(RigErrDispatch, ErrorWithAbandonedCalleesRecordsOriginAndTrapThenResyncs) {
  push("modA", "a");
  MarkProc("init");
  push("modB", "b");
  push("modC", "c");
  MarkProc("loop");
  // modB traps an error while modC, which it called, is still on the stack. The top entry becomes
  // the origin and modB the trap, both with any marks, and the stack text is taken before modC is
  // dropped. The pop of modB below is therefore in sync and silent.
  dispatch(rigerr::TRAP_ERR, "modB", "b", 53, "File not found");
  EXPECT_EQ(rigerr_State.sAppTitle, "Zinth");
  EXPECT_EQ(rigerr_State.nErrNumber, 53);
  EXPECT_EQ(rigerr_State.sErrText, "File not found");
  EXPECT_EQ(rigerr_State.sOrigin, "modC(c).loop");
  EXPECT_EQ(rigerr_State.sTrap, "modB(b)");
  EXPECT_EQ(rigerr_State.sStack, "modA(a).init,modB(b),modC(c).loop");
  EXPECT_EQ(rigerr_State.dtErrTime, fixedTime());
  pop("modB", "b");
  EXPECT_EQ(stackNow(), "modA(a)");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(std::filesystem::exists(logSpec()));  // TRAP_ERR only records
}

TEST_F(RigErrDispatch, ErrorFromProcedureNotOnStack) {
  push("modA", "a");
  // The name is not on the stack, so the trap stays empty and nothing is dropped, while the origin
  // is still the top entry. The later pop of modZ finds no match and warns.
  dispatch(rigerr::TRAP_ERR, "modZ", "z", 5, "");
  EXPECT_EQ(rigerr_State.sErrText, "<none>");
  EXPECT_EQ(rigerr_State.sOrigin, "modA(a)");
  EXPECT_EQ(rigerr_State.sTrap, "");
  EXPECT_EQ(stackNow(), "modA(a)");
  pop("modZ", "z");
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(RigErrDispatch, ErrorOnEmptyStack) {
  dispatch(rigerr::TRAP_ERR, "modA", "a", 5, "x");
  EXPECT_EQ(rigerr_State.sOrigin + rigerr_State.sTrap + rigerr_State.sStack, "");
}

TEST_F(RigErrDispatch, ShowCommandsUseWindowOrBatchBeepsAndLogAfterwards) {
  std::vector<std::string> shown;
  rigerr_SetShowError([&](const std::string& m, const std::string& p) {
    shown.push_back(StackEntry(m, p));
    // Changing the recorded text from inside the window lets the log line tell whether logging ran
    // before or after it.
    rigerr_State.sErrText = "annotated";
  });
  struct Case {
    std::int16_t nCommand;
    bool tfBatch;
    std::vector<std::string> events;
    std::size_t nShown;
    bool tfLogged;
  };
  const Case cases[] = {
      {rigerr::SHOW_ERR, false, {}, 1, false},   {rigerr::SHOW_ERR, true, kBatchBeeps, 0, false},
      {rigerr::SHOWLOG_ERR, false, {}, 1, true}, {rigerr::SHOWLOG_ERR, true, kBatchBeeps, 0, true},
      {rigerr::LOG_ERR, false, {}, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nCommand) + (c.tfBatch ? " batch" : ""));
    // The file's mere existence is checked below, so one left by the previous case would hide a
    // missing log call.
    std::filesystem::remove(logSpec());
    events.clear();
    shown.clear();
    rigerr_State.tfBatchMode = c.tfBatch;
    push("modA", "a");
    dispatch(c.nCommand, "modA", "a", 53, "File not found");
    pop("modA", "a");
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(shown.size(), c.nShown);
    if (c.nShown > 0) {
      EXPECT_EQ(shown[0], "modA(a)");
    }
    EXPECT_EQ(std::filesystem::exists(logSpec()), c.tfLogged);
    if (c.tfLogged) {
      const bool tfAnnotated = readFile(logSpec()).find("\"annotated\"") != std::string::npos;
      // The log must hold the changed text exactly when the window ran; in batch mode and for
      // LOG_ERR the original description is logged.
      EXPECT_EQ(tfAnnotated, c.nShown > 0);
    }
  }
}

TEST_F(RigErrDispatch, ShowErrorWithoutWindowBeepsAndFailingWindowIsReported) {
  dispatch(rigerr::SHOW_ERR, "modA", "a", 53, "File not found");
  // With no window registered a single beep is all that happens, unlike the batch mode sequence.
  EXPECT_EQ(events, (std::vector<std::string>{"beep"}));

  events.clear();
  // An exception from the window is caught and reported as an internal error of ShowError,
  // followed by the application's error that was to be shown.
  rigerr_SetShowError([](const std::string&, const std::string&) { throw vb::VbError(7); });
  dispatch(rigerr::SHOW_ERR, "modA", "a", 53, "File not found");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Explanation: Out of memory\n\nProcedure: ShowError\n"),
            std::string::npos);
  EXPECT_NE(boxes[0].text.find("Error: 53\n\nExplanation: File not found\n\nProcedure: modA(a)"),
            std::string::npos);
}

TEST_F(RigErrDispatch, UnknownCommandsHaveNoEffect) {
  push("modA", "a");
  // Unknown numbers must leave the arguments, the stack and the error record untouched, without a
  // beep or box.
  for (std::int16_t nCommand : {0, 11, 12, -1, 999}) {
    SCOPED_TRACE(nCommand);
    std::string d = "d";
    std::string m = "modA";
    std::string p = "a";
    rigerr_Dispatch(nCommand, 53, d, m, p);
    EXPECT_EQ(d + m + p, "dmodAa");
    EXPECT_EQ(stackNow(), "modA(a)");
    EXPECT_EQ(rigerr_State.nErrNumber, 0);
  }
  EXPECT_TRUE(events.empty());
}

using RigErrInternal = RigErrTest;

TEST_F(RigErrInternal, MessageLayout) {
  const std::string kHead = "Zinth\n" + std::string(50, '-') + "\nError: 75\n\n" +
                            "Explanation: Path/File access error\n\nProcedure: LogError\n\n\n\n" +
                            "Application\n" + std::string(50, '-') + "\n";
  struct Case {
    std::int32_t nAppNumber;
    std::string sExplanation, sModule, sProc, sTail;
  };
  // Number -1 means there is no application error and prints N/A for number and explanation, while
  // 0 is printed as a number with a blank explanation. The procedure line depends on the procedure
  // name: a module alone, as in the second case, leaves it out.
  const Case cases[] = {
      {53, "File not found", "modRigJob", "job_Rig",
       "Error: 53\n\nExplanation: File not found\n\nProcedure: modRigJob(job_Rig)"},
      {-1, "", "modA", "", "Error: N/A\n\nExplanation: N/A\n\n"},
      {0, "", "", "", "Error: 0\n\nExplanation: \n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nAppNumber);
    boxes.clear();
    events.clear();
    ShowInternalError(75, "Path/File access error", "LogError", c.nAppNumber, c.sExplanation,
                      c.sModule, c.sProc);
    ASSERT_EQ(events, (std::vector<std::string>{"beep", "box"}));
    EXPECT_EQ(boxes[0].text, kHead + c.sTail);
    EXPECT_EQ(boxes[0].title, "- Zinth Internal Error -");
    EXPECT_EQ(boxes[0].icon, platform::MsgIcon::Exclamation);
  }
}

TEST_F(RigErrInternal, BatchModeBeepsAndRecords) {
  rigerr_State.tfBatchMode = true;
  rigerr_State.sOrigin = "kept";
  ShowInternalError(6, "Overflow", "ErrorTable", -1, "", "", "");
  EXPECT_EQ(events, kBatchBeeps);
  EXPECT_EQ(rigerr_State.sAppTitle, "Zinth");
  EXPECT_EQ(rigerr_State.nErrNumber, 999);
  // Searching backwards from position 0 can match only at the start, so this tests that the text
  // begins with the title line.
  EXPECT_EQ(rigerr_State.sErrText.rfind("Zinth\n", 0), 0u);
  EXPECT_NE(rigerr_State.sErrText.find("Procedure: ErrorTable\n"), std::string::npos);
  // Unlike the out-of-sync warning, an internal error leaves the recorded origin as it was.
  EXPECT_EQ(rigerr_State.sOrigin, "kept");
}

TEST_F(RigErrInternal, FailingMessageBoxDoesNotEscape) {
  // The box is the last means of reporting, so a failure in it has to be swallowed; otherwise
  // error handling would itself throw into the program.
  platform::setMessageBox([](std::string_view, platform::MsgIcon, platform::MsgButtons,
                             std::string_view) -> platform::MsgAnswer { throw vb::VbError(5); });
  EXPECT_NO_THROW(ShowInternalError(6, "Overflow", "ProcStack", -1, "", "", ""));
}

}  // namespace
}  // namespace rigerrtest
